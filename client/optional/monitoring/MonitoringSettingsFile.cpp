/*
 * Converts the database settings to and from the JSON object stored under "database". Members are
 * read leniently: a missing or mistyped text becomes empty and an unusable number becomes its
 * default. Only a document that does not parse, or one without the "database" object, fails as a
 * whole. Reader and writer share the key spellings, so a key changed on one side alone would be
 * read as missing.
 */
#include "MonitoringSettingsFile.h"

#include "JsonDocumentReader.h"
#include "UserTextFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {
QString stringMember(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// A whole number in the range of int; anything else is `fallback`.
int intMember(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // Out-of-range doubles must not reach the cast, whose result would be undefined; 3000000000
    // and 1433.5 both give the fallback.
    if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max())
        return fallback;
    return int(d);
}
} // namespace

bool MonitoringSettingsFile::parse(const QByteArray &bytes, DataBaseSettings *settings, QString *legacyPassword)
{
    // Emptied before anything can fail, so a false return leaves no password from an earlier call.
    if (legacyPassword)
        legacyPassword->clear();
    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(UserTextFile::toUtf8(bytes), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonValue database = doc.object().value(QLatin1String("database"));
    if (!database.isObject())
        return false;
    const QJsonObject o = database.toObject();
    // Only MySQL statements are written; the ODBC kind is never loaded.
    settings->kind = DataBaseKindMySql;
    settings->host = stringMember(o, "HostName");
    settings->port = intMember(o, "dataBasePort", 1433);
    settings->user = stringMember(o, "UserName");
    settings->databaseName = stringMember(o, "DatabaseName");
    const int picturePort = intMember(o, "pictureServerPort", 9090);
    // A whole number outside 1 to 65535, such as 0 or 70000, passes intMember and is replaced
    // here.
    settings->pictureServerPort = picturePort > 0 && picturePort <= 65535 ? picturePort : 9090;
    if (legacyPassword)
        *legacyPassword = stringMember(o, "Password");
    return true;
}

QByteArray MonitoringSettingsFile::serialize(const DataBaseSettings &settings)
{
    QJsonObject o;
    // Written under this exact spelling but not read back: parse sets the kind itself.
    o.insert(QStringLiteral("dataBastType"), settings.kind);
    o.insert(QStringLiteral("HostName"), settings.host);
    o.insert(QStringLiteral("dataBasePort"), settings.port);
    o.insert(QStringLiteral("UserName"), settings.user);
    o.insert(QStringLiteral("DatabaseName"), settings.databaseName);
    o.insert(QStringLiteral("pictureServerPort"), settings.pictureServerPort);
    QJsonObject root;
    root.insert(QStringLiteral("database"), o);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
