#pragma once

#include <QByteArray>

#include <deque>
#include <mutex>

// The stream session's frame record buffer: whole raw frames (up to 640 x 480 x 2 bytes and
// more) waiting to be written to the record folder or copied out. Bounded; a full buffer
// refuses new frames rather than growing. Any thread.
class MtcFrameRing
{
public:
    static constexpr int kSlots = 8;
    static constexpr int kMaxFrame = 4 * 1024 * 1024;

    // False (and nothing kept) for an empty or oversized frame or a full buffer.
    bool WritePacket(const QByteArray &frame);
    // The oldest frame, removed; an empty array when none waits.
    QByteArray ReadPacket();
    int count() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<QByteArray> m_frames;
};
