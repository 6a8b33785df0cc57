/*
 * Converts the frame header between its 44 wire bytes and the struct, word by word in wire order.
 */
#include "TransFrameHeader.h"

#include "LittleEndian.h"

TRANS_FRAME_HEADER TRANS_FRAME_HEADER::fromBytes(const uint8_t *p)
{
    TRANS_FRAME_HEADER h;
    // The position in this list fixes the wire offset: uTransFrameSize is word 5, read from byte
    // 20.
    uint32_t *words[] = {&h.tag, &h.replyCode, &h.reserved0, &h.reserved1, &h.headerSize,
                         &h.uTransFrameSize, &h.reserved2, &h.uDataFrameSize, &h.uDataFrameTotal,
                         &h.uDataFrameCurr, &h.uDataInFrameOffset};
    for (size_t i = 0; i < 11; ++i)
        *words[i] = LittleEndian::u32(p + 4 * i);
    // The tag is compared as bytes; keep them in wire order whatever the host.
    h.tag = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return h;
}

void TRANS_FRAME_HEADER::toBytes(uint8_t *p) const
{
    // Must keep the same order as the list in fromBytes, or a written header would read back with
    // its fields exchanged.
    const uint32_t words[] = {tag, replyCode, reserved0, reserved1, headerSize, uTransFrameSize,
                              reserved2, uDataFrameSize, uDataFrameTotal, uDataFrameCurr,
                              uDataInFrameOffset};
    for (size_t i = 0; i < 11; ++i)
        LittleEndian::putU32(p + 4 * i, words[i]);
}
