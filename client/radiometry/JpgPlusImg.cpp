/*
 * Keeps one radiometric picture in memory and turns its raw 16-bit levels into temperatures and
 * thumbnails. Setters store the frame, calibration block, parameters and items;
 * RefreshTemperatures then finds the frame's raw extremes, opens the measurement library on the
 * calibration block and writes Celsius results back into the frame record and the items. The two
 * alarm tests read those stored results, so they reflect the last refresh and not later changes of
 * parameters or items. Thumbnails skip the library: the raw frame is stretched to gray, coloured
 * with the file palette and scaled, with the picture's own histogram as working memory.
 */
#include "JpgPlusImg.h"

#include "FileHelpers.h"
#include "Palettes.h"
#include "PictureColouring.h"

#include "DUZ_SDK_MT.h"

#include <QDebug>
#include <QImage>
#include <QPixmap>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <mutex>

QFont OverlayFont;
const QByteArray MeasureBeginMarker("QRVB_MTBEGIN");
const QByteArray MeasureEndMarker("QRVB_MTEND");

bool EndsWithMeasureEndMarker(const QByteArray &bytes) { return bytes.endsWith(MeasureEndMarker); }

namespace {

constexpr JpgPlusImg::FileParams kResetFileParams = {0.95f, 20.0f, 1.0f, 20.0f, 20.0f, 1.0f, 0.5f};

// An open measurement handle on memory owned here; the library needs no closing.
class PictureMtHandle
{
public:
    // Opens the calibration block; false when the block is too short for what its own
    // size word says (the library reads up to that size) or the library refuses it.
    bool open(const QByteArray &block)
    {
        if (block.size() < 36)
            return false;
        const auto *b = reinterpret_cast<const uint8_t *>(block.constData());
        // The size word is little-endian and put together byte by byte, so the block needs no
        // particular alignment. Bytes 00 04 00 00 give 1024, and a block of 1000 bytes is then
        // refused.
        const uint32_t total = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
        if (total > uint32_t(block.size()))
            return false;
        const int need = qj_MTLibGetNeedMemSize();
        if (need <= 0)
            return false;
        // Rounding up to whole 64-bit words gives the library 8-byte aligned memory of at least
        // the size it asked for: a need of 20 bytes becomes 3 words, or 24 bytes.
        m_memory.assign((size_t(need) + 7) / 8, 0);
        m_block = block; // the library reads the block through the handle's whole life
        if (qj_MTLibOpen(&m_handle, m_memory.data(), uint32_t(need),
                         reinterpret_cast<const MtParamData *>(m_block.constData())) != MT_RESULT_OK) {
            m_handle = nullptr;
            return false;
        }
        return true;
    }
    void *handle() const { return m_handle; }
    bool convert(int16_t gray, float *celsius) const
    {
        float t = 0;
        // The output is written only on success, so a caller that passes a result field keeps its
        // former value when a level cannot be converted.
        if (qj_MTLibGrayToTemper(m_handle, &t, gray) != MT_RESULT_OK)
            return false;
        *celsius = t;
        return true;
    }

private:
    std::vector<uint64_t> m_memory;
    QByteArray m_block;
    void *m_handle = nullptr;
};

// Pixels of the straight line from a to b, 8-connected, both ends included.
std::vector<std::pair<int, int>> linePixels(int x0, int y0, int x1, int y1)
{
    std::vector<std::pair<int, int>> out;
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Integer error term of Bresenham's line algorithm. From (0,0) to (3,1), dx is 3, dy is -1 and
    // err starts at 2, which yields (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        out.emplace_back(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests below must see the same doubled error, taken before either step changes err;
        // when both hold, x and y move together and the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return out;
}

} // namespace

JpgPlusImg::JpgPlusImg()
{
    Reset();
    LoadPalettes();
    // The font is shared by the whole program, so it is set up once even if several pictures are
    // constructed at the same time.
    static std::once_flag fontOnce;
    std::call_once(fontOnce, [] {
        OverlayFont.setFamily(QStringLiteral("SimSun"));
        OverlayFont.setPixelSize(12);
    });
    m_histogram.assign(16384, 0);
}

// Returns the picture's data and texts to their starting values. The item lists and the histogram
// storage are not touched; SetMtObjects replaces the items.
void JpgPlusImg::Reset()
{
    m_jpeg.clear();
    m_reservedWord = 0;
    // -1 matches no palette, so a thumbnail made in this state comes out in gray levels.
    m_filePalette = -1;
    m_width = 0;
    m_height = 0;
    m_model.clear();
    m_serial.clear();
    m_lens = QStringLiteral("/");
    m_created = QStringLiteral("2017/05/24 18:45:27");
    m_createdKept = false;
    m_fileParams = kResetFileParams;
    m_image = MT_IMG_INFO{};
    m_note.clear();
    m_infoPairs.clear();
    m_raw.clear();
    m_calibration.clear();
    m_tempUnit = 0;
    m_busy = false;
}

// Copies the picture's data and items. The busy flag, histogram, output buffer and canvas stay the
// target's own, so a copy can be saved without sharing working memory. The byte arrays share
// storage through Qt's implicit sharing until one side changes, which keeps the copy cheap.
bool JpgPlusImg::CopyTo(JpgPlusImg *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    other->m_jpeg = m_jpeg;
    other->m_reservedWord = m_reservedWord;
    other->m_filePalette = m_filePalette;
    other->m_width = m_width;
    other->m_height = m_height;
    other->m_model = m_model;
    other->m_serial = m_serial;
    other->m_lens = m_lens;
    other->m_created = m_created;
    other->m_createdKept = m_createdKept;
    other->m_fileParams = m_fileParams;
    other->m_image = m_image;
    other->m_note = m_note;
    other->m_infoPairs = m_infoPairs;
    other->m_raw = m_raw;
    other->m_calibration = m_calibration;
    other->m_tempUnit = m_tempUnit;
    other->m_spots = m_spots;
    other->m_lines = m_lines;
    other->m_boxes = m_boxes;
    return true;
}

bool JpgPlusImg::IsValid() const
{
    // Tests only that a size, a frame and a calibration block are present; whether the frame is
    // long enough for the size is checked by rawCoversSize.
    return m_width >= 1 && m_height >= 1 && !m_raw.isEmpty() && !m_calibration.isEmpty();
}

bool JpgPlusImg::rawCoversSize() const
{
    // Two bytes per pixel, so 640 x 480 needs 614400 bytes. The product is formed in 64 bits
    // because large sizes would overflow an int. A longer frame also passes.
    return m_width >= 1 && m_height >= 1
           && int64_t(m_raw.size()) >= int64_t(m_width) * int64_t(m_height) * 2;
}

void JpgPlusImg::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void JpgPlusImg::GetSize(int *width, int *height) const
{
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
}

void JpgPlusImg::SetRawData(const void *data, int length)
{
    // The bytes are copied, so the caller may release its buffer afterwards. A null pointer or a
    // length of zero or less empties the frame. Pointers from an earlier GetRawData must not be
    // used after this.
    m_raw = (data && length > 0) ? QByteArray(static_cast<const char *>(data), length) : QByteArray();
}

const uint8_t *JpgPlusImg::GetRawData() const
{
    return reinterpret_cast<const uint8_t *>(m_raw.constData());
}

void JpgPlusImg::SetMtData(const void *data, int length)
{
    m_calibration = (data && length > 0) ? QByteArray(static_cast<const char *>(data), length) : QByteArray();
}

const uint8_t *JpgPlusImg::GetMtData() const
{
    return reinterpret_cast<const uint8_t *>(m_calibration.constData());
}

void JpgPlusImg::SetPalette(int index)
{
    // An index outside 0 to 14 leaves the present palette in place. This sets the palette of the
    // image record; the file palette used for thumbnails is a separate field.
    if (index < 0 || index > 14) {
        qDebug().noquote() << "Ruler Index Out of range " + QString::number(index);
        return;
    }
    m_image.enColorRule = uint32_t(index);
}

void JpgPlusImg::SetTempUnit(int unit)
{
    if (unit == m_tempUnit)
        return;
    // Values other than 1 and 2 are stored as 0. No temperature is converted here, since the
    // stored results stay in Celsius.
    m_tempUnit = (unit == 1 || unit == 2) ? unit : 0;
    qDebug().noquote() << "Reruvere-VID: Camera TempUnit Changed" << m_tempUnit;
}

void JpgPlusImg::SetImageInfo(const JpgPlusImageInfo &info)
{
    m_width = info.width;
    m_height = info.height;
    m_model = info.model;
    m_serial = info.serial;
    m_lens = info.lens;
    m_created = info.created;
    m_createdKept = true;
}

JpgPlusImageInfo JpgPlusImg::GetImageInfo() const
{
    JpgPlusImageInfo info;
    info.width = m_width;
    info.height = m_height;
    info.model = m_model;
    info.serial = m_serial;
    info.lens = m_lens;
    info.created = m_created;
    return info;
}

QString JpgPlusImg::ModelText() const
{
    return QStringLiteral("Pyrano %1").arg(m_image.InstrumentType);
}

QString JpgPlusImg::SerialText() const { return QString::number(m_image.InstrumentID); }

void JpgPlusImg::SetMtObjects(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes)
{
    // While the picture is marked busy the new lists are dropped without a message, so the caller
    // has to hand them over again later.
    if (m_busy)
        return;
    m_spots = spots;
    m_lines = lines;
    m_boxes = boxes;
}

bool JpgPlusImg::IsMaxAboveHighAlarm(const MT_IMG_INFO &record) const
{
    // The threshold comes from the given record but the maximum from this picture. Only alarm type
    // 0 is tested, and a maximum equal to the threshold does not count.
    return record.AlarmType.enAlarmType == 0 && m_image.MaxTemper > record.AlarmType.HighTemper;
}

bool JpgPlusImg::FindBoxAboveHighAlarm(const MT_RECT *boxes, int i, float *maximum) const
{
    if (!boxes || i < 0)
        return false;
    // No array length is passed, so the caller must make sure that i lies inside the array.
    const MT_RECT &want = boxes[i];
    if (want.AlarmType.enAlarmType != 0)
        return false;
    // Boxes are matched by position, with up to 2 pixels of difference allowed in each corner
    // coordinate: 100 matches 102 but not 103.
    auto near = [](const MtXY &a, const MtXY &b) {
        return std::abs(int(a.x) - int(b.x)) <= 2 && std::abs(int(a.y) - int(b.y)) <= 2;
    };
    for (const RectInfo &r : m_boxes) {
        if (near(r.box.TopLeft, want.TopLeft) && near(r.box.DownRight, want.DownRight)
            && r.box.MaxTemper > want.AlarmType.HighTemper) {
            if (maximum)
                *maximum = r.box.MaxTemper;
            return true;
        }
    }
    return false;
}

// Results are replaced one by one as conversions succeed; items outside the frame, and values that
// do not convert, keep what they had. Size, frame, calibration, parameters and items should
// therefore be set before the call.
void JpgPlusImg::RefreshTemperatures()
{
    if (!rawCoversSize())
        return;
    const auto *raw = reinterpret_cast<const int16_t *>(m_raw.constData());
    const int w = m_width;
    const int h = m_height;
    auto at = [&](int x, int y) {
        int16_t v;
        std::memcpy(&v, raw + size_t(y) * size_t(w) + size_t(x), sizeof v);
        return v;
    };

    int16_t lo = 0;
    int16_t hi = 0;
    RawMinMax(raw, size_t(w) * size_t(h), &lo, &hi);
    m_image.MaxGray = hi;
    m_image.MinGray = lo;
    // The stretch limits are pulled inside the range the frame really has: with a frame maximum of
    // 8200, a limit of 9000 becomes 8200 while 7000 stays.
    m_image.HistMaxGray = std::min(m_image.HistMaxGray, hi);
    m_image.HistMinGray = std::max(m_image.HistMinGray, lo);

    PictureMtHandle mt;
    // When the block cannot be opened, the gray extremes above are already new but all
    // temperatures remain as they were.
    if (!mt.open(m_calibration))
        return;
    // The handle is freshly opened on each refresh, so the parameters have to be set again before
    // the first conversion. The distance is passed in tenths, as stored.
    qj_MTLibSetEmissivity(mt.handle(), m_image.stMtPara.Emissivity);
    qj_MTLibSetBackgroundTemper(mt.handle(), m_image.stMtPara.BKTemper);
    qj_MTLibSetDistant(mt.handle(), int(m_image.stMtPara.ObjDistX10));

    mt.convert(m_image.HistMaxGray, &m_image.HistMaxTemper);
    mt.convert(m_image.HistMinGray, &m_image.HistMinTemper);
    mt.convert(m_image.MaxGray, &m_image.MaxTemper);
    mt.convert(m_image.MinGray, &m_image.MinTemper);

    for (PointInfo &p : m_spots) {
        const int x = p.spot.stPt.x;
        const int y = p.spot.stPt.y;
        if (x < w && y < h)
            mt.convert(at(x, y), &p.spot.Temper);
    }

    for (LineInfo &l : m_lines) {
        const MtXY a = l.line.StartPt;
        const MtXY b = l.line.EndPt;
        // Checking the two ends is enough, because every pixel of the line lies within the
        // rectangle they span.
        if (a.x >= w || a.y >= h || b.x >= w || b.y >= h)
            continue;
        const auto pixels = linePixels(a.x, a.y, b.x, b.y);
        if (pixels.size() <= 1)
            continue;
        // Only pixels that convert count: the extremes start at the first converted pixel
        // and the average divides by the converted pixels.
        float maxT = 0, minT = 0;
        double sum = 0;
        int converted = 0;
        for (const auto &px : pixels) {
            float t;
            if (!mt.convert(at(px.first, px.second), &t))
                continue;
            if (converted == 0) {
                maxT = minT = t;
            } else {
                maxT = std::max(maxT, t);
                minT = std::min(minT, t);
            }
            sum += t;
            ++converted;
        }
        if (converted == 0)
            continue;
        l.line.MaxTemper = maxT;
        l.line.MinTemper = minT;
        l.line.AvgTemper = float(sum / converted);
    }

    for (RectInfo &r : m_boxes) {
        const int x1 = r.box.TopLeft.x;
        const int y1 = r.box.TopLeft.y;
        const int x2 = r.box.DownRight.x;
        const int y2 = r.box.DownRight.y;
        // The lower right corner is exclusive, so x2 may equal the width: a box from 10 to 20
        // covers columns 10 to 19. Empty or reversed boxes are skipped, which also keeps the
        // division below from having a zero count.
        if (x2 - x1 <= 0 || y2 - y1 <= 0 || x2 > w || y2 > h)
            continue;
        int64_t sum = 0;
        int16_t bmax = at(x1, y1);
        int16_t bmin = bmax;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const int16_t v = at(x, y);
                sum += v;
                bmax = std::max(bmax, v);
                bmin = std::min(bmin, v);
            }
        // Unlike a line, a box averages raw levels and converts the mean once. The division drops
        // the fraction: four pixels with a sum of 40003 give 10000.
        const int16_t avg = int16_t(sum / (int64_t(x2 - x1) * (y2 - y1)));
        float tAvg, tMax, tMin;
        // The three results are stored together or not at all, so a box never mixes values from
        // two refreshes.
        if (mt.convert(avg, &tAvg) && mt.convert(bmax, &tMax) && mt.convert(bmin, &tMin)) {
            r.box.AvgTemper = tAvg;
            r.box.MaxTemper = tMax;
            r.box.MinTemper = tMin;
        }
    }
}

namespace {
QImage imageFrom(const cv::Mat &bgr, int width, int height, int videoFlag)
{
    if (bgr.empty() || width < 1 || height < 1)
        return QImage();
    cv::Mat scaled;
    cv::resize(bgr, scaled, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    // The first QImage only borrows the pixels of the local matrix; converting to another format
    // creates an image with its own memory, which may outlive it.
    QImage image = QImage(scaled.data, scaled.cols, scaled.rows, int(scaled.step), QImage::Format_BGR888)
                       .convertToFormat(QImage::Format_RGB888);
    if (videoFlag == 1)
        drawVideoFlag(&image, width, height);
    return image;
}
} // namespace

QIcon MakeJpgPlusImgIcon(JpgPlusImg *picture, int width, int height, int videoFlag)
{
    return thumbnailIcon(MakeJpgPlusImgImage(picture, width, height, videoFlag));
}

QImage MakeJpgPlusImgImage(JpgPlusImg *picture, int width, int height, int videoFlag)
{
    if (!picture)
        return QImage();
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    if (w <= 0 || h <= 0 || picture->GetRawLength() < int64_t(w) * h * 2 || picture->GetMtLength() == 0)
        return QImage();
    // The stretch overwrites the picture's histogram, so two threads must not make thumbnails of
    // the same picture at once.
    const cv::Mat gray = RawToGray8(reinterpret_cast<const int16_t *>(picture->GetRawData()), w, h,
                                    picture->GetHistBuffer());
    return imageFrom(ApplyPalette(gray, picture->GetFilePalette()), width, height, videoFlag);
}
