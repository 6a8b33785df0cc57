/*
 * Loads the connection settings of the temperature log from one group of the GUI settings and
 * writes them back. Reading starts from the struct's defaults and replaces only values of the
 * right type and range, so each field ends up filled. The password passes through SecretProtector
 * both ways, and one found in clear text makes load() call store() itself.
 */
#include "TemperatureLogSettings.h"

#include "AppPaths.h"
#include "GuiSettingsGroups.h"
#include "SecretProtector.h"

#include <QDebug>
#include <QJsonObject>

namespace {
const char *const kGroup = "TemperatureLog";
}

QString TemperatureLogSettings::sqliteFile() const
{
    return file.isEmpty() ? AppPaths::appDir() + QStringLiteral("/temperaturelog.db") : file;
}

TemperatureLogSettings TemperatureLogSettings::load()
{
    TemperatureLogSettings s;
    const QJsonObject o = guiSettingsGroup(QLatin1String(kGroup));
    auto text = [&o](const char *key, QString &out) {
        const QJsonValue v = o.value(QLatin1String(key));
        // A missing key or a value that is no string leaves the default standing.
        if (v.isString())
            out = v.toString();
    };
    text("Driver", s.driver);
    if (s.driver != QLatin1String("QMYSQL") && s.driver != QLatin1String("QSQLITE")) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog driver %1 unknown, QSQLITE used").arg(s.driver);
        s.driver = QStringLiteral("QSQLITE");
    }
    text("File", s.file);
    text("Host", s.host);
    text("User", s.user);
    text("Database", s.databaseName);
    text("Socket", s.socket);
    const QJsonValue port = o.value(QLatin1String("Port"));
    // toInt() gives 0 for a fraction, so 3306.5, 0 and 65536 all keep the default port.
    if (port.isDouble() && port.toInt() > 0 && port.toInt() < 65536)
        s.port = port.toInt();
    const QJsonValue stored = o.value(QLatin1String("Password"));
    if (stored.isString()) {
        const QString t = stored.toString();
        if (SecretProtector::isProtected(t)) {
            QString plain;
            if (SecretProtector().unprotect(t, &plain))
                s.password = plain;
            else
                qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog password cannot be read, default used");
        } else {
            s.password = t;
            // Has to come after the other fields are read: store() writes them too, and an earlier
            // call would put defaults over entries not yet loaded.
            s.store(); // written back protected by the next save
        }
    }
    return s;
}

void TemperatureLogSettings::store() const
{
    // Starting from the present group passes on keys that are not set below.
    QJsonObject o = guiSettingsGroup(QLatin1String(kGroup));
    o.insert(QStringLiteral("Driver"), driver);
    if (!file.isEmpty())
        o.insert(QStringLiteral("File"), file);
    o.insert(QStringLiteral("Host"), host);
    o.insert(QStringLiteral("Port"), port);
    o.insert(QStringLiteral("User"), user);
    o.insert(QStringLiteral("Database"), databaseName);
    if (!socket.isEmpty())
        o.insert(QStringLiteral("Socket"), socket);
    const QString protectedText = SecretProtector().protect(password);
    if (!protectedText.isEmpty())
        o.insert(QStringLiteral("Password"), protectedText);
    else
        o.remove(QStringLiteral("Password")); // never the clear text
    setGuiSettingsGroup(QLatin1String(kGroup), o);
}
