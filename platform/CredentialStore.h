#pragma once

#include <QString>

#include <functional>

// The platform's credential store: secrets kept under a name (an account, a connection) in
// one owner-only (0600) file, each entry only in the protected form the caller's protector
// makes. A secret that cannot be protected is not stored at all, never in clear text.
class CredentialStore
{
public:
    // The protected form of a clear text; empty when it cannot be made.
    using Protect = std::function<QString(const QString &plain)>;
    // The clear text of a protected form; false when it is not one or fails authentication.
    using Unprotect = std::function<bool(const QString &text, QString *plain)>;

    // "credentials.json" in the user's configuration folder ($XDG_CONFIG_HOME/Moravel).
    static QString defaultPath();

    CredentialStore(const QString &path, Protect protect, Unprotect unprotect);

    // Stores the secret under the name (an empty secret removes the entry). False when it
    // could not be protected or the file could not be written; the file is then unchanged.
    bool store(const QString &name, const QString &secret);
    // The secret kept under the name; false when there is none or it does not unprotect.
    bool lookup(const QString &name, QString *secret) const;
    bool remove(const QString &name);

    const QString &path() const { return m_path; }

private:
    bool readEntries(class QJsonObject *entries) const;
    bool writeEntries(const class QJsonObject &entries) const;

    QString m_path;
    Protect m_protect;
    Unprotect m_unprotect;
};
