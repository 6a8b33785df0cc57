#pragma once

#include <cstddef>
#include <cstdint>

// Firmware-upgrade files: a 64-byte header naming the file kind (NUL-terminated,
// zero-filled), then the image as a segmented request stream whose request code tells the
// camera what to replace. Plain functions over caller-owned buffers; no logging.

constexpr size_t kUpgradeHeaderSize = 64;
constexpr int kUpgradeUnit = 256;
constexpr int kUpgradeFileKinds = 9;

struct UpgradeFileKind
{
    int kind;
    uint32_t code;       // request code of every frame of the stream
    const char *name;    // header name
    size_t nameLength;   // including the NUL
};

// The nine kinds, indexed by kind.
const UpgradeFileKind &upgradeFileKind(int kind);

// Where the packet reader of one file stands. Each reader is independent.
struct UpgradeFileReader
{
    const uint8_t *pos = nullptr;
    const uint8_t *end = nullptr;
};

// Recognises the kind name at the start of a file of `fileSize` bytes (byte for byte,
// case-sensitive, NUL-terminated inside the header). Sets *streamStart to file + 64 (or to
// the file's end when it is shorter), *unit to 256 and, on a match, *kind; 1 on a match, else 0.
int qj_UpgradeFileOpen(const uint8_t *file, size_t fileSize, const uint8_t **streamStart, int *unit, int *kind);

// Positions `reader` at `start` and returns the first valid frame there with its length,
// advancing past it. 1, or 0 when no valid frame lies wholly before `end`.
int qj_UpgradeFileFirstPacket(UpgradeFileReader *reader, const uint8_t *start, const uint8_t *end,
                              const uint8_t **packet, size_t *length);
// The next frame; 0 when the frame is not valid or would pass the stream's end.
int qj_UpgradeFileNextPacket(UpgradeFileReader *reader, const uint8_t **packet, size_t *length);

// Writes the header and the segmented stream of `image` with the kind's request code;
// returns stream length + 64, or 0 for an unknown kind or null arguments. `out` holds at
// least qj_UpgradeSizeBound(length) bytes.
size_t qj_UpgradeFileMake(uint8_t *out, const uint8_t *image, size_t length, int kind);
// The same stream at out + 64 without the header; returns its length.
size_t qj_UpgradeFileMakeStream(uint8_t *out, const uint8_t *image, size_t length, int kind);
size_t qj_UpgradeSizeBound(size_t n);
// Byte comparison of two NUL-terminated names: negative, 0 or positive.
int qj_UpgradeNameCompare(const char *a, const char *b);
