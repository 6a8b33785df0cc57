#include "SystemConfig.h"

#include "FileHelpers.h"
#include "PresetMarkers.h"
#include "XmlDocument.h"

#include <QDebug>
#include <QDir>

PresetMarkersMap s_presetMarkersMap;
QMutex s_presetMarkersMutex;

namespace {

const QString kRoot = QStringLiteral("PresetMarkers");
const QString kCamera = QStringLiteral("ipAddr");
const QString kPreset = QStringLiteral("Preset");
const QString kPoint = QStringLiteral("Point");
const QString kLine = QStringLiteral("Line");
const QString kRect = QStringLiteral("Rect");

// Decimal text to an integer, 0 when it is not a number.
int toInt(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// A coordinate: the low 16 bits of the number in the file (70000 -> 4464, -1 -> 65535).
uint16_t toCoordinate(const QString &text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok ? uint16_t(quint64(v) & 0xFFFF) : 0;
}

} // namespace

SystemConfig::SystemConfig(QObject *parent) : QObject(parent) {}

SystemConfig &SystemConfig::instance()
{
    static SystemConfig config;
    return config;
}

QString SystemConfig::xmlDir()
{
    return appXmlDir();
}

QString SystemConfig::presetMarkersPath()
{
    return xmlDir() + QStringLiteral("/presetMarkers.xml");
}

void SystemConfig::loadPresetMarkers()
{
    XmlDocument doc;
    doc.SetDocText(QString());
    const QByteArray path = presetMarkersPath().toUtf8();
    qDebug("Reruvere-VID: Ready Load PresetMarkers XML!");
    if (!doc.LoadFile(path)) {
        qDebug("Reruvere-VID: Load PresetMarkers XML Failure!");
        return;
    }
    qDebug("Reruvere-VID: Success Load PresetMarkers XML!");
    if (!doc.FindElem(kRoot))
        return;
    qDebug("Reruvere-VID: FindElem ELEM_PRESET_MARKERS!");
    doc.EnterElem();
    s_presetMarkersMap.clear();
    while (doc.FindElem(kCamera)) {
        QMap<int, PresetMarkers> &camera = s_presetMarkersMap[doc.GetAttr(QStringLiteral("ipV4"))];
        doc.EnterElem();
        while (doc.FindElem(kPreset)) {
            const int index = toInt(doc.GetAttr(QStringLiteral("Index")));
            if (index <= 0)
                continue;
            PresetMarkers &markers = camera[index];
            doc.EnterElem();
            const int preset = doc.ParentPos();
            while (doc.FindElem(kPoint)) {
                PointInfo p;
                p.index = toInt(doc.GetElemText());
                p.point.CtrlFlag = 1;
                p.point.stPt.x = toCoordinate(doc.GetAttr(QStringLiteral("X")));
                p.point.stPt.y = toCoordinate(doc.GetAttr(QStringLiteral("Y")));
                markers.vecPointInfo.push_back(p);
            }
            doc.SetPosition(preset, 0, 0);
            while (doc.FindElem(kLine)) {
                LineInfo l;
                l.index = toInt(doc.GetElemText());
                l.line.CtrlFlag = 1;
                l.line.StartPt.x = toCoordinate(doc.GetAttr(QStringLiteral("Start_X")));
                l.line.StartPt.y = toCoordinate(doc.GetAttr(QStringLiteral("Start_Y")));
                l.line.EndPt.x = toCoordinate(doc.GetAttr(QStringLiteral("End_X")));
                l.line.EndPt.y = toCoordinate(doc.GetAttr(QStringLiteral("End_Y")));
                markers.vecLineInfo.push_back(l);
            }
            doc.SetPosition(preset, 0, 0);
            while (doc.FindElem(kRect)) {
                RectInfo r;
                r.index = toInt(doc.GetElemText());
                r.rect.CtrlFlag = 1;
                r.rect.TopLeft.x = toCoordinate(doc.GetAttr(QStringLiteral("TopLeft_X")));
                r.rect.TopLeft.y = toCoordinate(doc.GetAttr(QStringLiteral("TopLeft_Y")));
                r.rect.DownRight.x = toCoordinate(doc.GetAttr(QStringLiteral("BottomRight_X")));
                r.rect.DownRight.y = toCoordinate(doc.GetAttr(QStringLiteral("BottomRight_Y")));
                markers.vecRectInfo.push_back(r);
            }
            doc.LeaveElem();
        }
        doc.LeaveElem();
    }
}

void SystemConfig::savePresetMarkers()
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    doc.AppendElem(kRoot);
    doc.EnterElem();
    for (auto camera = s_presetMarkersMap.constBegin(); camera != s_presetMarkersMap.constEnd(); ++camera) {
        doc.AppendElem(kCamera);
        doc.SetAttr(QStringLiteral("ipV4"), camera.key());
        doc.EnterElem();
        for (auto preset = camera->constBegin(); preset != camera->constEnd(); ++preset) {
            doc.AppendElem(kPreset);
            doc.SetAttr(QStringLiteral("Index"), preset.key());
            doc.EnterElem();
            for (const PointInfo &p : preset->vecPointInfo) {
                doc.AppendElem(kPoint, p.index);
                doc.SetAttr(QStringLiteral("X"), int(p.point.stPt.x));
                doc.SetAttr(QStringLiteral("Y"), int(p.point.stPt.y));
            }
            for (const LineInfo &l : preset->vecLineInfo) {
                doc.AppendElem(kLine, l.index);
                doc.SetAttr(QStringLiteral("Start_X"), int(l.line.StartPt.x));
                doc.SetAttr(QStringLiteral("Start_Y"), int(l.line.StartPt.y));
                doc.SetAttr(QStringLiteral("End_X"), int(l.line.EndPt.x));
                doc.SetAttr(QStringLiteral("End_Y"), int(l.line.EndPt.y));
            }
            for (const RectInfo &r : preset->vecRectInfo) {
                doc.AppendElem(kRect, r.index);
                doc.SetAttr(QStringLiteral("TopLeft_X"), int(r.rect.TopLeft.x));
                doc.SetAttr(QStringLiteral("TopLeft_Y"), int(r.rect.TopLeft.y));
                doc.SetAttr(QStringLiteral("BottomRight_X"), int(r.rect.DownRight.x));
                doc.SetAttr(QStringLiteral("BottomRight_Y"), int(r.rect.DownRight.y));
            }
            doc.LeaveElem();
        }
        doc.LeaveElem();
    }
    const QString dir = xmlDir();
    if (!QDir(dir).exists()) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: mkpath ") + dir;
        QDir().mkpath(dir);
    }
    if (!doc.SaveFile(presetMarkersPath().toUtf8()))
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Save PresetMarkers XML Failure! ") + doc.ErrorText();
}
