#include "UpgradeFile.h"

#include "CommandCodes.h"
#include "PacketProto.h"

#include <cstring>

namespace {

#define KIND(n, code, name) {n, code, name, sizeof(name)}
const UpgradeFileKind kKinds[kUpgradeFileKinds] = {
    KIND(0, COMMAND_UPDATE_DSP1_PROGRAM_NORMAL, "DSP1_NORMAL_PROGRAM_FILE"),
    KIND(1, COMMAND_UPDATE_DSP1_PROGRAM_DEFAULT, "DSP1_DEFAULT_PROGRAM_FILE"),
    KIND(2, COMMAND_UPDATE_DSP1_PROGRAM_BOOTLOADER, "DSP1_BOOTLOADER_FILE"),
    KIND(3, COMMAND_UPDATE_DSP1_COMMON_DATA, "DSP1_COMMON_DATA_FILE"),
    KIND(4, COMMAND_UPDATE_DSP1_MT_PARAM_DATA, "DSP1_MT_PARAM_DATA_FILE"),
    KIND(5, COMMAND_UPDATE_DSP2_KERNEL_NORMAL, "DSP2_NORMAL_PROGRAM_FILE"),
    KIND(6, COMMAND_UPDATE_DSP2_ROOTFS_NORMAL, "DSP2_DEFAULT_PROGRAM_FILE"),
    KIND(7, COMMAND_UPDATE_DSP2_PROGRAM_BOOTLOADER, "DSP2_BOOTLOADER_FILE"),
    KIND(8, COMMAND_UPDATE_DSP2_COMMON_DATA, "DSP2_COMMON_DATA_FILE"),
};
#undef KIND

static_assert(sizeof("DSP1_DEFAULT_PROGRAM_FILE") <= kUpgradeHeaderSize, "names fit the header");

bool validKind(int kind) { return kind >= 0 && kind < kUpgradeFileKinds; }

int readPacket(UpgradeFileReader *reader, const uint8_t **packet, size_t *length)
{
    if (!reader || !packet || !length || !reader->pos || !reader->end || reader->pos >= reader->end)
        return 0;
    const uint8_t *start = nullptr;
    size_t frameLength = 0;
    if (!qj_PacketCheck(reader->pos, size_t(reader->end - reader->pos), &start, &frameLength))
        return 0;
    *packet = start;
    *length = frameLength;
    reader->pos = start + frameLength;
    return 1;
}

} // namespace

const UpgradeFileKind &upgradeFileKind(int kind) { return kKinds[validKind(kind) ? kind : 0]; }

int qj_UpgradeNameCompare(const char *a, const char *b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return int(*x) - int(*y);
}

int qj_UpgradeFileOpen(const uint8_t *file, size_t fileSize, const uint8_t **streamStart, int *unit, int *kind)
{
    if (!file)
        return 0;
    if (streamStart)
        *streamStart = file + (fileSize < kUpgradeHeaderSize ? fileSize : kUpgradeHeaderSize);
    if (unit)
        *unit = kUpgradeUnit;
    // The name must end inside the header; a header without a NUL names nothing.
    if (fileSize < kUpgradeHeaderSize || !std::memchr(file, 0, kUpgradeHeaderSize))
        return 0;
    const char *name = reinterpret_cast<const char *>(file);
    for (const UpgradeFileKind &k : kKinds) {
        if (qj_UpgradeNameCompare(name, k.name) == 0) {
            if (kind)
                *kind = k.kind;
            return 1;
        }
    }
    return 0;
}

int qj_UpgradeFileFirstPacket(UpgradeFileReader *reader, const uint8_t *start, const uint8_t *end,
                              const uint8_t **packet, size_t *length)
{
    if (!reader)
        return 0;
    reader->pos = start;
    reader->end = end;
    return readPacket(reader, packet, length);
}

int qj_UpgradeFileNextPacket(UpgradeFileReader *reader, const uint8_t **packet, size_t *length)
{
    return readPacket(reader, packet, length);
}

size_t qj_UpgradeFileMakeStream(uint8_t *out, const uint8_t *image, size_t length, int kind)
{
    if (!out || !validKind(kind) || (!image && length))
        return 0;
    static const uint8_t kEmpty = 0;
    return qj_PacketMakeLarge(out + kUpgradeHeaderSize, image ? image : &kEmpty, kKinds[kind].code, length);
}

size_t qj_UpgradeFileMake(uint8_t *out, const uint8_t *image, size_t length, int kind)
{
    const size_t stream = qj_UpgradeFileMakeStream(out, image, length, kind);
    if (!stream)
        return 0;
    std::memset(out, 0, kUpgradeHeaderSize);
    std::memcpy(out, kKinds[kind].name, kKinds[kind].nameLength);
    return stream + kUpgradeHeaderSize;
}

size_t qj_UpgradeSizeBound(size_t n) { return 2 * n + 256; }
