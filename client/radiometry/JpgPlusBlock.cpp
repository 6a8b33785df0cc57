// The radiometric block writer and reader of JpgPlusImg, and the picture's file save/load.
#include "JpgPlusImg.h"

#include "JpegCodec.h"
#include "LittleEndian.h"
#include "LocalCodePage.h"
#include "MeasureBlock.h"
#include "OpenCvCodecs.h"
#include "PaletteTable.h"
#include "PictureColouring.h"
#include "PictureFileWriter.h"
#include "PictureOverlays.h"
#include "TempUnits.h"

#include <QDebug>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace JpgPlusHeader;
constexpr size_t InitialOutputReserve = 1572864; // 1.5 MiB

void logLine(const QString &text) { qWarning().noquote() << text; }

// Float to integer without undefined behaviour for values the type cannot hold.
template <class T>
T saturate(double v)
{
    if (std::isnan(v))
        return T(0);
    if (v <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(v);
}

struct Section
{
    uint32_t offset;
    uint32_t length;
};

Section sectionAt(const uint8_t *h, size_t offsetField, size_t lengthField)
{
    return {LittleEndian::u32(h + offsetField), LittleEndian::u32(h + lengthField)};
}

bool inside(const Section &s, size_t available)
{
    return uint64_t(s.offset) + uint64_t(s.length) <= uint64_t(available);
}

// Copies a section into a byte array, reusing its memory when it is not shared.
void copySection(QByteArray &target, const uint8_t *p, uint32_t length)
{
    if (!target.isDetached())
        target = QByteArray();
    target.resize(int(length));
    std::memcpy(target.data(), p, length);
}

QString textFrom(const uint8_t *p, uint32_t length)
{
    QByteArray bytes(reinterpret_cast<const char *>(p), int(length));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return LocalCodePage::toUnicode(bytes);
}

// Lines and boxes share one record layout; the file keeps their average, minimum and
// maximum in the picture's temperature unit.
template <class R, class Convert>
void convertLineTemperatures(R &r, Convert convert)
{
    r.AvgTemper = convert(r.AvgTemper);
    r.MinTemper = convert(r.MinTemper);
    r.MaxTemper = convert(r.MaxTemper);
}

// Writes the line or box records from `pos` on: number, -1, the level their label shows
// (word 8), then the record. Returns the position after them.
template <class Info, class R>
size_t putLineRecords(uint8_t *hd, size_t pos, const QList<Info> &items, R Info::*record, int unit)
{
    for (int i = 0; i < items.size(); ++i) {
        R r = items[i].*record;
        convertLineTemperatures(r, [unit](float t) { return CelsiusToUnit(t, unit); });
        LittleEndian::putU32(hd + pos, uint32_t(i));
        LittleEndian::putU32(hd + pos + 4, 0xFFFFFFFFu);
        LittleEndian::putU32(hd + pos + JpgPlusLineRecord::OffLevel, uint32_t(items[i].level));
        r.toBytes(hd + pos + JpgPlusLineRecord::OffItem);
        pos += JpgPlusLineRecord::Size;
    }
    return pos;
}

// Reads the line or box records of a section; a level above 3 reads as 0.
template <class Info, class R>
void readLineRecords(const uint8_t *hd, const Section &section, QList<Info> *items, R Info::*record, int unit)
{
    for (uint32_t i = 0; i < section.length / JpgPlusLineRecord::Size; ++i) {
        const uint8_t *r = hd + section.offset + size_t(i) * JpgPlusLineRecord::Size;
        Info item;
        item.index = LittleEndian::s32(r);
        item.colour = QColor(255, 255, 255);
        const uint32_t level = LittleEndian::u32(r + JpgPlusLineRecord::OffLevel);
        item.level = level > 3 ? 0 : int32_t(level);
        item.*record = R::fromBytes(r + JpgPlusLineRecord::OffItem);
        convertLineTemperatures(item.*record, [unit](float t) { return UnitToCelsius(t, unit); });
        items->append(item);
    }
}

} // namespace

const uint8_t *JpgPlusImg::BuildMeasureBlock(int *length, const QByteArray *jpeg)
{
    const size_t L = (jpeg && !jpeg->isEmpty()) ? size_t(jpeg->size()) : 0;
    m_output.reserve(std::max(InitialOutputReserve, L), 0);
    if (L)
        std::memcpy(m_output.data(), jpeg->constData(), L);
    return writeBlockBehind(L, length);
}

const uint8_t *JpgPlusImg::writeBlockBehind(size_t L, int *length)
{
    const int w = m_image.stResolution[RESOLUTION_TYPE_DIGITAL].x;
    const int h = m_image.stResolution[RESOLUTION_TYPE_DIGITAL].y;
    // A raw frame longer than the recorded size would make the block unrecognisable
    // (readers require raw length = 2 x width x height): only that many bytes are written.
    size_t rawLength = size_t(m_raw.size());
    if (w > 0 && h > 0 && rawLength > size_t(w) * size_t(h) * 2)
        rawLength = size_t(w) * size_t(h) * 2;
    const QByteArray info = m_infoPairs.isEmpty() ? QByteArray() : LocalCodePage::fromUnicode(m_infoPairs);
    const QByteArray note = m_note.isEmpty() ? QByteArray() : LocalCodePage::fromUnicode(m_note);
    const size_t blockLength = Size + rawLength + size_t(m_calibration.size())
                               + JpgPlusSpotRecord::Size * size_t(m_spots.size())
                               + JpgPlusLineRecord::Size * size_t(m_lines.size() + m_boxes.size())
                               + size_t(info.size()) + size_t(note.size());

    // Lengths are 32-bit in the header and int in the interface.
    if (L + blockLength > size_t(std::numeric_limits<int>::max())) {
        logLine(QStringLiteral("Reruvere-VID: Measure block too large: %1 bytes").arg(qulonglong(L + blockLength)));
        if (length)
            *length = 0;
        return nullptr;
    }
    // Every section behind the header is written whole; only the header has bytes to clear.
    m_output.reserve(std::max(InitialOutputReserve, L + blockLength), L);
    uint8_t *hd = m_output.data() + L;
    std::memset(hd, 0, Size);

    LittleEndian::putU32(hd + OffMagic1, Magic1);
    LittleEndian::putU32(hd + OffMagic2, Magic2);
    LittleEndian::putU32(hd + OffReserved, 0);
    LittleEndian::putU32(hd + OffWidth, uint32_t(w));
    LittleEndian::putU32(hd + OffHeight, uint32_t(h));
    LittleEndian::putU32(hd + OffWidth2, uint32_t(w));
    LittleEndian::putU32(hd + OffHeight2, uint32_t(h));

    const int palette = int(m_image.enColorRule);
    if (const uint8_t *row = PaletteRow(palette)) {
        LittleEndian::putU32(hd + OffPalette, uint32_t(palette));
        std::memcpy(hd + OffPaletteColours, row, PaletteRowBytes);
    } else {
        LittleEndian::putU32(hd + OffPalette, uint32_t(-1));
    }

    // Temperatures in the file are in the picture's unit; the picture holds Celsius.
    const int unit = m_tempUnit;
    const MtMeasureParams &mp = m_image.stMtPara;
    LittleEndian::putF32(hd + OffFloats + 0, mp.Emissivity);
    LittleEndian::putF32(hd + OffFloats + 4, CelsiusToUnit(mp.BKTemper, unit));
    LittleEndian::putF32(hd + OffFloats + 8, float(mp.ObjDistX10 / 10.0));
    LittleEndian::putF32(hd + OffFloats + 12, 0.0f);
    LittleEndian::putF32(hd + OffFloats + 16, 0.0f);
    LittleEndian::putF32(hd + OffFloats + 20, m_image.ftTransCoff);
    LittleEndian::putF32(hd + OffFloats + 24, float(mp.Hum / 100.0));
    LittleEndian::putU32(hd + OffInstrumentType, m_image.InstrumentType);
    LittleEndian::putU32(hd + OffInstrumentId, m_image.InstrumentID);
    LittleEndian::putU32(hd + OffLensType, mp.LensType);
    // Rewriting a picture (every frame of a saved sequence, too) keeps the time it was taken.
    char created[CreatedFieldSize] = {};
    if (m_createdKept) {
        const QByteArray kept = m_created.toLatin1().left(int(CreatedTextLength));
        std::memcpy(created, kept.constData(), size_t(kept.size()));
    } else {
        FormatNowTime(created);
    }
    std::memcpy(hd + OffCreated, created, CreatedTextLength + 1);
    LittleEndian::putU32(hd + OffAgcMode, m_image.AgcMode);
    LittleEndian::putU32(hd + OffScMode, m_image.SCMode);
    LittleEndian::putF32(hd + OffReviseTemper, m_image.ReviseTemper);
    LittleEndian::putU32(hd + OffRawOffset, uint32_t(Size));
    LittleEndian::putU32(hd + OffRawLength, uint32_t(rawLength));
    hd[OffTempUnit] = uint8_t(unit);

    size_t pos = Size;
    std::memcpy(hd + pos, m_raw.constData(), rawLength);
    pos += rawLength;
    LittleEndian::putU32(hd + OffCalOffset, uint32_t(pos));
    LittleEndian::putU32(hd + OffCalLength, uint32_t(m_calibration.size()));
    if (!m_calibration.isEmpty())
        std::memcpy(hd + pos, m_calibration.constData(), size_t(m_calibration.size()));
    pos += size_t(m_calibration.size());

    LittleEndian::putU32(hd + OffSpotOffset, uint32_t(pos));
    for (int i = 0; i < m_spots.size(); ++i) {
        MT_POINT p = m_spots[i].spot;
        p.Temper = CelsiusToUnit(p.Temper, unit);
        LittleEndian::putU32(hd + pos, uint32_t(i));
        LittleEndian::putU32(hd + pos + 4, 0xFFFFFFFFu);
        p.toBytes(hd + pos + JpgPlusSpotRecord::OffPoint);
        pos += JpgPlusSpotRecord::Size;
    }
    LittleEndian::putU32(hd + OffSpotLength, uint32_t(JpgPlusSpotRecord::Size * size_t(m_spots.size())));

    // Lines and boxes keep the value their label shows (word 8), so re-saving keeps it.
    LittleEndian::putU32(hd + OffLineOffset, uint32_t(pos));
    pos = putLineRecords(hd, pos, m_lines, &LineInfo::line, unit);
    LittleEndian::putU32(hd + OffLineLength, uint32_t(JpgPlusLineRecord::Size * size_t(m_lines.size())));

    LittleEndian::putU32(hd + OffBoxOffset, uint32_t(pos));
    pos = putLineRecords(hd, pos, m_boxes, &RectInfo::box, unit);
    LittleEndian::putU32(hd + OffBoxLength, uint32_t(JpgPlusLineRecord::Size * size_t(m_boxes.size())));

    if (!info.isEmpty()) {
        LittleEndian::putU32(hd + OffInfoOffset, uint32_t(pos));
        LittleEndian::putU32(hd + OffInfoLength, uint32_t(info.size()));
        std::memcpy(hd + pos, info.constData(), size_t(info.size()));
        pos += size_t(info.size());
    }
    if (!note.isEmpty()) {
        LittleEndian::putU32(hd + OffNoteOffset, uint32_t(pos));
        LittleEndian::putU32(hd + OffNoteLength, uint32_t(note.size()));
        std::memcpy(hd + pos, note.constData(), size_t(note.size()));
        pos += size_t(note.size());
    }
    LittleEndian::putU32(hd + OffBlockLength, uint32_t(pos));
    if (length)
        *length = int(L + pos);
    return m_output.data();
}

const uint8_t *JpgPlusImg::BuildFileBytes(bool refresh, int *length)
{
    if (length)
        *length = 0;
    if (!rawCoversSize())
        return nullptr;
    m_image.stResolution[RESOLUTION_TYPE_DIGITAL] = {uint16_t(m_width), uint16_t(m_height)};
    m_filePalette = int(m_image.enColorRule);
    // Stretched and coloured in one pass, then painted on and encoded in Qt's RGB32 form:
    // no conversions between the steps.
    RawToRgb32(reinterpret_cast<const int16_t *>(m_raw.constData()), m_width, m_height, m_histogram.data(),
               m_filePalette, &m_canvas);
    if (m_canvas.isNull())
        return nullptr;
    if (refresh)
        RefreshTemperatures();
    DrawMtObjects(m_canvas);
    DrawImageInfo(m_canvas, m_filePalette, m_image.MaxTemper, m_image.MinTemper, true, true, false, false,
                  m_tempUnit);
    m_output.reserve(InitialOutputReserve, 0);
    const size_t jpegLength = JpegCodec::EncodeRgb32(m_canvas.constBits(), m_canvas.width(), m_canvas.height(),
                                                     size_t(m_canvas.bytesPerLine()), JpegCodec::DefaultQuality,
                                                     m_output);
    if (jpegLength == 0)
        return nullptr;
    return writeBlockBehind(jpegLength, length);
}

bool JpgPlusImg::ParseMeasureBlock(const uint8_t *block, size_t available)
{
    if (!block || available < Size || !IsMeasureBlockHeader(block))
        return false;
    const uint8_t *hd = block;

    const Section raw = sectionAt(hd, OffRawOffset, OffRawLength);
    const Section cal = sectionAt(hd, OffCalOffset, OffCalLength);
    const Section spots = sectionAt(hd, OffSpotOffset, OffSpotLength);
    const Section lines = sectionAt(hd, OffLineOffset, OffLineLength);
    const Section boxes = sectionAt(hd, OffBoxOffset, OffBoxLength);
    const Section info = sectionAt(hd, OffInfoOffset, OffInfoLength);
    const Section note = sectionAt(hd, OffNoteOffset, OffNoteLength);
    // Every section copied must lie inside the data behind the header start; a block that
    // points elsewhere is refused whole and the picture is left as it was.
    for (const Section &s : {raw, cal, spots, lines, boxes, info, note}) {
        if (s.length && !inside(s, available)) {
            logLine(QStringLiteral("Reruvere-VID: Measure block refused: section %1+%2 outside %3 bytes")
                        .arg(s.offset).arg(s.length).arg(available));
            return false;
        }
    }

    const uint32_t rawLength = LittleEndian::u32(hd + OffRawLength);
    int32_t w = LittleEndian::s32(hd + OffWidth);
    int32_t h = LittleEndian::s32(hd + OffHeight);
    if (!(w >= 1 && h >= 1 && uint64_t(rawLength) == 2 * uint64_t(w) * uint64_t(h))) {
        w = LittleEndian::s32(hd + OffWidth2);
        h = LittleEndian::s32(hd + OffHeight2);
    }
    // The image record holds sizes in 16 bits; no camera frame comes near that.
    if (w > 65535 || h > 65535) {
        logLine(QStringLiteral("Reruvere-VID: Measure block refused: frame size %1 x %2").arg(w).arg(h));
        return false;
    }
    m_width = w;
    m_height = h;
    m_reservedWord = LittleEndian::s32(hd + OffReserved);
    m_filePalette = LittleEndian::s32(hd + OffPalette);
    m_image.enColorRule = uint32_t(m_filePalette);

    const char *created = reinterpret_cast<const char *>(hd + OffCreated);
    m_created = QString::fromLatin1(created, int(strnlen(created, CreatedFieldSize)));
    m_createdKept = true;
    for (size_t i = 0; i < 7; ++i)
        m_fileParams[i] = LittleEndian::f32(hd + OffFloats + 4 * i);

    m_image.stResolution[RESOLUTION_TYPE_DIGITAL] = {uint16_t(w), uint16_t(h)};
    m_image.stResolution[RESOLUTION_TYPE_ORIGINAL] = {uint16_t(w), uint16_t(h)};
    m_image.stResolution[RESOLUTION_TYPE_SIMULATE] = {0, 0};
    m_image.HistMaxTemper = m_image.HistMinTemper = m_image.MaxTemper = m_image.MinTemper = 0;
    m_image.AvgTemper = 0;
    m_image.HistMaxGray = m_image.HistMinGray = m_image.MaxGray = m_image.MinGray = m_image.AvgGray = 0;
    m_image.Reserve = 0;
    m_image.stMaxPt = m_image.stMinPt = {0, 0};
    m_image.OriTransRatex10 = 0;
    MtMeasureParams &mp = m_image.stMtPara;
    mp.StallNo = mp.StallNum = 0;
    mp.StallMaxTemper = mp.StallMinTemper = mp.AmbientTemper = 0;
    m_image.AgcMode = uint16_t(LittleEndian::u32(hd + OffAgcMode));
    m_image.SCMode = uint16_t(LittleEndian::u32(hd + OffScMode));
    m_image.InstrumentType = LittleEndian::u32(hd + OffInstrumentType);
    m_image.InstrumentID = LittleEndian::u32(hd + OffInstrumentId);
    mp.LensType = uint8_t(LittleEndian::u32(hd + OffLensType));
    // The file holds the percentage as a float fraction (29 % is 0.28999999): rounded back,
    // every whole percent survives a save and a load.
    mp.Hum = saturate<uint8_t>(std::round(100.0 * double(m_fileParams[6])));
    mp.Emissivity = m_fileParams[0];
    mp.ObjDistX10 = saturate<uint32_t>(std::trunc(10.0 * double(m_fileParams[2]) + 0.5));
    m_image.ftTransCoff = m_fileParams[5];
    m_image.ReviseTemper = LittleEndian::f32(hd + OffReviseTemper);

    SetTempUnit(int(int8_t(hd[OffTempUnit])));
    const int unit = m_tempUnit;
    mp.BKTemper = UnitToCelsius(m_fileParams[1], unit);

    if (note.length)
        m_note = textFrom(hd + note.offset, note.length);
    if (info.length)
        m_infoPairs = textFrom(hd + info.offset, info.length);
    if (raw.length)
        copySection(m_raw, hd + raw.offset, raw.length);
    if (cal.length)
        copySection(m_calibration, hd + cal.offset, cal.length);

    m_spots.clear();
    m_lines.clear();
    m_boxes.clear();
    for (uint32_t i = 0; i < spots.length / JpgPlusSpotRecord::Size; ++i) {
        const uint8_t *r = hd + spots.offset + size_t(i) * JpgPlusSpotRecord::Size;
        PointInfo p;
        p.index = LittleEndian::s32(r);
        p.colour = QColor(255, 255, 255);
        p.spot = MT_POINT::fromBytes(r + JpgPlusSpotRecord::OffPoint);
        p.spot.Temper = UnitToCelsius(p.spot.Temper, unit);
        m_spots.append(p);
    }
    readLineRecords(hd, lines, &m_lines, &LineInfo::line, unit);
    readLineRecords(hd, boxes, &m_boxes, &RectInfo::box, unit);

    RefreshTemperatures();
    return true;
}

bool JpgPlusImg::Save(const QString &path, bool refresh, std::shared_future<bool> *written)
{
    m_busy = true;
    if (!IsValid() || !rawCoversSize()) {
        m_busy = false;
        return false;
    }
    PictureFileWriter &writer = PictureFileWriter::instance();
    // A write still queued for this path owns its temporary file.
    if (!writer.waitFor(path)) {
        m_busy = false;
        return false;
    }
    const QString tempPath = path + QStringLiteral(".tmp");
    {
        // Refused early, as the file procedure asks, when the temporary file cannot be made.
        QFile probe(tempPath);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            logLine(QStringLiteral("Reruvere-VID: Cannot create ") + tempPath);
            m_busy = false;
            return false;
        }
    }
    int length = 0;
    const uint8_t *bytes = BuildFileBytes(refresh, &length);
    if (!bytes) {
        QFile::remove(tempPath);
        logLine(QStringLiteral("Reruvere-VID: Picture encoding failed: ") + path);
        m_busy = false;
        return false;
    }
    // The bytes are copied out: the output buffer is reused by the picture's next build.
    const std::shared_future<bool> done =
        writer.write(path, QByteArray(reinterpret_cast<const char *>(bytes), length));
    if (written)
        *written = done;
    m_busy = false;
    return true;
}

bool JpgPlusImg::Load(const QString &path, bool decode, cv::Mat *picture)
{
    // A save of this path may still be on its way to the disk; one that overran is renamed into
    // place whole, so the file read meanwhile is the last complete one.
    PictureFileWriter::instance().waitFor(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read into a buffer the thread keeps: a picture file is mostly the same size as the
    // last one, so its memory is reused rather than mapped in afresh for every load.
    static thread_local QByteArray buffer;
    const qint64 size = file.size();
    if (size <= 0 || size > std::numeric_limits<int>::max())
        return false;
    buffer.resize(int(size));
    const qint64 got = file.read(buffer.data(), size);
    if (got < 0)
        return false;
    buffer.resize(int(got));
    return LoadFromBytes(buffer, decode, picture);
}

bool JpgPlusImg::LoadFromBytes(const QByteArray &data, bool decode, cv::Mat *picture)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    const size_t size = size_t(data.size());
    // The block header pattern can occur by chance inside the JPEG part; a candidate the
    // reader refuses must not hide the real block behind it.
    int position = -1;
    size_t from = 0;
    for (;;) {
        if (!FindMeasureBlock(bytes, size, from, &position))
            return false;
        if (ParseMeasureBlock(bytes + position, size - size_t(position)))
            break;
        logLine(QStringLiteral("Reruvere-VID: Measure block candidate at %1 refused, searching on").arg(position));
        from = size_t(position) + 1;
    }
    if (position > 0) {
        m_jpeg = data.left(position);
        if (decode && picture
            && !JpegCodec::DecodeBgr(reinterpret_cast<const uint8_t *>(m_jpeg.constData()), size_t(m_jpeg.size()),
                                     *picture)) {
            // What libjpeg cannot hand out as blue-green-red (CMYK pictures) OpenCV converts,
            // a JPEG within the decoder's size limit only: OpenCV picks its decoder by the
            // data's look (its DICOM reader asserts, ending the program, on a damaged file with
            // "DICM" at byte 128) and would allocate whatever size a header claims.
            const std::vector<uint8_t> jpeg(m_jpeg.begin(), m_jpeg.end());
            const bool handOver = JpegCodec::FitsDecodeLimit(jpeg.data(), jpeg.size());
            try {
                *picture = handOver ? OpenCvCodecs::imdecode(jpeg, OpenCvCodecs::kReadColor) : cv::Mat();
            } catch (const cv::Exception &) {
                *picture = cv::Mat();
            }
        }
    }
    return true;
}

namespace {
bool saveCopy(JpgPlusImg *copy, const QString &path, bool refresh)
{
    std::shared_future<bool> written;
    bool ok = copy->Save(path, refresh, &written);
    delete copy;
    if (ok)
        ok = written.get();
    if (!ok)
        logLine(QStringLiteral("Reruvere-VID: Background save failed: ") + path);
    return ok;
}
} // namespace

bool SaveCopyJob(JpgPlusImg *copy, const QString &path) { return saveCopy(copy, path, true); }
bool SaveCopyJobNoRefresh(JpgPlusImg *copy, const QString &path) { return saveCopy(copy, path, false); }

QFuture<bool> JpgPlusImg::SaveAsync(const QString &path)
{
    auto *copy = new JpgPlusImg;
    m_busy = true;
    CopyTo(copy);
    QFuture<bool> f = QtConcurrent::run(SaveCopyJob, copy, path);
    m_busy = false;
    return f;
}

QFuture<bool> JpgPlusImg::SaveAsyncNoRefresh(const QString &path)
{
    auto *copy = new JpgPlusImg;
    m_busy = true;
    CopyTo(copy);
    QFuture<bool> f = QtConcurrent::run(SaveCopyJobNoRefresh, copy, path);
    m_busy = false;
    return f;
}
