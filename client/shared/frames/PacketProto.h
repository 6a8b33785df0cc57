#pragma once

#include <cstddef>
#include <cstdint>

// Request frames of the camera command protocol:
//   FF | flag | u16 L | u32 code | L payload bytes | sum8(payload) | FF   (little-endian)
// Plain functions over caller-owned buffers; no state, no allocation, no logging.
// Results are 0 for a refusal, like the callers expect.

// Largest payload the frame builder accepts (0xFC00).
constexpr size_t kPacketBuildMaxPayload = 0xFC00;
// Largest payload per frame of the splitters; what qj_PacketMaxPayload reports (0xFBF6).
constexpr size_t kPacketSplitMaxPayload = 64502;
// Data bytes in one part of a segmented stream.
constexpr size_t kPacketPartData = 64500;
// Frame overhead: 8 header bytes, checksum and end marker.
constexpr size_t kPacketOverhead = 10;

// Segmented-stream frame kinds (first payload word).
constexpr uint16_t kPacketKindStart = 0;
constexpr uint16_t kPacketKindInfo = 1;
constexpr uint16_t kPacketKindFirstPart = 2;
constexpr uint16_t kPacketKindEnd = 0xFF00;
constexpr uint16_t kPacketKindFinal = 0xFF01;

// Low 8 bits of the byte sum; 0 for count 0 or a null buffer.
uint8_t qj_PacketCheckSum(const void *bytes, size_t count);

// Writes one frame with the given flag; a null payload gives L = 0. Returns L + 10,
// or 0 for a null output or a length that does not fit the 16-bit length field.
size_t qj_PacketPack(uint8_t *out, const void *payload, uint32_t code, uint8_t flag, size_t length);

// As qj_PacketPack, but refuses (0) a null output or a payload above 0xFC00 bytes.
size_t qj_PacketMake(uint8_t *out, const void *payload, uint32_t code, uint8_t flag, size_t length);

// Writes the payload as consecutive plain frames of at most 64,502 payload bytes.
// 0 for a null output, null payload or total 0.
size_t qj_PacketMakeSplit(uint8_t *out, const void *payload, uint32_t code, size_t total);

// Writes the segmented stream (start, info, parts from 2, end, final).
// 0 for a null output, a null payload with a non-zero total, or a total whose part
// numbers would run into the end/final kinds.
size_t qj_PacketMakeLarge(uint8_t *out, const void *payload, uint32_t code, size_t total);

// Bytes qj_PacketMakeLarge / qj_PacketMakeSplit write for a payload of `total` bytes.
size_t qj_PacketLargeSize(size_t total);
size_t qj_PacketSplitSize(size_t total);

// Checks one received frame of `available` bytes. On success returns 1 and sets
// *start to the frame and *frameLength to L + 10; otherwise returns 0 and leaves both.
int qj_PacketCheck(const uint8_t *frame, size_t available, const uint8_t **start, size_t *frameLength);

// Accepts a frame with start and end markers within `available` bytes; codes 0 and 1
// go to the two entries of the handler table (which do nothing). 1 accepted, 0 refused.
int qj_PacketDispatch(const uint8_t *frame, size_t available);

size_t qj_PacketFrameSize(size_t length);
size_t qj_PacketMaxPayload();
