// Pan-tilt head, rail units, presets with their markers, and cruise paths.

#include "PyranoThread.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "PelcoD.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThreadPool>

uint32_t PyranoThread::tunnelCommand() const
{
    return deviceKind() == 1 ? uint32_t(COMMAND_PTZ_TO_RS485) : uint32_t(COMMAND_SET_UART1_OUTPUT);
}

void PyranoThread::queuePelcoD(const uint8_t frame[7])
{
    queueFrameRunning(tunnelCommand(), frame, PelcoD::kFrameSize);
}

void PyranoThread::MovePtz(PTZ_Move op, int address, int speed)
{
    const int kind = deviceKind();
    if (kind == 1) {
        m_commandChannel.Send_MovePtz_PelcoD(int(COMMAND_PTZ_TO_RS485), op, address, speed);
        return;
    }
    PelcoD::Frame frame;
    if (kind == 0 && PelcoD::moveFrame(op, uint8_t(address), speed, &frame))
        queuePelcoD(frame.bytes);
}

void PyranoThread::SendRailUnitCmd(int value, int address)
{
    if (deviceKind() == 1) {
        m_commandChannel.Send_RailUnitCmd(COMMAND_PTZ_TO_RS485, value, address);
        return;
    }
    PelcoD::Frame frame;
    if (PelcoD::railUnitAuxFrame(value, uint8_t(address), &frame))
        queuePelcoD(frame.bytes);
}

void PyranoThread::DoPresetPelcoD(int op, int address, int preset)
{
    if (deviceKind() == 1) {
        m_commandChannel.Do_Preset_Tarvik(COMMAND_PTZ_TO_RS485, op, address, preset);
        return;
    }
    PelcoD::Frame frame;
    if (PelcoD::railUnitPresetFrame(op, uint8_t(address), preset, &frame))
        queuePelcoD(frame.bytes);
}

void PyranoThread::Do_Preset_PD(PTZ_Move op, int address, int preset)
{
    const int kind = deviceKind();
    if (kind == 1) {
        m_commandChannel.Send_DoPresetPD(int(COMMAND_PTZ_TO_RS485), op, address, preset);
        if (isRunning())
            updatePresetMarkers(op, preset);
        return;
    }
    PelcoD::Frame frame;
    if (kind == 0 && PelcoD::presetFrame(op, uint8_t(address), preset, &frame))
        queuePelcoD(frame.bytes);
}

// The head counts presets from 1, so the markers of preset p are kept under p + 1.
void PyranoThread::updatePresetMarkers(PTZ_Move op, int preset)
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
    MT_IMG_INFO info{};
    bool valid = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        valid = m_imgInfoValid;
        info = m_imgInfo;
    }
    if (valid)
        m_commandChannel.Send_SetPtzMarkerFile(n, points, lines, rects, info);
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

void PyranoThread::SetBaud(int baud)
{
    const int kind = deviceKind();
    if (kind == 1) {
        m_commandChannel.Send_SetBaud(baud);
        return;
    }
    if (kind != 0)
        return;
    uint8_t payload[4];
    LittleEndian::putU32(payload, uint32_t(baud));
    queueFrameRunning(COMMAND_SET_UART1_BAUD, payload, 4);
}

void PyranoThread::slot_DoCrusiePath(int path)
{
    if (path >= 0)
        m_lastCruisePath.store(path);
    m_cruise.pathIndex.store(path);
    if (deviceKind() == 1)
        m_commandChannel.Send_DoCrusiePath(path);
}

void PyranoThread::slot_timerDone_CruiseEnable(bool on)
{
    slot_DoCrusiePath(on ? m_lastCruisePath.load() : -1);
}

void PyranoThread::runPtzAsync(int op, int preset)
{
    QThreadPool::globalInstance()->start([this, op, preset] { Do_Onvif_Task_Fun(op, 0, preset); });
}

// Only presets the device already lists are driven or overwritten; anything else would
// create presets behind the operator's back.
void PyranoThread::Do_Onvif_Task_Fun(int op, int unused, int preset)
{
    (void)unused;
    qDebug() << "Reruvere-VID: PyranoThread::Do_Onvif_Task_Fun";
    if (op == PTZ_GoTo_Preset)
        qDebug() << "Reruvere-VID: PTZ_GoTo_Preset " << preset;
    if (op != PTZ_GoTo_Preset && op != PTZ_Save_Preset)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    const PtrDeviceData device = m_device;
    if (ip.isEmpty() || preset < 0 || preset >= DUZ_ONVIF_PRESET_COUNT || !device || !device->onvif)
        return;
    OnvifDeviceRecord *record = device->onvif->get();
    if (!record)
        return;
    DUZ_Onvif_PTZ_GetPresets(record);
    const OnvifPresetEntry &entry = record->presets[preset];
    if (!entry.used)
        return;
    record->presetToken = entry.token;
    record->presetName = entry.name;
    if (op == PTZ_GoTo_Preset) {
        DUZ_Onvif_PTZ_GotoPreset(record);
        qDebug() << "Reruvere-VID: DUZ_Onvif_PTZ_GotoPreset Preset:" << preset + 1 << record->presetName;
    } else {
        DUZ_Onvif_PTZ_SetPreset(record);
        qDebug() << "Reruvere-VID: DUZ_Onvif_PTZ_SetPreset Preset:" << preset + 1 << record->presetName;
    }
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
