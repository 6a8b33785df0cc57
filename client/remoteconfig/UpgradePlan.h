#pragma once
// How the maintenance page sends a firmware file: the path by size and suffix, and the
// progress ranges of each path.
#include "MaintenanceTiming.h"

#include <QString>
#include <QtGlobal>

enum class UpgradePath
{
    Packets, // a framed packet file, packet by packet through the command queue
    Server,  // the upgrade server the camera connects to
    Stream,  // raw 1,024-byte blocks written into the command connection
};

class UpgradePlan
{
public:
    static constexpr qint64 kPacketFileMax = 1572864;    // 1.5 MiB
    static constexpr qint64 kServerFileLimit = 20971520; // 20 MiB and more are refused
    static constexpr int kBlockSize = 1024;
    static constexpr int kHeaderSize = 64;
    static constexpr int kPacketUnit = 256;
    static constexpr int kPacketExtraSteps = 5;

    // `suffix` as QFileInfo::suffix gives it; only "pkg" in small letters counts.
    static UpgradePath choosePath(qint64 size, const QString &suffix, bool serverCapable);
    // Packets a file of `size` bytes is expected to hold (N), and the bar's maximum N + 5.
    static int packetCount(qint64 size);
    static int packetRange(qint64 size) { return packetCount(size) + kPacketExtraSteps; }
    // Blocks the server or the byte stream sends: ceil(size / 1024).
    static int blockRange(qint64 size);
    static bool serverAccepts(qint64 size) { return size >= 1 && size < kServerFileLimit; }
    // The pause between packets of a file kind (0..8).
    static int packetPauseMs(int kind, const MaintenanceTiming &timing);
};
