/*
 * Alternates between measuring the free space and deleting one file, with a fresh measurement and
 * folder listing on each pass, so deletion stops as soon as the limit is passed.
 */
#include "RecordingSpaceGuard.h"

#include "FreeSpaceProvider.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

bool RecordingSpaceGuard::Ensure(const QString &folder, const QString &pattern, const QStringList &keep)
{
    QStringList kept;
    // The listing below is compared by absolute path, so a relative entry would not match and the
    // file it names could be deleted.
    for (const QString &k : keep)
        kept << QFileInfo(k).absoluteFilePath();
    for (;;) {
        const std::optional<int64_t> available = provider.AvailableBytes(folder);
        if (!available) {
            qDebug().noquote() << "Reruvere-VID: Error free space unknown " << folder;
            return false;
        }
        const double gib = static_cast<double>(*available) / 1024.0 / 1024.0 / 1024.0;
        // Exactly 2 GiB is not enough: 2147483648 bytes give 2.0, which fails this test, and the
        // search for a file to remove goes on.
        if (gib > kMinimumFreeGiB)
            return true;
        // Oldest first: the newest footage is the one worth keeping.
        const QFileInfoList files = QDir(folder).entryInfoList(QStringList{pattern}, QDir::Files | QDir::Readable,
                                                               QDir::Time | QDir::Reversed);
        QString victim;
        for (const QFileInfo &f : files) {
            if (!kept.contains(f.absoluteFilePath())) {
                victim = f.absoluteFilePath();
                break;
            }
        }
        if (victim.isEmpty())
            return false;
        if (!provider.RemoveFile(victim)) {
            qDebug().noquote() << "Reruvere-VID: Error old recording could not be removed " << victim;
            return false;
        }
        qDebug().noquote() << "Reruvere-VID: removed old recording for free space " << victim;
    }
}
