#include "LanSearchFrame.h"

#include "LittleEndian.h"

#include <cstring>

uint16_t LanSearchFrame::checksum(const uint8_t *data, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    return uint16_t(sum);
}

QByteArray LanSearchFrame::request() { return answer(QByteArray()); }

QByteArray LanSearchFrame::answer(const QByteArray &payload)
{
    if (size_t(payload.size()) > 0xFFFF - kHeaderSize)
        return QByteArray();
    QByteArray d(int(kHeaderSize) + payload.size(), '\0');
    auto *p = reinterpret_cast<uint8_t *>(d.data());
    std::memcpy(p, "BVRQ", 4);
    LittleEndian::putU16(p + 4, 0);
    LittleEndian::putU16(p + 6, uint16_t(d.size()));
    LittleEndian::putU16(p + 8, uint16_t(payload.size()));
    std::memcpy(p + kHeaderSize, payload.constData(), size_t(payload.size()));
    LittleEndian::putU16(p + 10, checksum(p + kHeaderSize, size_t(payload.size())));
    return d;
}

bool LanSearchFrame::isAnswer(const uint8_t *data, size_t size)
{
    if (!data || size < kHeaderSize)
        return false;
    return std::memcmp(data, "BVRQ", 4) == 0 && LittleEndian::u16(data + 4) == 0
        && LittleEndian::u16(data + 6) == size && LittleEndian::u16(data + 8) == size - kHeaderSize
        && LittleEndian::u16(data + 10) == checksum(data + kHeaderSize, size - kHeaderSize);
}
