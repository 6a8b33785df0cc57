#pragma once

#include "RtspStreamSink.h"

#include <QByteArray>
#include <mutex>
#include <QString>

// A ring-buffer stand-in that keeps what the RTSP thread hands over.
class RtspRecordingSink : public RtspStreamSink
{
public:
    void SetSSRC(const QString &ssrcText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ssrc = ssrcText;
    }
    bool WriteRaw(const uint8_t *data, int length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_packets;
        // Every packet handed over must be Annex-B (audio or anything else must not arrive).
        const bool startCode = length >= 4 && data[0] == 0 && data[1] == 0 &&
                               (data[2] == 1 || (data[2] == 0 && data[3] == 1));
        if (!startCode)
            ++m_notAnnexB;
        if (m_head.size() < 4096)
            m_head.append(reinterpret_cast<const char *>(data), qMin(length, 4096));
        m_bytes += length;
        return true;
    }
    QString ssrc() const { std::lock_guard<std::mutex> lock(m_mutex); return m_ssrc; }
    qint64 bytes() const { std::lock_guard<std::mutex> lock(m_mutex); return m_bytes; }
    int packets() const { std::lock_guard<std::mutex> lock(m_mutex); return m_packets; }
    int notAnnexB() const { std::lock_guard<std::mutex> lock(m_mutex); return m_notAnnexB; }
    QByteArray head() const { std::lock_guard<std::mutex> lock(m_mutex); return m_head; }

private:
    mutable std::mutex m_mutex; // std::mutex: visible to ThreadSanitizer
    QString m_ssrc;
    QByteArray m_head;
    qint64 m_bytes = 0;
    int m_packets = 0;
    int m_notAnnexB = 0;
};
