#include "SecretProtector.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const char kPrefix[] = "enc1:";

enum class KeyWrite { Written, Exists, Failed };

// Writes the new key beside its final place with owner-only rights and links it in, so a
// reader never sees a partial key and no other user ever can read it. The temporary file is
// this writer's own and the link never replaces a key: of two clients making the key at once
// (two application folders of one user) the first wins and the other takes its key.
KeyWrite writeKeyFile(const QString &path, const QByteArray &key)
{
    static std::atomic<unsigned> serial{0};
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return KeyWrite::Failed;
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    const QByteArray temp = QFile::encodeName(
        QStringLiteral("%1.tmp.%2.%3").arg(path).arg(::getpid()).arg(serial.fetch_add(1)));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return KeyWrite::Failed;
    ::fchmod(fd, 0600);
    const bool ok = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    const int linked = ok ? ::link(temp.constData(), QFile::encodeName(path).constData()) : -1;
    const int linkError = errno;
    ::unlink(temp.constData());
    if (linked == 0)
        return KeyWrite::Written;
    return ok && linkError == EEXIST ? KeyWrite::Exists : KeyWrite::Failed;
}
} // namespace

QString SecretProtector::defaultKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Moravel/secret.key");
}

SecretProtector::SecretProtector(const QString &keyPath)
    : m_keyPath(keyPath)
{
}

bool SecretProtector::isProtected(const QString &text)
{
    return text.startsWith(QLatin1String(kPrefix));
}

QByteArray SecretProtector::loadKey(bool createMissing) const
{
    if (m_key.size() == kKeyBytes)
        return m_key;
    QFile file(m_keyPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(kKeyBytes + 1);
        if (key.size() == kKeyBytes) {
            m_key = key;
            return m_key;
        }
        qWarning() << "Reruvere-VID: secret key file has a wrong size:" << m_keyPath;
        return QByteArray();
    }
    if (!createMissing)
        return QByteArray();
    QByteArray key(kKeyBytes, '\0');
    const KeyWrite written = RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) == 1
        ? writeKeyFile(m_keyPath, key)
        : KeyWrite::Failed;
    if (written == KeyWrite::Exists)
        return loadKey(false); // another client made it meanwhile: its key is the one
    if (written == KeyWrite::Failed) {
        qWarning() << "Reruvere-VID: cannot create the secret key file" << m_keyPath;
        return QByteArray();
    }
    m_key = key;
    return m_key;
}

QString SecretProtector::protect(const QString &plain) const
{
    if (plain.isEmpty())
        return plain;
    const QByteArray key = loadKey(true);
    if (key.isEmpty())
        return QString();
    const QByteArray clear = plain.toUtf8();
    QByteArray out(kNonceBytes + clear.size() + kTagBytes, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *cipher = nonce + kNonceBytes;
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        return QString();
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1
        && EVP_EncryptUpdate(ctx, cipher, &len, reinterpret_cast<const unsigned char *>(clear.constData()), clear.size()) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, cipher + total, &len) == 1;
    total += len;
    ok = ok && total == clear.size()
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, cipher + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return QString();
    return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

bool SecretProtector::unprotect(const QString &text, QString *plain) const
{
    if (!isProtected(text))
        return false;
    const QByteArray raw = QByteArray::fromBase64(text.mid(int(sizeof(kPrefix)) - 1).toLatin1());
    if (raw.size() < kNonceBytes + kTagBytes)
        return false;
    const QByteArray key = loadKey(false);
    if (key.isEmpty())
        return false;
    const int clearSize = raw.size() - kNonceBytes - kTagBytes;
    QByteArray clear(clearSize, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
    const auto *cipher = nonce + kNonceBytes;
    QByteArray tag = raw.right(kTagBytes);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(clear.data()), &len, cipher, clearSize) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(clear.data()) + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    if (plain)
        *plain = QString::fromUtf8(clear);
    return true;
}
