#pragma once

// The folders of the settings fuzz targets and of their seed maker: the application folder
// and the user's configuration folder in one temporary folder, with a fixed secret key, so
// that secrets protected by the seed maker unprotect in the targets.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

struct SettingsFuzzFixture
{
    SettingsFuzzFixture()
    {
        qputenv("MORAVEL_APP_DIR", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        QByteArray key(32, '\0');
        for (int i = 0; i < key.size(); ++i)
            key[i] = char(7 * i + 3);
        QDir().mkpath(dir.filePath(QStringLiteral("Moravel")));
        QDir().mkpath(dir.filePath(QStringLiteral("Xml")));
        QFile file(keyPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(key) != key.size())
            std::abort();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString keyPath() const { return dir.filePath(QStringLiteral("Moravel/secret.key")); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Replaces the file with the bytes.
    void write(const QString &name, const uint8_t *data, size_t size) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (size)
            file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QTemporaryDir dir;
};
