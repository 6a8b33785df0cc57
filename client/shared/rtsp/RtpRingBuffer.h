#pragma once
// Per-window byte ring of Annex-B H.264 between the receiving side (RTP depacketiser or
// the FFmpeg input) and the play thread. One producer thread and one consumer thread,
// no lock: each position is moved by one side only and published with release/acquire.
// The consumer may sleep until the producer writes (WaitForData); the producer wakes it
// only when it sleeps.
//
// Full policy: a write that does not fit into the free space is dropped whole (for a
// datagram, everything it would have written), so unread bytes are never overwritten.
#include "RtspStreamSink.h"
#include "ThreadWakeup.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class Mp4FileRecorder;

class RtpRingBuffer : public RtspStreamSink
{
public:
    static constexpr int kRingSize = 3145728;   // 3 MiB
    static constexpr int kParamSetSize = 1024;  // SPS/PPS storage, payload plus a zero byte

    RtpRingBuffer();
    ~RtpRingBuffer() override;
    RtpRingBuffer(const RtpRingBuffer &) = delete;
    RtpRingBuffer &operator=(const RtpRingBuffer &) = delete;

    // Empties the ring and forgets the parameter sets. Only while neither side runs.
    void Reset();

    // Producer side. Both append n bytes as they are; false when dropped (n < 1 or
    // not enough free space).
    bool Write(const uint8_t *bytes, int n);
    bool WriteRaw(const uint8_t *bytes, int n) override;
    // Depacketises one RTP datagram of H.264 into the ring.
    void PushRtpPacket(const uint8_t *datagram, int n);

    // Consumer side: copies up to maxLength buffered bytes, returns how many.
    int Read(uint8_t *destination, int maxLength);
    // Consumer side: waits up to `ms` for bytes to read; true when there are some or
    // WakeReader was called meanwhile (or before, since the last wait).
    bool WaitForData(int ms);
    // Any thread: ends the consumer's wait (a stop).
    void WakeReader() { readerWakeup.raise(); }

    int BufferedBytes() const;
    int FreeBytes() const;

    void SetSSRC(const QString &text) override;
    int GetSSRC() const { return ssrc.load(std::memory_order_relaxed); }
    // Parameter sets are taken from the RTP stream only; the SDP ones are ignored.
    void SetParameterSets(const QString &sps, const QString &pps);
    void SetMp4FileRecorder(Mp4FileRecorder *recorder) { mp4FileRecorder = recorder; }
    Mp4FileRecorder *GetMp4FileRecorder() const { return mp4FileRecorder; }

    // Stored parameter sets (producer thread, or while stopped).
    int SpsLength() const { return spsLength; }
    int PpsLength() const { return ppsLength; }
    const uint8_t *Sps() const { return spsBuffer.get(); }
    const uint8_t *Pps() const { return ppsBuffer.get(); }

    // Counters of what the full policy and the depacketiser threw away.
    uint64_t DroppedWrites() const { return droppedWrites.load(std::memory_order_relaxed); }
    uint64_t DroppedFragments() const { return droppedFragments.load(std::memory_order_relaxed); }

private:
    enum class Pass { Count, Write };
    // Runs the depacketising rules over one payload; in the Count pass it only adds up
    // the bytes the Write pass will append, so a datagram goes in whole or not at all.
    int depacketise(const uint8_t *datagram, int payloadOffset, int payloadLength, Pass pass);
    int singleNalUnit(const uint8_t *nal, int length, bool marker, Pass pass);
    int put(const uint8_t *bytes, int n, Pass pass);
    int emitParameterSets(Pass pass);
    void storeParameterSet(const uint8_t *nal, int length, int type);
    void copyIn(const uint8_t *bytes, int n);
    void noteDropped(int n);
    bool hasData() const;

    std::unique_ptr<uint8_t[]> ringData;
    std::atomic<int> writePos{0};
    std::atomic<int> readPos{0};
    ThreadWakeup readerWakeup;
    std::unique_ptr<uint8_t[]> spsBuffer;
    int spsLength = 0;
    std::unique_ptr<uint8_t[]> ppsBuffer;
    int ppsLength = 0;
    std::atomic<int> ssrc{0};
    Mp4FileRecorder *mp4FileRecorder = nullptr;

    // Depacketiser state (producer only): a fragmented NAL unit is being written, and
    // the sequence number of the last datagram, to stop gluing fragments across a loss.
    bool fragmentOpen = false;
    bool haveSequence = false;
    uint16_t lastSequence = 0;
    bool overflowing = false;
    std::atomic<uint64_t> droppedWrites{0};
    std::atomic<uint64_t> droppedFragments{0};
};
