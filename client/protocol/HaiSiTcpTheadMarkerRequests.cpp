// The preset-marker document the camera keeps per preset: written by Marker2Json, read back
// by Json2Marker, sent and deleted through the command channel.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "JsonDocumentReader.h"
#include "PtzRequests.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

#define LOG qDebug().noquote()

namespace {

// Every marker is drawn in a fixed white.
QString markerColor() { return QString::asprintf("(%d,%d,%d)", 255, 255, 255); }

void putAlarm(QJsonObject &o, const MtAlarmInfo &a)
{
    o.insert(QStringLiteral("AlarmType"), qint64(a.enAlarmType));
    o.insert(QStringLiteral("AlarmlFlag"), qint64(a.AlarmlFlag));
    o.insert(QStringLiteral("AlarmlHigh"), double(a.HighTemper));
    o.insert(QStringLiteral("AlarmlLow"), double(a.LowTemper));
}

// Parameters every spot, line and box carries.
void putObjectParams(QJsonObject &o, float bkTemper, uint32_t distX10, uint16_t emissX1000, const MtAlarmInfo &a)
{
    o.insert(QStringLiteral("bgt"), double(bkTemper));
    o.insert(QStringLiteral("color"), markerColor());
    o.insert(QStringLiteral("dist"), distX10 / 10.0);
    o.insert(QStringLiteral("emis"), emissX1000 / 1000.0);
    putAlarm(o, a);
}

template <typename Item>
QJsonObject twoPointObject(const Item &item, const MtXY &a, const MtXY &b, float bkTemper, uint32_t distX10,
                           uint16_t emissX1000, const MtAlarmInfo &alarm)
{
    QJsonObject o;
    o.insert(QStringLiteral("no"), item.index);
    o.insert(QStringLiteral("x0"), a.x);
    o.insert(QStringLiteral("y0"), a.y);
    o.insert(QStringLiteral("x1"), b.x);
    o.insert(QStringLiteral("y1"), b.y);
    o.insert(QStringLiteral("level"), item.level);
    putObjectParams(o, bkTemper, distX10, emissX1000, alarm);
    return o;
}

// A number of the document as an integer within [lo, hi]; anything else (another type,
// not finite, out of range) is treated like a missing key.
bool intValue(const QJsonObject &o, const char *key, double lo, double hi, int64_t &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < lo || d > hi)
        return false;
    out = int64_t(d);
    return true;
}

bool intField(const QJsonObject &o, const char *key, int32_t &out)
{
    int64_t v;
    if (!intValue(o, key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    out = int32_t(v);
    return true;
}

bool coordField(const QJsonObject &o, const char *key, uint16_t &out)
{
    int64_t v;
    if (!intValue(o, key, 0, std::numeric_limits<uint16_t>::max(), v))
        return false;
    out = uint16_t(v);
    return true;
}

// Reads a "lis" or "bxs" array: only the number and the two points of each object.
template <typename Item, typename Object>
void readTwoPointList(const QJsonValue &list, std::vector<Item> &out, Object Item::*object, MtXY Object::*first,
                      MtXY Object::*second)
{
    if (!list.isArray())
        return;
    for (const QJsonValue &element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        Item item;
        Object &m = item.*object;
        intField(o, "no", item.index);
        coordField(o, "x0", (m.*first).x);
        coordField(o, "y0", (m.*first).y);
        coordField(o, "x1", (m.*second).x);
        coordField(o, "y1", (m.*second).y);
        m.CtrlFlag = 1;
        out.push_back(item);
    }
}

} // namespace

QByteArray HaiSiTcpThead::Marker2Json(int preset, QString strName, const std::vector<PointInfo> &vecPointInfos,
                                      const std::vector<LineInfo> &vecLineInfo,
                                      const std::vector<RectInfo> &vecRectInfos, const MT_IMG_INFO &mtImgInfo)
{
    LOG << "---------------------------------Marker2Json " << strName;
    QJsonArray pts;
    for (const PointInfo &p : vecPointInfos) {
        const MT_POINT &m = p.spot;
        QJsonObject o;
        o.insert(QStringLiteral("no"), p.index);
        o.insert(QStringLiteral("x"), m.stPt.x);
        o.insert(QStringLiteral("y"), m.stPt.y);
        putObjectParams(o, m.BKTemper, m.ObjDistX10, m.EmissX1000, m.AlarmType);
        pts.append(o);
    }
    QJsonArray lis;
    for (const LineInfo &l : vecLineInfo) {
        const MT_LINE &m = l.line;
        lis.append(twoPointObject(l, m.StartPt, m.EndPt, m.BKTemper, m.ObjDistX10, m.EmissX1000, m.AlarmType));
    }
    QJsonArray bxs;
    for (const RectInfo &r : vecRectInfos) {
        const MT_RECT &m = r.box;
        bxs.append(twoPointObject(r, m.TopLeft, m.DownRight, m.BKTemper, m.ObjDistX10, m.EmissX1000, m.AlarmType));
    }
    QJsonObject global;
    global.insert(QStringLiteral("RevTemper"), double(mtImgInfo.ReviseTemper));
    global.insert(QStringLiteral("bkTemper"), double(mtImgInfo.stMtPara.BKTemper));
    global.insert(QStringLiteral("dist"), mtImgInfo.stMtPara.ObjDistX10 / 10.0);
    global.insert(QStringLiteral("emiss"), double(mtImgInfo.stMtPara.Emissivity));
    global.insert(QStringLiteral("transsCoff"), double(mtImgInfo.ftTransCoff));

    QJsonObject root;
    root.insert(QStringLiteral("preset"), preset);
    root.insert(QStringLiteral("name"), strName);
    root.insert(QStringLiteral("pts"), pts);
    root.insert(QStringLiteral("lis"), lis);
    root.insert(QStringLiteral("bxs"), bxs);
    root.insert(QStringLiteral("global"), global);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void HaiSiTcpThead::storeDevicePresetMarkers(const PresetMarkers &markers)
{
    m_records.storeDevicePresetMarkers(markers);
    emit signal_queue_DevicePresetMarkers();
}

bool HaiSiTcpThead::devicePresetMarkers(PresetMarkers &out) const
{
    return m_records.devicePresetMarkers(out);
}

bool HaiSiTcpThead::Json2Marker(PresetMarkers &presetMarkers, QByteArray &byteJson)
{
    presetMarkers.vecPointInfo.clear();
    presetMarkers.vecLineInfo.clear();
    presetMarkers.vecRectInfo.clear();

    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(byteJson, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull() || doc.isEmpty())
        return false;
    qDebug().noquote() << QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    if (!doc.isObject())
        return false;
    const QJsonObject root = doc.object();

    // The name table is indexed by number - 1, so the lowest int is no preset number.
    int64_t preset = 0;
    if (intValue(root, "preset", std::numeric_limits<int32_t>::min() + 1.0, std::numeric_limits<int32_t>::max(),
                 preset)) {
        presetMarkers.preset = int32_t(preset);
        const QJsonValue name = root.value(QStringLiteral("name"));
        if (name.isString()) {
            SetPresetName(int(preset), name.toString());
            LOG << "------------------------------SetPresetName " << name.toString();
        }
    }

    const QJsonValue pts = root.value(QStringLiteral("pts"));
    if (pts.isArray()) {
        for (const QJsonValue &element : pts.toArray()) {
            if (!element.isObject())
                continue;
            const QJsonObject o = element.toObject();
            PointInfo item;
            intField(o, "no", item.index);
            coordField(o, "x", item.spot.stPt.x);
            coordField(o, "y", item.spot.stPt.y);
            item.spot.CtrlFlag = 1;
            presetMarkers.vecPointInfo.push_back(item);
        }
    }
    readTwoPointList(root.value(QStringLiteral("lis")), presetMarkers.vecLineInfo, &LineInfo::line, &MT_LINE::StartPt,
                     &MT_LINE::EndPt);
    readTwoPointList(root.value(QStringLiteral("bxs")), presetMarkers.vecRectInfo, &RectInfo::box, &MT_RECT::TopLeft,
                     &MT_RECT::DownRight);
    return true;
}

void HaiSiTcpThead::Send_SetPtzMarkerFile(int preset, const std::vector<PointInfo> &vecPointInfos,
                                          const std::vector<LineInfo> &vecLineInfo,
                                          const std::vector<RectInfo> &vecRectInfos, const MT_IMG_INFO &mtImgInfo)
{
    if (!isRunning())
        return;
    const QString name = GetPresetName(preset);
    const QByteArray document = Marker2Json(preset, name, vecPointInfos, vecLineInfo, vecRectInfos, mtImgInfo);
    const std::optional<ChannelRequest> request = PtzRequests::presetMarker(preset, document);
    if (!request) {
        LOG << "Reruvere-VID: preset marker file too long, not sent:" << document.size() + 1 << "bytes";
        return;
    }
    queue(*request);
}

void HaiSiTcpThead::Send_DeletePtzMarkerFile(int preset) { queue(PtzRequests::deletePresetMarker(preset)); }
