#pragma once
// Splits an Annex-B H.264 byte stream into NAL units and gathers them into access units,
// each as one MP4 sample (NAL units behind 4-byte big-endian lengths). Parameter sets are
// handed out separately; SEI and delimiters are left out. A picture ends at a delimiter,
// the end of a sequence or a slice that begins another picture, so slices that each follow
// repeated parameter sets stay one picture. Only complete units are taken:
// the bytes after the last start code wait for the next start code or for Finish.
#include "H264SliceHeader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class H264AccessUnitBuilder
{
public:
    struct AccessUnit
    {
        const std::vector<uint8_t> &sample;
        bool key;  // holds an IDR slice
    };
    std::function<void(const uint8_t *nal, int length)> onSps;
    std::function<void(const uint8_t *nal, int length)> onPps;
    std::function<void(const AccessUnit &unit)> onAccessUnit;

    // Appends bytes of the stream and hands out what became complete.
    void Feed(const uint8_t *data, size_t length);
    // End of the stream: the last NAL unit and access unit are complete.
    void Finish();
    void Clear();
    size_t PendingBytes() const { return pending.size(); }

private:
    void nalUnit(const uint8_t *nal, size_t length);
    void flush();

    std::vector<uint8_t> pending;  // from the first unprocessed start code on
    size_t resumeAt = 0;           // where the search for the next start code goes on
    std::vector<uint8_t> sample;
    bool sampleKey = false;
    bool sampleVcl = false;
    H264SliceHeader lastSlice;  // the open picture's latest slice
};
