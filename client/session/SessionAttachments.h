#pragma once

#include "CDeviceData.h"

#include <atomic>

class SessionDecoder;
struct StreamStats;

// What the window attaches to its session: the decoder(s), the stream statistics, the
// window's position in the layout and the bound device record.
class SessionAttachments
{
public:
    SessionDecoder *decoder() const { return m_decoder.load(); }
    void setDecoder(SessionDecoder *decoder) { m_decoder.store(decoder); }
    SessionDecoder *mirrorDecoder() const { return m_mirrorDecoder.load(); }
    void setMirrorDecoder(SessionDecoder *decoder) { m_mirrorDecoder.store(decoder); }
    StreamStats *streamStats() const { return m_playerContainer.load(); }
    void setStreamStats(StreamStats *stats) { m_playerContainer.store(stats); }
    int windowIndex() const { return m_windowIndex.load(); }
    void setWindowIndex(int index) { m_windowIndex.store(index); }
    const PtrDeviceData &device() const { return m_device; }
    void setDevice(const PtrDeviceData &device) { m_device = device; }

private:
    std::atomic<SessionDecoder *> m_decoder{nullptr};
    std::atomic<SessionDecoder *> m_mirrorDecoder{nullptr};
    std::atomic<StreamStats *> m_playerContainer{nullptr};
    std::atomic<int> m_windowIndex{-1}; // the window's position in the layout
    PtrDeviceData m_device;
};
