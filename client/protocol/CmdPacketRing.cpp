#include "CmdPacketRing.h"

#include "CommandCodes.h"
#include "LittleEndian.h"

#include <QDebug>
#include <cstring>

CmdPacketRing::CmdPacketRing()
{
    for (CmdPacketData &slot : m_slots)
        slot._byteArray.resize(kSlotBytes);
}

bool CmdPacketRing::WritePacket(const char *bytes, int length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (length > kMaxFrame) {
        qDebug().noquote().nospace() << "WritePacket " << "len Out of range " << 65536;
        return false;
    }
    if (!bytes || length <= 0)
        return false;
    if ((m_write + 1) % kSlots == m_read) {
        const uint32_t code = length >= 8 ? LittleEndian::u32(reinterpret_cast<const uint8_t *>(bytes) + 4) : 0;
        const char *name = deviceCommandName(code);
        qDebug().noquote().nospace() << "Reruvere-VID: CmdPacketRing full, request dropped: code 0x"
                                     << QString::number(code, 16).toUpper() << " " << (name ? name : "");
        return false;
    }
    CmdPacketData &slot = m_slots[m_write];
    if (length > slot._byteArray.size()) {
        slot._byteArray.resize(length);
        qDebug().noquote().nospace() << "cmdPacketData._byteArray.resize " << length;
    }
    std::memcpy(slot._byteArray.data(), bytes, size_t(length));
    slot.length = length;
    m_write = (m_write + 1) % kSlots;
    return true;
}

QByteArray CmdPacketRing::ReadPacket()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_write == m_read)
        return QByteArray();
    const CmdPacketData &slot = m_slots[m_read];
    QByteArray frame(slot._byteArray.constData(), slot.length);
    m_read = (m_read + 1) % kSlots;
    return frame;
}

void CmdPacketRing::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_read = 0;
    m_write = 0;
}

void CmdPacketRing::resizeSlots(int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CmdPacketData &slot : m_slots)
        slot._byteArray.resize(size);
}

int CmdPacketRing::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_write - m_read + kSlots) % kSlots;
}

int CmdPacketRing::slotCapacity(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < kSlots ? m_slots[index]._byteArray.size() : 0;
}
