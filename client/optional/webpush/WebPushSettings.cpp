/*
 * Reads and writes the push settings as one group of the GUI settings, with the client secret kept
 * protected in storage. load() starts from the struct's defaults and replaces only what it finds
 * in the right type. A secret found in clear text makes load() call store(), which puts the
 * protected form in its place.
 */
#include "WebPushSettings.h"

#include "GuiSettingsGroups.h"
#include "SecretProtector.h"

#include <QDebug>
#include <QJsonObject>

namespace {
const char *const kGroup = "WebPush";
}

WebPushSettings WebPushSettings::load()
{
    WebPushSettings s;
    const QJsonObject o = guiSettingsGroup(QLatin1String(kGroup));
    // A missing key or a value that is not a string leaves the default in out.
    auto text = [&o](const char *key, QString &out) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString())
            out = v.toString();
    };
    const QJsonValue enabled = o.value(QLatin1String("Enabled"));
    if (enabled.isBool())
        s.enabled = enabled.toBool();
    text("BaseUrl", s.baseUrl);
    text("TokenPath", s.tokenPath);
    text("NotifyPath", s.notifyPath);
    text("ClientId", s.clientId);
    text("GrantType", s.grantType);
    text("CaFile", s.caFile);
    const QJsonValue stored = o.value(QLatin1String("ClientSecret"));
    if (stored.isString()) {
        const QString t = stored.toString();
        // The protected form must be recognised first; otherwise it would be taken for the secret
        // itself and protected a second time.
        if (SecretProtector::isProtected(t)) {
            QString plain;
            if (SecretProtector().unprotect(t, &plain))
                s.clientSecret = plain;
            else
                qDebug().noquote() << QStringLiteral("Reruvere-VID: WebPush client secret cannot be read, default used");
        } else {
            s.clientSecret = t;
            // Called after all other fields are read, because store() writes the whole group and
            // would otherwise save defaults over them.
            s.store(); // written back protected by the next save
        }
    }
    return s;
}

void WebPushSettings::store() const
{
    // Starts from the stored group, so keys not handled here survive the save.
    QJsonObject o = guiSettingsGroup(QLatin1String(kGroup));
    o.insert(QStringLiteral("Enabled"), enabled);
    o.insert(QStringLiteral("BaseUrl"), baseUrl);
    o.insert(QStringLiteral("TokenPath"), tokenPath);
    o.insert(QStringLiteral("NotifyPath"), notifyPath);
    o.insert(QStringLiteral("ClientId"), clientId);
    o.insert(QStringLiteral("GrantType"), grantType);
    o.insert(QStringLiteral("CaFile"), caFile);
    const QString protectedText = SecretProtector().protect(clientSecret);
    if (!protectedText.isEmpty())
        o.insert(QStringLiteral("ClientSecret"), protectedText);
    else
        o.remove(QStringLiteral("ClientSecret")); // never the clear text
    setGuiSettingsGroup(QLatin1String(kGroup), o);
}
