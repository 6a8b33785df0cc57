/*
 * Asks the real file system for free space and deletes files, with one shared instance as the
 * default.
 */
#include "FreeSpaceProvider.h"

#include <QFile>
#include <QStorageInfo>

std::optional<int64_t> FreeSpaceProvider::AvailableBytes(const QString &folder)
{
    QStorageInfo info(folder);
    // An unknown or unready volume gives no value, which differs from 0, a full disk.
    if (!info.isValid() || !info.isReady())
        return std::nullopt;
    return static_cast<int64_t>(info.bytesAvailable());
}

bool FreeSpaceProvider::RemoveFile(const QString &path)
{
    return QFile::remove(path);
}

FreeSpaceProvider &FreeSpaceProvider::System()
{
    // Built once at first use, even when several recording threads ask together.
    static FreeSpaceProvider provider;
    return provider;
}
