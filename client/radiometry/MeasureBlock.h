#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <ctime>

// The radiometric measurement block that follows the JPEG part of a radiometric picture
// file (and makes up each frame of a sequence): a 1,024-byte header (JpgPlusHeader), the raw
// frame, the calibration block, spot, line and box records, the info pairs and the note.
// All numbers little-endian; offsets count from the first header byte.
namespace JpgPlusHeader {
constexpr size_t Size = 1024;
constexpr uint32_t Magic1 = 9083; // 0x237B
constexpr uint32_t Magic2 = 7382; // 0x1CD6
constexpr size_t OffMagic1 = 0, OffMagic2 = 4, OffReserved = 8, OffBlockLength = 12;
constexpr size_t OffWidth = 16, OffHeight = 20, OffWidth2 = 24, OffHeight2 = 28;
constexpr size_t OffPalette = 32, OffPaletteColours = 36;
constexpr size_t OffFloats = 804; // seven f32: emissivity, reflected, distance (m), 0, 0, transmission, humidity
constexpr size_t OffInstrumentType = 832, OffInstrumentId = 836, OffLensType = 840;
constexpr size_t OffCreated = 844, CreatedFieldSize = 24, CreatedTextLength = 19;
constexpr size_t OffAgcMode = 868, OffScMode = 872, OffReviseTemper = 908;
constexpr size_t OffRawOffset = 912, OffRawLength = 916;
constexpr size_t OffCalOffset = 920, OffCalLength = 924;
constexpr size_t OffSpotOffset = 928, OffSpotLength = 932;
constexpr size_t OffLineOffset = 936, OffLineLength = 940;
constexpr size_t OffBoxOffset = 944, OffBoxLength = 948;
constexpr size_t OffInfoOffset = 968, OffInfoLength = 972;
constexpr size_t OffNoteOffset = 976, OffNoteLength = 980;
constexpr size_t OffTempUnit = 984;
} // namespace JpgPlusHeader

// Spot record: u32 list position, u32 0xFFFFFFFF, the 60-byte MT_POINT.
struct JpgPlusSpotRecord
{
    static constexpr size_t Size = 68;
    static constexpr size_t OffPoint = 8;
};
// Line and box record: u32 list position, u32 0xFFFFFFFF, u32 level, the 84-byte MT_LINE/MT_RECT.
struct JpgPlusLineRecord
{
    static constexpr size_t Size = 96;
    static constexpr size_t OffLevel = 8;
    static constexpr size_t OffItem = 12;
};

// True when the 1,024 bytes at `block` carry both magics and a raw-frame length equal to
// 2 x width x height of one of the two size pairs (sizes of at least 1, products in 64 bits).
// The caller guarantees that 1,024 bytes are readable; false for a null pointer.
bool IsMeasureBlockHeader(const uint8_t *block);

// Position of the first block header in the data (the length of the JPEG part; 0 for a bare
// block): true and the position, or false and -1. Data of 256 bytes or less holds no block.
bool FindMeasureBlock(const QByteArray &data, int *position);
bool FindMeasureBlock(const uint8_t *data, size_t size, int *position);
// The same, testing only positions from `from` on (to search on behind a refused candidate).
bool FindMeasureBlock(const uint8_t *data, size_t size, size_t from, int *position);

// Writes the current local time as "%4d/%02d/%02d %02d:%02d:%02d" and a terminating zero
// into buffer (at least 20 characters).
void FormatNowTime(char *buffer);
// The same for a given local time.
void FormatLocalTime(char *buffer, const std::tm &local);
