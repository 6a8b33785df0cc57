#pragma once

#include <QByteArray>
#include <QString>

// Protects passwords kept in the user's files: AES-256-GCM with a random key private to the
// user (a 0600 file in the user's configuration folder, made on first use). A protected text
// is "enc1:" followed by base64 of nonce, cipher text and tag.
class SecretProtector
{
public:
    // The key file in the user's configuration folder ($XDG_CONFIG_HOME/Moravel/secret.key).
    static QString defaultKeyPath();

    explicit SecretProtector(const QString &keyPath = defaultKeyPath());

    // The protected text form; an empty text stays empty. Empty when no key could be had
    // (the caller then stores nothing rather than the clear text).
    QString protect(const QString &plain) const;

    // False when the text is not in the protected form, or fails authentication (another
    // key, a damaged text).
    bool unprotect(const QString &text, QString *plain) const;

    static bool isProtected(const QString &text);

    const QString &keyPath() const { return m_keyPath; }

private:
    QByteArray loadKey(bool createMissing) const;

    QString m_keyPath;
    mutable QByteArray m_key;
};
