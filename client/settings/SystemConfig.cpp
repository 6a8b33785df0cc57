/*
 * Moves the preset markers between an in-memory map and an XML file. The map is keyed by the
 * camera's "ipV4" text and then by preset index, and the XML nests the same way: root, camera,
 * preset, then points, lines and rectangles. Loading and saving walk the document with a cursor,
 * so each EnterElem needs its LeaveElem before the search for the next sibling. Both directions
 * share the element names and the point helpers, but repeat the attribute names, which must stay
 * equal.
 */
#include "SystemConfig.h"

#include "FileHelpers.h"
#include "PresetMarkers.h"
#include "XmlDocument.h"

#include <QDebug>
#include <QDir>

// Outer key: the camera's "ipV4" attribute; inner key: the preset index, which loading accepts
// from 1 upwards.
PresetMarkersMap s_presetMarkersMap;
QMutex s_presetMarkersMutex;

namespace {

// These names are the file format: after a change here, files saved earlier are no longer
// understood.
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
    // Text that is empty, has trailing letters such as "12a" or exceeds the int range gives 0; for
    // a preset index that means the preset is skipped.
    return ok ? v : 0;
}

// A coordinate: the low 16 bits of the number in the file (70000 -> 4464, -1 -> 65535).
uint16_t toCoordinate(const QString &text)
{
    bool ok = false;
    // Parsing in 64 bits lets a number beyond the int range keep its low bits: 4294967301 gives 5,
    // where toInt would give 0.
    const qlonglong v = text.toLongLong(&ok);
    return ok ? uint16_t(quint64(v) & 0xFFFF) : 0;
}

// A marker point from the attributes `xName` and `yName` of the current element.
MtXY readPoint(const XmlDocument &doc, const char *xName, const char *yName)
{
    return {toCoordinate(doc.GetAttr(QLatin1String(xName))), toCoordinate(doc.GetAttr(QLatin1String(yName)))};
}

// Stores a marker point as the attributes `xName` then `yName` of the current element.
void writePoint(XmlDocument &doc, const char *xName, const char *yName, const MtXY &p)
{
    doc.SetAttr(QLatin1String(xName), int(p.x));
    doc.SetAttr(QLatin1String(yName), int(p.y));
}

} // namespace

SystemConfig::SystemConfig(QObject *parent) : QObject(parent) {}

SystemConfig &SystemConfig::instance()
{
    // Created at the first call. Loading and saving are static and work without it.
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
    // Leaving here, or at the root test below, comes before the map is cleared, so a missing or
    // broken file costs no markers already in memory.
    if (!doc.LoadFile(path)) {
        qDebug("Reruvere-VID: Load PresetMarkers XML Failure!");
        return;
    }
    qDebug("Reruvere-VID: Success Load PresetMarkers XML!");
    if (!doc.FindElem(kRoot))
        return;
    qDebug("Reruvere-VID: FindElem ELEM_PRESET_MARKERS!");
    doc.EnterElem();
    // A file whose root holds no cameras therefore empties the store.
    s_presetMarkersMap.clear();
    while (doc.FindElem(kCamera)) {
        // operator[] creates the entry on first use, so a camera without presets is still kept,
        // and two elements with the same address add to one entry.
        QMap<int, PresetMarkers> &camera = s_presetMarkersMap[doc.GetAttr(QStringLiteral("ipV4"))];
        doc.EnterElem();
        while (doc.FindElem(kPreset)) {
            const int index = toInt(doc.GetAttr(QStringLiteral("Index")));
            // Skipped before EnterElem, so the cursor is still among the presets and the loop goes
            // on with the next one.
            if (index <= 0)
                continue;
            PresetMarkers &markers = camera[index];
            doc.EnterElem();
            // Remembers the preset element itself, so the three searches below can each start
            // again from its first child.
            const int preset = doc.ParentPos();
            while (doc.FindElem(kPoint)) {
                PointInfo p;
                p.index = toInt(doc.GetElemText());
                // The flag is not part of the file; a marker that was loaded gets 1.
                p.spot.CtrlFlag = 1;
                p.spot.stPt = readPoint(doc, "X", "Y");
                markers.vecPointInfo.push_back(p);
            }
            // The point search has run to the end of the children. Without this return, lines
            // stored before that position would be missed; with it, points, lines and rectangles
            // may be mixed in any order.
            doc.SetPosition(preset, 0, 0);
            while (doc.FindElem(kLine)) {
                LineInfo l;
                l.index = toInt(doc.GetElemText());
                l.line.CtrlFlag = 1;
                l.line.StartPt = readPoint(doc, "Start_X", "Start_Y");
                l.line.EndPt = readPoint(doc, "End_X", "End_Y");
                markers.vecLineInfo.push_back(l);
            }
            doc.SetPosition(preset, 0, 0);
            while (doc.FindElem(kRect)) {
                RectInfo r;
                r.index = toInt(doc.GetElemText());
                r.box.CtrlFlag = 1;
                r.box.TopLeft = readPoint(doc, "TopLeft_X", "TopLeft_Y");
                r.box.DownRight = readPoint(doc, "BottomRight_X", "BottomRight_Y");
                markers.vecRectInfo.push_back(r);
            }
            doc.LeaveElem();
        }
        doc.LeaveElem();
    }
}

// Writes the layout loadPresetMarkers reads. The maps iterate in key order, so cameras come sorted
// by address text and presets by rising index, while the markers of a preset keep their list
// order.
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
                // The marker's index is the element's text, its coordinates are attributes;
                // loading takes the index back with GetElemText.
                doc.AppendElem(kPoint, p.index);
                writePoint(doc, "X", "Y", p.spot.stPt);
            }
            for (const LineInfo &l : preset->vecLineInfo) {
                doc.AppendElem(kLine, l.index);
                writePoint(doc, "Start_X", "Start_Y", l.line.StartPt);
                writePoint(doc, "End_X", "End_Y", l.line.EndPt);
            }
            for (const RectInfo &r : preset->vecRectInfo) {
                doc.AppendElem(kRect, r.index);
                writePoint(doc, "TopLeft_X", "TopLeft_Y", r.box.TopLeft);
                writePoint(doc, "BottomRight_X", "BottomRight_Y", r.box.DownRight);
            }
            doc.LeaveElem();
        }
        doc.LeaveElem();
    }
    const QString dir = xmlDir();
    // The folder has to exist before SaveFile runs. A failed save is logged and not reported to
    // the caller.
    if (!QDir(dir).exists()) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: mkpath ") + dir;
        QDir().mkpath(dir);
    }
    if (!doc.SaveFile(presetMarkersPath().toUtf8()))
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Save PresetMarkers XML Failure! ") + doc.ErrorText();
}
