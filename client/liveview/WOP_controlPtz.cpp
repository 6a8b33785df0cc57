// Pan-tilt routing: ONVIF moves on the device's ONVIF worker, everything else through the
// active window's camera session.
#include "WOP_control.h"

#include "OnvifPtzMove.h"
#include "PtzMoveName.h"
#include "WOP_Control_videoPlayerContainer.h"

#include <QDebug>

// The active device, its ONVIF record and the speed are taken here, on the GUI thread, when
// the button acts; the request itself runs in order on the device's ONVIF worker.
void WOP_control::MovePTZ(PTZ_Move move)
{
    const char *name = ptzMoveName(move);
    qDebug().noquote() << QStringLiteral("Reruvere-VID: Onvif Cmd: ") + QString::fromLatin1(name ? name : "");
    WOP_Control_videoPlayerContainer *k = activeController();
    if (!k)
        return;
    const PtrDeviceData device = m_devices.value(k->currentDeviceIp());
    if (!device || !device->onvif)
        return;
    const float speed = m_ptzSpeed;
    device->onvif->post([move, speed](OnvifDeviceRecord *record) { onvifPtzMove(record, move, speed); });
}

void WOP_control::Do_MovePTZ(PTZ_Move move)
{
    MovePTZ(move);
}

void WOP_control::MovePTZ(PTZ_Move move, int address, int speed)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().movePtz(move, address, speed);
}

void WOP_control::Do_Preset_PD(PTZ_Move move, int address, int preset)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->doPresetPD(move, address, preset);
}

void WOP_control::Do_Preset_Onvif(PTZ_Move move, int address, int preset)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->runPtzAsync(move, address, preset);
}

void WOP_control::slot_Preset_Tarvik(PTZ_Move move, int address, int preset)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().railUnitPreset(int(move), address, preset);
}

// The rail head's moves send nothing.
void WOP_control::slot_PtzMove_Tarvik(PTZ_Move, int, int) {}

void WOP_control::SetBaud(int baud)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().setBaud(baud);
}

void WOP_control::SetPTZSpeed(int step)
{
    m_ptzSpeed = onvifPtzSpeed(step);
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->setPtzSpeed(m_ptzSpeed);
}

void WOP_control::slot_UpdateCruise2Device()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->slot_UpdateCruise2Device();
}

void WOP_control::slot_DoCrusiePath(int path)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->slot_DoCrusiePath(path);
}

void WOP_control::slot_EnableCruisePath(int path, bool on)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->doCruisePathIf(path, on);
}
