#pragma once
// Queue of decoded camera sound between the audio receiver (single producer) and the
// audio player (single consumer): signed 16-bit little-endian mono samples at 8000 Hz in
// a 1 MiB ring. Positions are atomic and published with release/acquire.
//
// Full policy: a datagram whose samples do not fit into the free space is dropped whole,
// so the player never reads bytes that are being overwritten.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>

class RtpAudioPackets : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRingSize = 1048576;
    static constexpr int kMaxDatagram = 10240;
    static constexpr int kAudioPayloadType = 97;

    explicit RtpAudioPackets(QObject *parent = nullptr);
    ~RtpAudioPackets() override;

    // Checks one RTP datagram of G.711 A-law and appends its decoded samples.
    void Push(const uint8_t *datagram, int length);
    // Copies exactly n bytes when at least n are buffered; otherwise nothing, false.
    bool Pop(uint8_t *destination, int n);
    // Empties the queue; only while neither thread runs.
    void Reset();

    int BufferedBytes() const;
    uint64_t DroppedDatagrams() const { return droppedDatagrams.load(std::memory_order_relaxed); }

    // ITU-T G.711 A-law expansion to 16 bits.
    static int16_t DecodeAlaw(uint8_t code);

private:
    std::unique_ptr<uint8_t[]> ring;
    std::atomic<int> writePos{0};
    std::atomic<int> readPos{0};
    bool overflowing = false;
    std::atomic<uint64_t> droppedDatagrams{0};
};
