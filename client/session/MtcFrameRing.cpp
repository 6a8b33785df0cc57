#include "MtcFrameRing.h"

#include <QDebug>

bool MtcFrameRing::WritePacket(const QByteArray &frame)
{
    if (frame.isEmpty() || frame.size() > kMaxFrame)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int(m_frames.size()) >= kSlots) {
        qDebug().noquote() << "Reruvere-VID: MTC record buffer full, frame dropped";
        return false;
    }
    m_frames.push_back(frame);
    return true;
}

QByteArray MtcFrameRing::ReadPacket()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frames.empty())
        return QByteArray();
    QByteArray frame = m_frames.front();
    m_frames.pop_front();
    return frame;
}

int MtcFrameRing::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_frames.size());
}

void MtcFrameRing::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.clear();
}
