#include "FaceBoxSettings.h"

#include "AppPaths.h"
#include "AtomicFileWrite.h"
#include "JsonDocumentReader.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace FaceBoxSettings {

int32_t top = 0;
int32_t bottom = 0;
int32_t left = 0;
int32_t right = 0;
bool irDrawByClient = true;
bool dayDrawByClient = false;

namespace {

const char *const kTop = "_spinBoxThermalFaceTop";
const char *const kBottom = "_spinBoxThermalFaceBottom";
const char *const kLeft = "_spinBoxThermalFaceLeft";
const char *const kRight = "_spinBoxThermalFaceRight";
const char *const kIr = "_checkBoxIrDrawByClient";
const char *const kDay = "_checkBoxDayDrawByClient";

// A whole number that fits the setting; fractions, other kinds and huge values are refused.
void takeOffset(const QJsonObject &o, const char *key, int32_t &target)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d < double(std::numeric_limits<int32_t>::min()) ||
        d > double(std::numeric_limits<int32_t>::max()))
        return;
    target = int32_t(d);
}

void takeSwitch(const QJsonObject &o, const char *key, bool &target)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        target = v.toBool();
}

QString setupPath() { return AppPaths::filePath(QStringLiteral("setup.json")); }

} // namespace

void resetToDefaults()
{
    top = bottom = left = right = 0;
    irDrawByClient = true;
    dayDrawByClient = false;
}

bool applyJson(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    const QByteArray text = nul < 0 ? bytes : bytes.left(nul);
    QJsonParseError error{};
    const QJsonDocument doc = JsonDocumentReader::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    takeOffset(o, kTop, top);
    takeOffset(o, kBottom, bottom);
    takeOffset(o, kLeft, left);
    takeOffset(o, kRight, right);
    takeSwitch(o, kIr, irDrawByClient);
    takeSwitch(o, kDay, dayDrawByClient);
    return true;
}

QByteArray toJson()
{
    QJsonObject o;
    o.insert(QLatin1String(kTop), int(top));
    o.insert(QLatin1String(kBottom), int(bottom));
    o.insert(QLatin1String(kLeft), int(left));
    o.insert(QLatin1String(kRight), int(right));
    o.insert(QLatin1String(kIr), irDrawByClient);
    o.insert(QLatin1String(kDay), dayDrawByClient);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace FaceBoxSettings

void loadSetupJson()
{
    QFile file(FaceBoxSettings::setupPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (!FaceBoxSettings::applyJson(file.readAll()))
        qDebug().noquote() << "Reruvere-VID: setup.json is not a JSON object, kept the face-box settings";
}

void saveSetupJson()
{
    QSaveFile file(FaceBoxSettings::setupPath());
    QString error;
    if (!file.open(QIODevice::WriteOnly) || !AtomicFileWrite::commit(file, FaceBoxSettings::toJson(), &error))
        qDebug().noquote() << "Reruvere-VID: setup.json not written:" << (error.isEmpty() ? file.errorString() : error);
}
