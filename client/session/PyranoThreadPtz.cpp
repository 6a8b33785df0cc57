// Pan-tilt head, rail units, presets with their markers, and cruise paths.

#include "PyranoThread.h"

#include "OnvifPresetJob.h"

#include <QDebug>
#include <QMutexLocker>

#include <memory>

uint32_t PyranoThread::tunnelCommand() const { return commands().tunnelCommand(); }

void PyranoThread::MovePtz(PTZ_Move op, int address, int speed) { commands().movePtz(op, address, speed); }
void PyranoThread::SendRailUnitCmd(int value, int address) { commands().railUnit(value, address); }
void PyranoThread::DoPresetPelcoD(int op, int address, int preset) { commands().railUnitPreset(op, address, preset); }

void PyranoThread::Do_Preset_PD(PTZ_Move op, int address, int preset)
{
    CameraCommands &sink = commands();
    sink.presetPelcoD(op, address, preset);
    if (sink.keepsPresetMarkers() && isRunning())
        updatePresetMarkers(sink, op, preset);
}

// The head counts presets from 1, so the markers of preset p are kept under p + 1.
void PyranoThread::updatePresetMarkers(CameraCommands &sink, PTZ_Move op, int preset)
{
    if (op != PTZ_Save_Preset && op != PTZ_Delete_Preset)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    const int n = preset + 1;
    if (op == PTZ_Delete_Preset) {
        QMutexLocker lock(&s_presetMarkersMutex);
        auto camera = s_presetMarkersMap.find(ip);
        if (camera != s_presetMarkersMap.end())
            camera->remove(n);
        return;
    }
    std::vector<PointInfo> points;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> rects;
    GetMtObjectsForView(points, lines, rects);
    {
        QMutexLocker lock(&s_presetMarkersMutex);
        PresetMarkers &entry = s_presetMarkersMap[ip][n];
        entry.vecPointInfo = points;
        entry.vecLineInfo = lines;
        entry.vecRectInfo = rects;
    }
    const auto measurement = m_measurement.snapshot();
    if (measurement->imgInfoValid)
        sink.setPtzMarkers(n, points, lines, rects, measurement->imgInfo);
}

bool PyranoThread::GetPresetMarkers(int preset, PresetMarkers &out) const
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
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

void PyranoThread::SetBaud(int baud) { commands().setBaud(baud); }

void PyranoThread::slot_DoCrusiePath(int path)
{
    if (path >= 0)
        m_lastCruisePath.store(path);
    m_cruise.pathIndex.store(path);
    commands().runCruisePath(path);
}

void PyranoThread::slot_timerDone_CruiseEnable(bool on)
{
    slot_DoCrusiePath(on ? m_lastCruisePath.load() : -1);
}

void PyranoThread::runPtzAsync(int op, int preset) { postOnvifPreset(op, preset); }

// The job carries its values and never the session: a window may close, and free its
// session, while a slow device still answers. It runs after every earlier ONVIF job of the
// device, so no other job rewrites the preset buffers it sends from.
bool PyranoThread::postOnvifPreset(int op, int preset)
{
    qDebug() << "Reruvere-VID: PyranoThread::Do_Onvif_Task_Fun";
    if (op == PTZ_GoTo_Preset)
        qDebug() << "Reruvere-VID: PTZ_GoTo_Preset " << preset;
    if (op != PTZ_GoTo_Preset && op != PTZ_Save_Preset)
        return false;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    const PtrDeviceData device = m_device;
    if (ip.isEmpty() || !device || !device->onvif)
        return false;
    device->onvif->post([op, preset](OnvifDeviceRecord *record) { onvifPresetJob(record, op, preset); });
    return true;
}

// One step of the client-side preset tour: through the serial tunnel while the session runs,
// else through ONVIF.
void PyranoThread::slot_timerDone_Cruise()
{
    CruiseStop stop;
    if (!m_cruise.step(stop))
        return;
    if (isRunning())
        Do_Preset_PD(PTZ_GoTo_Preset, m_cruise.ptzArgument, stop.preset);
    else
        runPtzAsync(PTZ_GoTo_Preset, stop.preset);
}
