#include "DamagedFileKeeper.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <mutex>

namespace {
std::mutex &marksLock()
{
    static std::mutex lock;
    return lock;
}

QSet<QString> &marks()
{
    static QSet<QString> set;
    return set;
}

QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

void DamagedFileKeeper::MarkDamaged(const QString &path, const QString &why)
{
    const QString name = QFileInfo(path).fileName();
    qWarning().noquote() << QStringLiteral("Reruvere-VID: %1 does not read whole (%2); kept as %3 before the next save")
                                .arg(name, why, QFileInfo(BadCopyPath(path)).fileName());
    std::lock_guard<std::mutex> l(marksLock());
    marks().insert(key(path));
}

void DamagedFileKeeper::MarkWhole(const QString &path)
{
    std::lock_guard<std::mutex> l(marksLock());
    marks().remove(key(path));
}

bool DamagedFileKeeper::IsMarked(const QString &path)
{
    std::lock_guard<std::mutex> l(marksLock());
    return marks().contains(key(path));
}

bool DamagedFileKeeper::KeepAsideBeforeSave(const QString &path)
{
    std::lock_guard<std::mutex> l(marksLock());
    if (!marks().contains(key(path)))
        return true;
    const QString copy = BadCopyPath(path);
    const QString name = QFileInfo(path).fileName();
    if (QFile::exists(path)) {
        // A rename: a damaged file may be huge, and a copy could fail for lack of space.
        QFile::remove(copy);
        if (!QFile::rename(path, copy)) {
            qWarning().noquote() << QStringLiteral("Reruvere-VID: cannot keep the damaged %1 as %2; not saved")
                                        .arg(name, copy);
            return false;
        }
        qWarning().noquote() << QStringLiteral("Reruvere-VID: damaged %1 kept as %2").arg(name, copy);
    }
    marks().remove(key(path));
    return true;
}
