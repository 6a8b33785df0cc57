#include "CredentialStore.h"

#include "JsonDocumentReader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The store is small; anything larger is not ours.
constexpr qint64 kMaxFileBytes = 1 << 20;
}

QString CredentialStore::defaultPath()
{
    // Beside the user's secret key ($XDG_CONFIG_HOME/Moravel), never in the application folder
    // (whose "config" is the device list).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Moravel/credentials.json");
}

CredentialStore::CredentialStore(const QString &path, Protect protect, Unprotect unprotect)
    : m_path(path)
    , m_protect(std::move(protect))
    , m_unprotect(std::move(unprotect))
{
}

bool CredentialStore::readEntries(QJsonObject *entries) const
{
    QFile file(m_path);
    if (!file.exists()) {
        *entries = QJsonObject();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        qWarning() << "Reruvere-VID: credential store cannot be read:" << m_path;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "Reruvere-VID: credential store is damaged:" << m_path;
        return false;
    }
    *entries = doc.object();
    return true;
}

// The new contents go to an owner-only temporary file that is renamed over the old one, so
// the store never exists, even for a moment, readable by others or half written.
bool CredentialStore::writeEntries(const QJsonObject &entries) const
{
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
    const QByteArray temp = QFile::encodeName(m_path + QStringLiteral(".tmp"));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temp.constData(), QFile::encodeName(m_path).constData()) != 0) {
        ::unlink(temp.constData());
        qWarning() << "Reruvere-VID: credential store cannot be written:" << m_path;
        return false;
    }
    return true;
}

bool CredentialStore::store(const QString &name, const QString &secret)
{
    if (secret.isEmpty())
        return remove(name);
    const QString text = m_protect ? m_protect(secret) : QString();
    if (text.isEmpty()) {
        qWarning() << "Reruvere-VID: credential not stored (it cannot be protected):" << name;
        return false;
    }
    QJsonObject entries;
    if (!readEntries(&entries))
        return false;
    entries.insert(name, text);
    return writeEntries(entries);
}

bool CredentialStore::lookup(const QString &name, QString *secret) const
{
    QJsonObject entries;
    if (!readEntries(&entries))
        return false;
    const QJsonValue value = entries.value(name);
    if (!value.isString() || !m_unprotect)
        return false;
    return m_unprotect(value.toString(), secret);
}

bool CredentialStore::remove(const QString &name)
{
    QJsonObject entries;
    if (!readEntries(&entries))
        return false;
    if (!entries.contains(name))
        return true;
    entries.remove(name);
    return writeEntries(entries);
}
