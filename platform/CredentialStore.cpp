#include "CredentialStore.h"

#include "JsonDocumentReader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The store is small; anything larger is not ours.
constexpr qint64 kMaxFileBytes = 1 << 20;
// Longest wait for another client's change of the store (two application folders of one user).
constexpr int kChangeLockMs = 5000;

// Held while one change reads, alters and writes the store, so two changes never undo each
// other: a lock file for other processes, taken by one thread of this one at a time (the lock
// file's polling alone would let one thread starve behind the others).
class ChangeLock
{
public:
    explicit ChangeLock(const QString &path) : m_lock(path + QStringLiteral(".lock"))
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            Turn &turn = processTurn();
            std::unique_lock<std::mutex> lock(turn.mutex);
            m_inProcess = turn.free.wait_for(lock, std::chrono::milliseconds(kChangeLockMs), [&] { return !turn.taken; });
            if (m_inProcess)
                turn.taken = true;
        }
        m_held = m_inProcess && m_lock.tryLock(kChangeLockMs);
        if (!m_held)
            qWarning() << "Reruvere-VID: credential store busy for" << kChangeLockMs << "ms, not changed:" << path;
    }
    ~ChangeLock()
    {
        if (m_held)
            m_lock.unlock();
        if (!m_inProcess)
            return;
        Turn &turn = processTurn();
        {
            std::lock_guard<std::mutex> lock(turn.mutex);
            turn.taken = false;
        }
        turn.free.notify_one();
    }
    ChangeLock(const ChangeLock &) = delete;
    ChangeLock &operator=(const ChangeLock &) = delete;
    bool held() const { return m_held; }

private:
    // This process's turn at the store: a flag under a mutex (a timed mutex escapes
    // ThreadSanitizer's view).
    struct Turn
    {
        std::mutex mutex;
        std::condition_variable free;
        bool taken = false;
    };
    static Turn &processTurn()
    {
        static Turn turn;
        return turn;
    }
    QLockFile m_lock;
    bool m_inProcess = false;
    bool m_held = false;
};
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
    // A temporary file of this writer's own: two writers never write into one.
    static std::atomic<unsigned> serial{0};
    const QByteArray temp = QFile::encodeName(
        QStringLiteral("%1.tmp.%2.%3").arg(m_path).arg(::getpid()).arg(serial.fetch_add(1)));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
    const ChangeLock lock(m_path);
    if (!lock.held())
        return false;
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
    const ChangeLock lock(m_path);
    if (!lock.held())
        return false;
    QJsonObject entries;
    if (!readEntries(&entries))
        return false;
    if (!entries.contains(name))
        return true;
    entries.remove(name);
    return writeEntries(entries);
}
