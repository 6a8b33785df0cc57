#include "InterleavedRtpRing.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kFrameMark = 0x24; // '$'
constexpr int kHeadBytes = 4;
constexpr int kRtpCheckBytes = 2;    // the header check reads the first two RTP bytes
}

InterleavedRtpRing::InterleavedRtpRing(HeaderCheck headerCheck)
    : m_ring(size_t(Size), 0), m_headerCheck(headerCheck)
{
}

void InterleavedRtpRing::clear()
{
    m_write = 0;
    m_read = 0;
}

bool InterleavedRtpRing::append(const char *bytes, int count)
{
    if (!bytes || count < 1 || count > Size - 1)
        return false;
    const int room = Size - 1 - buffered();
    if (count > room) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: interleaved RTP ring full, %1 bytes dropped").arg(count);
        return false;
    }
    const int first = std::min(count, Size - m_write);
    std::memcpy(m_ring.data() + m_write, bytes, size_t(first));
    if (count > first)
        std::memcpy(m_ring.data(), bytes + first, size_t(count - first));
    m_write = (m_write + count) % Size;
    return true;
}

void InterleavedRtpRing::copyOut(int from, int count, uint8_t *dest) const
{
    const int start = from % Size;
    const int first = std::min(count, Size - start);
    std::memcpy(dest, m_ring.data() + start, size_t(first));
    if (count > first)
        std::memcpy(dest + first, m_ring.data(), size_t(count - first));
}

bool InterleavedRtpRing::takePacket(char *dest, int *length, const bool *keepGoing)
{
    auto stillGoing = [keepGoing] { return keepGoing && __atomic_load_n(keepGoing, __ATOMIC_ACQUIRE); };
    if (!stillGoing()) {
        m_read = m_write;
        return false;
    }
    if (!dest || !length)
        return false;
    const int total = buffered();
    int offset = 0; // from m_read
    while (total - offset >= kHeadBytes) {
        const int p = m_read + offset;
        const int len = (int(at(p + 2)) << 8) | at(p + 3);
        const bool head = at(p) == kFrameMark && at(p + 1) == 0 && len >= 1 && len <= MaxPacket;
        if (head) {
            const int available = total - offset - kHeadBytes;
            uint8_t rtp[kRtpCheckBytes] = {};
            const bool canCheck = available >= std::min(len, kRtpCheckBytes);
            if (canCheck)
                copyOut(p + kHeadBytes, std::min(len, kRtpCheckBytes), rtp);
            const bool headerOk = !m_headerCheck || (len >= kRtpCheckBytes && canCheck && m_headerCheck(rtp));
            if (!canCheck || (headerOk && available < len)) {
                // A frame whose bytes have not all arrived: keep it from its head on.
                m_read = p % Size;
                return false;
            }
            if (headerOk) {
                copyOut(p + kHeadBytes, len, reinterpret_cast<uint8_t *>(dest));
                *length = len;
                m_read = (p + kHeadBytes + len) % Size;
                return true;
            }
        }
        if (!stillGoing()) {
            m_read = m_write;
            return false;
        }
        ++offset;
    }
    // No frame: drop the bytes scanned, keep the last few that may begin a frame head.
    m_read = (m_read + offset) % Size;
    return false;
}
