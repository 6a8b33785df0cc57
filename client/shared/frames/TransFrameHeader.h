#pragma once

#include <cstddef>
#include <cstdint>

// Header of a reply transfer frame: eleven little-endian u32 words, then the piece.
// Every field is naturally aligned, so the layouts have no padding; the size asserts below prove it.
struct TRANS_FRAME_HEADER
{
    uint32_t tag;                // the bytes "QJDF"
    uint32_t replyCode;
    uint32_t reserved0;
    uint32_t reserved1;
    uint32_t headerSize;         // 44
    uint32_t uTransFrameSize;    // this frame, header included; at most 2,048
    uint32_t reserved2;
    uint32_t uDataFrameSize;     // whole message; at most 1 MiB
    uint32_t uDataFrameTotal;    // pieces of the message
    uint32_t uDataFrameCurr;     // this piece, 1 .. uDataFrameTotal
    uint32_t uDataInFrameOffset; // offset of this piece in the message

    static constexpr size_t kSize = 44;
    static constexpr uint32_t kMaxTransFrame = 2048;
    static constexpr uint32_t kMaxMessage = 1024 * 1024;
    static constexpr uint8_t kTag[4] = {'Q', 'J', 'D', 'F'};

    // Reads the header from kSize bytes.
    static TRANS_FRAME_HEADER fromBytes(const uint8_t *p);
    // Writes the header as kSize bytes.
    void toBytes(uint8_t *p) const;
};
static_assert(sizeof(TRANS_FRAME_HEADER) == TRANS_FRAME_HEADER::kSize, "transfer frame header is 44 bytes");
