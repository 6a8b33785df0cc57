#include "AtomicFileWrite.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <unistd.h>

namespace AtomicFileWrite {

bool commit(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return false;
    }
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
    bool ok = size == 0 || (data && temp.write(data, size) == size);
    ok = ok && temp.flush() && ::fsync(temp.handle()) == 0;
    if (!ok && error)
        *error = temp.errorString();
    temp.close();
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
