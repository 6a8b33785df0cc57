#pragma once
// Where the recorders learn the free space of a target folder and remove old recordings.
// The default answers from the file system (QStorageInfo, QFile); tests replace it.
#include <QString>

#include <cstdint>
#include <optional>

class FreeSpaceProvider
{
public:
    virtual ~FreeSpaceProvider() = default;
    // Bytes available to this process on the folder's drive; nothing when unknown.
    virtual std::optional<int64_t> AvailableBytes(const QString &folder);
    virtual bool RemoveFile(const QString &path);

    // The process-wide file-system provider.
    static FreeSpaceProvider &System();
};
