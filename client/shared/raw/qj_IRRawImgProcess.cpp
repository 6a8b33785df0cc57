/*
 * Receives raw camera packets, keeps the calibration data they carry and turns picture frames into
 * grey and coloured pictures. pushPacket sorts packets by type: bad pixel, gain and shutter frames
 * update tables that processFrame applies to later pictures. Buffers are allocated once in the
 * constructor and reused, so results handed out as pointers change with later calls. The object
 * carries state between frames, so frames must arrive in order and calls must not overlap.
 */
#include "qj_IRRawImgProcess.h"

#include "LensShading.h"
#include "PaletteLookup.h"
#include "PaletteTable.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

constexpr int PacketHeaderBytes = 4;   // frame number and packet type
constexpr int AuxHeaderBytes = 8;      // ... and the table data length
constexpr int FrameWordByte = 30;
constexpr int ProcessAfterShutter = 3; // picture frames this close to a shutter frame are skipped

// Assembles the value from bytes, low byte first, whatever the byte order of the host.
uint16_t readU16(const uint8_t *bytes, size_t at)
{
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t readU32(const uint8_t *bytes, size_t at)
{
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16)
        | (uint32_t(bytes[at + 3]) << 24);
}

bool validSize(int width, int height)
{
    return width >= 1 && height >= 1 && width <= qj_IRRawImgProcess::MaxWidth
        && height <= qj_IRRawImgProcess::MaxHeight;
}

// Kept apart from validSize because auxiliary table and switch packets may be smaller than a
// usable picture.
bool pipelineSize(int width, int height)
{
    return width >= rawsteps::MinWidth && height >= rawsteps::MinHeight;
}

} // namespace

qj_IRRawImgProcess::qj_IRRawImgProcess()
{
    for (auto &slot : m_slots)
        slot.assign(MaxPixels, 0);
    m_previous.assign(MaxPixels, 0);
    // 16384 is a gain of 1.0 and the offsets start at 0, so pictures can be processed before the
    // first calibration packets arrive.
    m_gain.assign(MaxPixels, 16384);
    m_offset.assign(MaxPixels, 0);
    m_accumulator.assign(MaxPixels, 0);
    m_badPixels.assign(MaxPixels, 0);
    for (auto &aux : m_aux)
        aux.assign(AuxTableBytes, 0);

    // The radius map must be built first, because the three lens tables are computed from it.
    m_radiusMap.assign(lens::TablePixels, 0);
    lens::buildRadiusMap(m_radiusMap.data(), lens::TableWidth, lens::TableHeight);
    for (auto &t : m_lensTables)
        t.assign(lens::TablePixels, 0);
    int16_t *const tables[3] = {m_lensTables[0].data(), m_lensTables[1].data(), m_lensTables[2].data()};
    lens::buildLensTables(tables, m_radiusMap.data(), lens::TableWidth, lens::TableHeight);
    // The coefficient starts at 30, so the table stays at 1.0 until another one is set.
    m_lensTable.assign(lens::TablePixels, lens::Unity);
    m_lensCoefficient = 30;

    m_columnSums.assign(MaxWidth, 0);
    m_window.assign(MaxWidth, 0);
    m_residual.assign(MaxPixels, 0);
    m_smoothCopy.assign(MaxPixels, 0);
    m_detail.assign(MaxPixels, 0);
    m_histogram.assign(rawsteps::HistogramBins, 0);
    m_lut.assign(rawsteps::HistogramBins, 0);
    // Starting the history at mid-grey pulls the first pictures towards that brightness.
    std::fill(std::begin(m_brightness), std::end(m_brightness), int16_t(128));

    m_picture.assign(MaxPixels, 0);
    m_colour.assign(size_t(MaxPixels) * 3, 0);
    m_lastRaw.assign(MaxPixels, 0);
    SetPalette(2);
}

qj_IRRawImgProcess::~qj_IRRawImgProcess() = default;

// Returns 0 for refused packets. A result of 1 does not mean that a picture was made: picture
// frames close to a shutter frame, unknown types and auxiliary tables with an index out of range
// are also accepted without further effect on the picture.
int qj_IRRawImgProcess::pushPacket(const uint16_t *frame, int width, int height)
{
    if (!frame || !validSize(width, height)) {
        qWarning("Reruvere-VID: raw packet refused: %s %dx%d", frame ? "size" : "no frame", width, height);
        return 0;
    }
    const size_t bytesGiven = size_t(width) * size_t(height) * 2;
    // A 1x1 frame passes validSize but holds 2 bytes, fewer than the header read next.
    if (bytesGiven < PacketHeaderBytes) {
        qWarning("Reruvere-VID: raw packet refused: %zu bytes hold no header", bytesGiven);
        return 0;
    }
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(frame);
    const int frameNumber = int16_t(readU16(bytes, 0));
    const uint16_t type = readU16(bytes, 2);

    // The size is checked before any state changes, so a refused frame leaves the calibration as
    // it was.
    switch (type) {
    case PictureFrame:
    case ShutterFrame:
    case BadPixelMap:
    case GainTable:
        if (!pipelineSize(width, height)) {
            qWarning("Reruvere-VID: raw packet type %u refused: frame %dx%d too small", unsigned(type), width, height);
            return 0;
        }
        break;
    default:
        break;
    }

    const size_t pixels = size_t(width) * height;
    switch (type) {
    case PictureFrame:
        // Only consecutive shutter frames are averaged.
        m_shutterCount = 0;
        m_frameWord = readU16(bytes, FrameWordByte);
        m_width = width;
        m_height = height;
        // After shutter frame 10, pictures up to number 13 are skipped and 14 is the first one
        // processed. A skipped picture leaves m_picture and m_lastRaw alone, but its frame word
        // and size have been taken over.
        if (frameNumber - m_lastShutterNumber > ProcessAfterShutter) {
            processFrame(m_picture.data(), frame, width, height);
            std::memcpy(m_lastRaw.data(), frame, pixels * 2);
        }
        break;
    case ShutterFrame:
        shutter(frame, width, height);
        break;
    case BadPixelMap:
        m_width = width;
        m_height = height;
        std::memcpy(m_badPixels.data(), frame, pixels * 2);
        // Clears marks left beyond this map by an earlier, larger one.
        std::fill(m_badPixels.begin() + pixels, m_badPixels.end(), 0);
        m_badPixelCount = int(std::count_if(m_badPixels.begin(), m_badPixels.begin() + pixels,
                                            [](uint16_t v) { return v != 0; }));
        ++m_badPixelMaps;
        break;
    case GainTable:
        m_width = width;
        m_height = height;
        std::memcpy(m_gain.data(), frame, pixels * 2);
        ++m_gainTables;
        break;
    case AuxTable: {
        if (bytesGiven < AuxHeaderBytes) {
            qWarning("Reruvere-VID: auxiliary table packet refused: %zu bytes", bytesGiven);
            return 0;
        }
        // In this packet type the frame number field carries the table index.
        const int index = frameNumber;
        if (index < 0 || index >= AuxTableCount)
            break;
        const uint32_t declared = readU32(bytes, 4);
        size_t length = std::min<size_t>(declared, AuxTableBytes);
        // The declared length comes from the packet and is limited twice, by the table size and by
        // the bytes present. If a 1000-byte packet claims more, at most 992 bytes are copied. The
        // header check above keeps this subtraction from wrapping below zero.
        if (length > bytesGiven - AuxHeaderBytes) {
            qWarning("Reruvere-VID: auxiliary table %d claims %u bytes, packet holds %zu", index, declared,
                     bytesGiven - AuxHeaderBytes);
            length = bytesGiven - AuxHeaderBytes;
        }
        std::memcpy(m_aux[index].data(), bytes + AuxHeaderBytes, length);
        // Bytes beyond this length may still belong to an earlier, longer table, so readers need
        // auxTableLength.
        m_auxLength[index] = int(length);
        break;
    }
    // Turns on both the column stretch and the lens correction; pushPacket has no case that turns
    // them off again.
    case ColumnStretchOn:
        m_columnStretch = true;
        m_lensCorrection = true;
        break;
    default:
        break;
    }
    return 1;
}

int qj_IRRawImgProcess::pushShutterFrame(const uint16_t *frame, int width, int height)
{
    if (!frame || !validSize(width, height) || !pipelineSize(width, height)) {
        qWarning("Reruvere-VID: shutter frame refused: %dx%d", width, height);
        return 0;
    }
    shutter(frame, width, height);
    return 1;
}

// Keeps the offset table equal to the mean of the consecutive shutter frames so far: values 5000,
// 5010 and 5030 give offsets 5000, 5005 and 5013. A frame number below 1, or a picture packet in
// between, starts a new mean.
void qj_IRRawImgProcess::shutter(const uint16_t *frame, int width, int height)
{
    const int frameNumber = int16_t(readU16(reinterpret_cast<const uint8_t *>(frame), 0));
    const int pixels = width * height;
    m_width = width;
    m_height = height;
    if (frameNumber >= 1 && m_shutterCount > 0) {
        ++m_shutterCount;
        for (int i = 0; i < pixels; ++i) {
            m_accumulator[i] += frame[i];
            m_offset[i] = uint16_t(m_accumulator[i] / m_shutterCount);
        }
        // Set from the second frame of a run onwards; a single shutter frame does not satisfy
        // IsCalibrated.
        m_averaged = true;
    } else {
        m_shutterCount = 1;
        for (int i = 0; i < pixels; ++i) {
            m_accumulator[i] = frame[i];
            m_offset[i] = frame[i];
        }
    }
    m_lastShutterNumber = frameNumber;
}

// Also callable without pushPacket. The return value is the brightness correction, not a success
// flag, so 0 can mean either refused input or no correction.
int qj_IRRawImgProcess::processFrame(uint8_t *out, const uint16_t *raw, int width, int height)
{
    if (!out || !raw || !validSize(width, height) || !pipelineSize(width, height))
        return 0;
    const int pixels = width * height;
    m_width = width;
    m_height = height;

    // Slots are used in rotation, so the corrected frames of the last SlotCount calls remain
    // available, the newest in m_lastSlot.
    int16_t *slot = m_slots[m_nextSlot].data();
    m_lastSlot = m_nextSlot;
    m_nextSlot = (m_nextSlot + 1) % SlotCount;

    rawsteps::correctNonUniformity(slot, raw, m_gain.data(), m_offset.data(), pixels);
    // Must precede the temporal filter, or header values would be stored in m_previous and mixed
    // into the next picture.
    rawsteps::removeHeader(slot, width, height);
    rawsteps::temporalFilter(slot, m_previous.data(), width, height, 12);
    if (m_badPixelCount > 0)
        rawsteps::replaceBadPixels(slot, m_badPixels.data(), width, height);
    rawsteps::removeColumnStripes(slot, width, height, 6, {m_columnSums.data(), m_window.data(), m_residual.data()});
    rawsteps::smoothFrame(slot, m_smoothCopy.data(), width, height);
    // Comes after the steps that use per-pixel tables or the previous frame, because it moves
    // pixels to other columns. The smoothing copy is free again by now and serves as the work row.
    if (m_columnStretch)
        rawsteps::stretchColumns(slot, m_smoothCopy.data(), width, height);

    const rawsteps::AgcRange range = rawsteps::buildAgcLut(slot, pixels, m_histogram.data(), m_lut.data());
    m_histogramCentre = range.centre;
    // Computed in mode 0 as well, where mapToGrey uses the table instead.
    const rawsteps::LinearStretch stretch = rawsteps::linearStretch(range, m_agcMode);
    rawsteps::buildDetailLayer(m_detail.data(), slot, width, height, m_detailStrength);
    rawsteps::mapToGrey(out, slot, m_detail.data(), pixels, m_agcMode, m_lut.data(), range.centre, stretch);
    return rawsteps::stabiliseBrightness(out, pixels, m_brightness);
}

// An unknown index returns 0 and leaves the current palette in place.
int qj_IRRawImgProcess::SetPalette(int index)
{
    const uint8_t *row = PaletteRow(index);
    if (!row)
        return 0;
    std::memcpy(m_palette, row, sizeof(m_palette));
    return 1;
}

// The returned buffer belongs to the object and is overwritten by the next call. The lookup is
// rebuilt on each call, so a new palette takes effect immediately. The palette is stored blue
// first, hence the reversal for rgbOrder.
const uint8_t *qj_IRRawImgProcess::ApplyPalette(const uint8_t *picture, int width, int height, bool rgbOrder)
{
    if (!picture || !validSize(width, height))
        return nullptr;
    const size_t pixels = size_t(width) * size_t(height);
    PaletteLookup::fromTriples(m_palette, rgbOrder).toTriples(picture, pixels, m_colour.data());
    return m_colour.data();
}

int qj_IRRawImgProcess::SetAgcMode(int mode)
{
    if (mode < 0 || mode > 3)
        return 0;
    m_agcMode = mode;
    return 1;
}

// Returns a different numbering from the one SetAgcMode takes: 0 becomes 1, both 1 and 2 become 3,
// and 3 gives -1. The result must not be passed back to SetAgcMode.
int qj_IRRawImgProcess::GetAgcMode() const
{
    switch (m_agcMode) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 3;
    default:
        return -1;
    }
}

// Limits the strength to 0 to 16 and returns the value in use, so 20 returns 16 and -3 returns 0.
int qj_IRRawImgProcess::SetDetailStrength(int strength)
{
    m_detailStrength = strength < 17 ? std::max(strength, 0) : 16;
    return m_detailStrength;
}

bool qj_IRRawImgProcess::IsCalibrated() const
{
    return m_badPixelMaps > 0 && m_gainTables > 0 && m_averaged;
}

const uint8_t *qj_IRRawImgProcess::auxTable(int index) const
{
    return index >= 0 && index < AuxTableCount ? m_aux[index].data() : nullptr;
}

int qj_IRRawImgProcess::auxTableLength(int index) const
{
    return index >= 0 && index < AuxTableCount ? m_auxLength[index] : 0;
}

void qj_IRRawImgProcess::SetLensCoefficient(int c)
{
    // Clamping comes before the comparison, so 250 after 200 does not rebuild the table.
    c = std::clamp(c, 10, 200);
    if (c == m_lensCoefficient)
        return;
    m_lensCoefficient = c;
    mixLensTable();
}

void qj_IRRawImgProcess::SetLenCoff(float)
{
    // The user's lens value does not drive the shading table; the coefficient comes only
    // through SetLensCoefficient.
}

void qj_IRRawImgProcess::mixLensTable()
{
    const int16_t *const tables[3] = {m_lensTables[0].data(), m_lensTables[1].data(), m_lensTables[2].data()};
    lens::mixLensTables(m_lensTable.data(), tables, m_lensCoefficient, lens::TableWidth, lens::TableHeight);
    ++m_lensTableBuilds;
}

// The index refers to a frame of the size last stored in m_width and m_height. Positions for which
// tableIndex gives a negative result are returned uncorrected. Table values are in units of
// 1/4096, so 4096 leaves the value as it is.
float qj_IRRawImgProcess::CorrectPixel(float value, int index) const
{
    if (!m_lensCorrection)
        return value;
    const int t = lens::tableIndex(index, m_width, m_height);
    if (t < 0)
        return value;
    return value * float(m_lensTable[t]) / 4096.0f;
}

void qj_IRRawImgProcess::CorrectPixels(float *values, int width, int height) const
{
    if (!m_lensCorrection || !values || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y) {
        // Samples the table at the centre of each picture row; the columns below work alike. With
        // twice as many rows as the table, rows 0 and 1 use table row 0 and row 2 uses row 1.
        // Since 2 * y + 1 stays below 2 * height, the result stays inside the table.
        const int ty = int((2 * int64_t(y) + 1) * lens::TableHeight / (2 * int64_t(height)));
        const int16_t *row = m_lensTable.data() + size_t(ty) * lens::TableWidth;
        float *v = values + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            v[x] = v[x] * float(row[(2 * int64_t(x) + 1) * lens::TableWidth / (2 * int64_t(width))]) / 4096.0f;
    }
}
