#pragma once
// Turns the camera's RTP H.264 datagrams (payload type 96) into what an MP4 file needs:
// parameter sets and whole access units, each access unit already as one MP4 sample
// (every NAL unit preceded by its 4-byte big-endian length). Recording begins at the
// first SPS of a stream and then at the first slice of a key frame; a lost packet, an
// oversized access unit or a new SSRC send it back to waiting for an SPS. An access unit
// ends at the marker bit, a new RTP timestamp, a delimiter or a slice that begins another
// picture; parameter sets between the slices of one picture leave it whole. A parameter
// set equal to the last one handed out is not handed out again until a Reset.
// SEI and access unit delimiters are never stored.
#include "H264SliceHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class H264FrameAssembler
{
public:
    enum Kind { Other = 0, Sps = 1, Pps = 2, KeyFrame = 3 };
    // One result of a datagram. `data` stays valid until the next Push: a parameter set
    // is the raw NAL unit without start code, an access unit the length-prefixed sample.
    struct Unit
    {
        Kind kind;
        const uint8_t *data;
        int length;
        uint32_t timestamp;  // RTP timestamp (90 kHz)
    };

    static constexpr int kMaxAccessUnit = 4 * 1024 * 1024;

    explicit H264FrameAssembler(int payloadType = 96);

    // Takes one datagram; returns the finished units (usually none or one; an aggregation
    // packet may give several).
    const std::vector<Unit> &Push(const uint8_t *datagram, int length);
    // Back to waiting for an SPS, keeping the SSRC.
    void Reset();
    // Nothing more until the next key frame (the consumer dropped an access unit).
    void WaitForKeyFrame();

    bool IsSynced() const { return synced; }
    uint32_t Ssrc() const { return ssrc; }

private:
    void nalUnit(const uint8_t *nal, int length);
    void beginNal(uint8_t header, const uint8_t *rest, int restLength);
    bool append(const uint8_t *data, int length);
    void closeNal();
    void handOut(Kind kind, std::vector<uint8_t> bytes, uint32_t ts);
    void handOutParameterSet(Kind kind, std::vector<uint8_t> &last, const uint8_t *nal, int length);
    void finishAccessUnit();
    void dropAccessUnit();

    int payloadType;
    uint32_t ssrc = 0;
    bool haveSsrc = false;
    uint16_t expected = 1234;
    bool haveExpected = false;
    bool synced = false;
    bool waitingForKey = true;
    bool boundary = false;
    bool fragmentOpen = false;
    bool accessUnitKey = false;
    bool accessUnitVcl = false;
    uint32_t timestamp = 0;
    uint32_t accessUnitTimestamp = 0;
    H264SliceHeader lastSlice;  // the open access unit's latest slice
    // Parameter sets handed out since the last Reset: a repeated one is not handed again.
    std::vector<uint8_t> lastSps;
    std::vector<uint8_t> lastPps;
    std::vector<uint8_t> accessUnit;
    size_t nalStart = 0;
    bool nalOpen = false;
    // What this Push hands out; the inner buffers keep their place when the outer grows.
    std::vector<std::vector<uint8_t>> outputs;
    std::vector<Unit> units;
};
