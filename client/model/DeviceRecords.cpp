/*
 * Turns raw wire bytes into small records field by field, at fixed offsets, rather than casting
 * the buffer to a struct. That keeps the result independent of the host's byte order and of the
 * buffer's alignment. The functions receive no length, so the caller must supply at least kSize
 * bytes. Two helpers at the end translate rate-control letters to list indexes and back.
 */
#include "DeviceRecords.h"

using namespace LittleEndian;

PORT_CONFIG PORT_CONFIG::fromBytes(const uint8_t *p)
{
    PORT_CONFIG r{};
    r.protocol = u32(p);
    r.baud = u32(p + 4);
    r.databits = u32(p + 8);
    r.stopbits = u32(p + 12);
    r.parity = char(p[16]);
    std::memcpy(r.padding, p + 17, 3);
    r.address = u32(p + 20);
    return r;
}

VIDEO_CONFIG VIDEO_CONFIG::fromBytes(const uint8_t *p)
{
    VIDEO_CONFIG r{};
    // The table's order is the wire order: entry i is read from offset 4 * i, so FrameInterval (i
    // = 9) comes from byte 36. The twelve words end at byte 48, where cRcMode follows; inserting
    // or swapping an entry shifts what the later ones receive.
    uint32_t *words[] = {&r.reserved0, &r.SensorType, &r.StreamType, &r.VideoType, &r.EncodeType,
                         &r.EncodeProfile, &r.EncodeWidth, &r.EncodeHeight, &r.FrameRate,
                         &r.FrameInterval, &r.MaxBitRate, &r.VideoInputMode};
    for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i)
        *words[i] = u32(p + 4 * i);
    r.cRcMode = char(p[48]);
    r.VideoSize = p[49];
    std::memcpy(r.padding, p + 50, 2);
    r.MaxFrameRate = u32(p + 52);
    r.InputWidth = u32(p + 56);
    r.InputHeight = u32(p + 60);
    std::memcpy(r.reserved1, p + 64, 16);
    return r;
}

RAW_FRAME_CONFIG RAW_FRAME_CONFIG::fromBytes(const uint8_t *p)
{
    RAW_FRAME_CONFIG r{};
    r.reserved0 = u32(p);
    r.Offset = u32(p + 4);
    r.RawDataWidth = u32(p + 8);
    r.RawDataHeight = u32(p + 12);
    r.RawDataFrameRate = u32(p + 16);
    std::memcpy(r.reserved1, p + 20, 12);
    r.u32Size = u32(p + 32);
    r.TempFrameRate = u32(p + 36);
    return r;
}

HEATING_INFO HEATING_INFO::fromBytes(const uint8_t *p)
{
    HEATING_INFO r{};
    r.reserved0 = p[0];
    r.mode = p[1];
    r.speed = p[2];
    r.display = p[3];
    r.lowTemp = s32(p + 4);
    r.highTemp = s32(p + 8);
    r.currentTemp = s32(p + 12);
    return r;
}

void HEATING_INFO::toBytes(uint8_t *p) const
{
    p[0] = reserved0;
    p[1] = mode;
    p[2] = speed;
    p[3] = display;
    // The cast keeps the bit pattern, so a negative temperature survives the trip: -5 is written
    // as 0xFFFFFFFB and s32 reads -5 again.
    putU32(p + 4, uint32_t(lowTemp));
    putU32(p + 8, uint32_t(highTemp));
    putU32(p + 12, uint32_t(currentTemp));
}

OSD_INFO OSD_CONFIG::osdInfo(int i) const
{
    OSD_INFO r{};
    // An index outside 0..3 yields an all-zero entry, which reads as disabled with empty text.
    if (i < 0 || i > 3)
        return r;
    // Five header words take 20 bytes. Entry 3 starts at 20 + 3 * 112 = 356 and ends at 468,
    // inside the 484-byte block.
    const uint8_t *p = bytes + 20 + OSD_INFO::kSize * size_t(i);
    r.enable = u32(p);
    r.posx = u32(p + 4);
    r.posy = u32(p + 8);
    std::memcpy(r.str, p + 12, sizeof r.str);
    r.isupdate = u32(p + 108);
    return r;
}

OSD_CONFIG DEVICE_INFO::osdConfig() const
{
    OSD_CONFIG r;
    std::memcpy(r.bytes, bytes + kOffsetOsd, OSD_CONFIG::kSize);
    return r;
}

int rateControlLetterToIndex(char letter)
{
    switch (letter) {
    case 'c':
        return 0;
    case 'v':
        return 1;
    case 'f':
        return 2;
    default:
        // Other values pass through as numbers, so a field that already holds index 1 stays 1.
        return letter;
    }
}

char rateControlIndexToLetter(int index)
{
    switch (index) {
    case 0:
        return 'c';
    case 2:
        return 'f';
    default:
        // Index 1 and every unlisted value, such as -1, become 'v', so the result is one of the
        // three known letters.
        return 'v';
    }
}
