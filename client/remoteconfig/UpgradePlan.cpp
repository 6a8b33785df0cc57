/*
 * Pure arithmetic on a file's size, suffix and kind; nothing here opens a file or keeps state.
 */
#include "UpgradePlan.h"

UpgradePath UpgradePlan::choosePath(qint64 size, const QString &suffix, bool serverCapable)
{
    // The limit itself still counts: 1572864 bytes go by packets.
    if (size <= kPacketFileMax && suffix != QLatin1String("pkg"))
        return UpgradePath::Packets;
    return serverCapable ? UpgradePath::Server : UpgradePath::Stream;
}

int UpgradePlan::packetCount(qint64 size)
{
    if (size <= kHeaderSize)
        return 0;
    // Rounds the body up: 320 bytes give 1 packet, 321 give 2.
    return int((size - kHeaderSize + kPacketUnit - 1) / kPacketUnit);
}

int UpgradePlan::blockRange(qint64 size)
{
    if (size <= 0)
        return 0;
    return int((size + kBlockSize - 1) / kBlockSize);
}

int UpgradePlan::packetPauseMs(int kind, const MaintenanceTiming &timing)
{
    return kind >= 5 ? timing.fastPacketPauseMs : timing.slowPacketPauseMs;
}
