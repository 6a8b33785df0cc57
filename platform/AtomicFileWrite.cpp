/*
 * Saves whole files by filling a temporary file and renaming it over the target, in two ways.
 * replaceFile and commit write into a QSaveFile and pass it to finish, which flushes, syncs, runs
 * the optional hook and commits, in that order. Write, flush, sync and hook failures there go
 * through fail, which throws the temporary file away. writeViaTemp takes similar steps with a
 * plain QFile under a temporary name the caller picks.
 */
#include "AtomicFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace AtomicFileWrite {

namespace {
// The caller reads the reason before the cancel, because cancelWriting() puts an error text of its
// own into the file.
bool fail(QSaveFile &file, QString *error, const QString &why)
{
    if (error)
        *error = why;
    file.cancelWriting();
    file.commit(); // discards the temporary file
    return false;
}
} // namespace

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error,
                 QFileDevice::Permissions permissions, const std::function<bool()> &beforeReplace)
{
    // Nothing can be renamed over a folder standing in the file's place: it goes aside first.
    if (beforeReplace && QFileInfo(path).isDir()) {
        if (!beforeReplace()) {
            if (error)
                *error = QStringLiteral("the folder in its place could not be put aside");
            return false;
        }
        // The hook has already run and is not passed on, so it is called once; a folder still
        // standing there makes the open fail.
        return replaceFile(path, bytes, error, permissions);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (permissions)
        file.setPermissions(permissions);
    if (file.write(bytes) != bytes.size())
        return fail(file, error, file.errorString());
    return finish(file, error, beforeReplace);
}

bool commit(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    if (file.write(bytes) != bytes.size())
        return fail(file, error, file.errorString());
    return finish(file, error);
}

bool finish(QSaveFile &file, QString *error, const std::function<bool()> &beforeReplace)
{
    // error() also catches a write that failed while the caller was still streaming. flush() has
    // to come before fsync, which sees only what has left Qt's buffer.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return fail(file, error, file.errorString());
    // A file system that allocates late (ext4, NFS) reports a full disk only here.
    if (::fsync(file.handle()) != 0)
        return fail(file, error, QString::fromLocal8Bit(std::strerror(errno)));
    if (beforeReplace && !beforeReplace())
        return fail(file, error, QStringLiteral("the old file could not be put aside"));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeViaTemp(const QString &path, const QString &tempPath, const char *data, qint64 size,
                  QString *error)
{
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = temp.errorString();
        return false;
    }
    // An empty file needs no data pointer; null data with another size counts as a failure.
    bool ok = size == 0 || (data && temp.write(data, size) == size);
    ok = ok && temp.flush() && ::fsync(temp.handle()) == 0;
    if (!ok && error)
        *error = temp.errorString();
    temp.close();
    // close() returns nothing, so a failure in it shows only here, before the rename.
    if (ok && temp.error() != QFileDevice::NoError) {
        ok = false;
        if (error)
            *error = temp.errorString();
    }
    if (!ok) {
        QFile::remove(tempPath);
        return false;
    }
    // rename(2) replaces the target atomically: there is no moment without a file at path.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(tempPath, path);
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

} // namespace AtomicFileWrite
