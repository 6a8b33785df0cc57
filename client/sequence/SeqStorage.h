#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Sizes and free space of the sequence folder.

// Sum of the sizes of the files directly in the folder (no sub-folders, no hidden files;
// every kind of file counts).
uint64_t GetDirFileSize(const QString &folder);

// Free space for the caller and the size of the disk holding `path`; false when the system
// cannot tell. QStorageInfo by default; tests replace it.
using SeqFreeSpaceProvider = std::function<bool(const QString &path, int64_t *available, int64_t *total)>;
void setSeqFreeSpaceProvider(SeqFreeSpaceProvider provider);

// True when the disk holding `path` has room for three full sequence files (SeqPacketSize).
bool GetDiskByteAvailable(const QString &path);
