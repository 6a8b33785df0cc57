#include "SeqStorage.h"

#include "ProgramSettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {
bool storageFreeSpace(const QString &path, int64_t *available, int64_t *total)
{
    QStorageInfo info(path);
    if (!info.isValid() || !info.isReady())
        return false;
    *available = info.bytesAvailable();
    *total = info.bytesTotal();
    return *available >= 0 && *total > 0;
}

std::mutex providerLock;
SeqFreeSpaceProvider &provider()
{
    static SeqFreeSpaceProvider p = storageFreeSpace;
    return p;
}
} // namespace

uint64_t GetDirFileSize(const QString &folder)
{
    uint64_t total = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files)
        total += uint64_t(std::max<qint64>(file.size(), 0));
    return total;
}

void setSeqFreeSpaceProvider(SeqFreeSpaceProvider p)
{
    std::lock_guard<std::mutex> guard(providerLock);
    provider() = p ? std::move(p) : SeqFreeSpaceProvider(storageFreeSpace);
}

bool GetDiskByteAvailable(const QString &path)
{
    SeqFreeSpaceProvider query;
    {
        std::lock_guard<std::mutex> guard(providerLock);
        query = provider();
    }
    int64_t available = 0, total = 0;
    if (!query(path, &available, &total)) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Error GetDiskFreeSpaceEx %1").arg(errno);
        return false;
    }
    const float freeGiB = float(double(available) / 1073741824.0);
    const float totalGiB = float(double(total) / 1073741824.0);
    qWarning().noquote() << QStringLiteral("Reruvere-VID:  GetDiskByteAvailable %1 %2 %3")
                                .arg(double(freeGiB))
                                .arg(double(totalGiB))
                                .arg(totalGiB > 0 ? double(freeGiB / totalGiB) : 0.0);
    return freeGiB > 3.0f * float(ProgramSettings::snapshot()->SeqPacketSize) / 1024.0f;
}
