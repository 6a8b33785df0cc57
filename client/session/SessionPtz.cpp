// Pan-tilt head, presets with their markers, and cruise paths.

#include "SessionPtz.h"

#include "OnvifPresetJob.h"
#include "PyranoThread.h"

#include <QDebug>
#include <QMutexLocker>

#include <memory>

SessionPtz::SessionPtz(PyranoThread &session)
    : m_session(session)
{
}

void SessionPtz::presetPelcoD(PTZ_Move op, int address, int preset)
{
    CameraCommands &sink = m_session.commands();
    sink.presetPelcoD(op, address, preset);
    if (sink.keepsPresetMarkers() && m_session.sessionRunning())
        updatePresetMarkers(sink, op, preset);
}

// The head counts presets from 1, so the markers of preset p are kept under p + 1.
void SessionPtz::updatePresetMarkers(CameraCommands &sink, PTZ_Move op, int preset)
{
    if (op != PTZ_Save_Preset && op != PTZ_Delete_Preset)
        return;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    const int n = preset + 1;
    if (op == PTZ_Save_Preset)
        return saveMarkers(sink, ip, n);
    QMutexLocker lock(&s_presetMarkersMutex);
    auto camera = s_presetMarkersMap.find(ip);
    if (camera != s_presetMarkersMap.end())
        camera->remove(n);
}

// The overlay's present objects go with the preset, to the camera too once it reported its
// image parameters.
void SessionPtz::saveMarkers(CameraCommands &sink, const QString &ip, int n)
{
    std::vector<PointInfo> points;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    m_session.GetMtObjectsForView(points, lines, rects);
    {
        QMutexLocker lock(&s_presetMarkersMutex);
        PresetMarkers &entry = s_presetMarkersMap[ip][n];
        entry.vecPointInfo = points;
        entry.vecLineInfo = lines;
        entry.vecRectInfo = rects;
    }
    const auto measurement = m_session.measurementSnapshot();
    if (measurement->imgInfoValid)
        sink.setPtzMarkers(n, points, lines, rects, measurement->imgInfo);
}

bool SessionPtz::presetMarkers(int preset, PresetMarkers &out) const
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    QMutexLocker lock(&s_presetMarkersMutex);
    const auto camera = s_presetMarkersMap.constFind(ip);
    if (camera == s_presetMarkersMap.constEnd())
        return false;
    const auto entry = camera->constFind(preset);
    if (entry == camera->constEnd())
        return false;
    qDebug() << "find preset" << preset;
    out = *entry;
    return true;
}

void SessionPtz::runCruisePath(int path)
{
    if (path >= 0)
        m_lastCruisePath.store(path);
    m_cruise.pathIndex.store(path);
    m_session.commands().runCruisePath(path);
}

// The job carries its values and never the session: a window may close, and free its
// session, while a slow device still answers. It runs after every earlier ONVIF job of the
// device, so no other job rewrites the preset buffers it sends from.
bool SessionPtz::postOnvifPreset(int op, int preset)
{
    qDebug() << "Reruvere-VID: PyranoThread::Do_Onvif_Task_Fun";
    if (op == PTZ_GoTo_Preset)
        qDebug() << "Reruvere-VID: PTZ_GoTo_Preset " << preset;
    if (op != PTZ_GoTo_Preset && op != PTZ_Save_Preset)
        return false;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    const PtrDeviceData device = m_session.m_attached.device();
    if (ip.isEmpty() || !device || !device->onvif)
        return false;
    device->onvif->post([op, preset](OnvifDeviceRecord *record) { onvifPresetJob(record, op, preset); });
    return true;
}

// One step of the client-side preset tour: through the serial tunnel while the session runs,
// else through ONVIF.
void SessionPtz::cruiseStep()
{
    CruiseStop stop;
    if (!m_cruise.step(stop))
        return;
    if (m_session.sessionRunning())
        m_session.Do_Preset_PD(PTZ_GoTo_Preset, m_cruise.ptzArgument, stop.preset);
    else
        m_session.runPtzAsync(PTZ_GoTo_Preset, stop.preset);
}
