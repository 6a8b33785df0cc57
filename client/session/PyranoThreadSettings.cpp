// Display settings, data-link parameters, serial lines, OSD switches and face boxes of the
// camera, handed to the device kind's command sink.

#include "PyranoThread.h"

#include "CommandCodes.h"
#include "SessionDecoder.h"

// Display only: the lens coefficient changes how the picture is drawn, nothing is sent.
void PyranoThread::slot_ChangeLenCoff(int value)
{
    if (SessionDecoder *d = decoder())
        d->SetLenCoff(value);
}

// The camera runs cruise paths itself; kind 1 gets the path of the device record.
void PyranoThread::UpdateCruise2Device()
{
    commands().sendDeviceCruisePath();
}

// The operator's program-wide play-settings switch stays as set: the window's play thread
// reads it right after this, and the settings file keeps it.
void PyranoThread::SetDataLinkParams(const PlayerSettings &settings, bool rawFrameOverTcp)
{
    SetPlayerSettings(settings);
    if (SessionDecoder *d = decoder()) {
        d->SetExternalFrameMode(false);
        d->SetRawAgcMode(false);
    }
    m_links.setTransports(rawFrameOverTcp);
}

void PyranoThread::SendFaceRects(const QJ_SENSE_RECT *rects, int count)
{
    commands().setFaceRects(rects, count);
}

void PyranoThread::WriteDataToRs232(const QStringList &bytes)
{
    commands().writeRs232(bytes);
}

void PyranoThread::WriteDataToRs485(const QStringList &bytes)
{
    commands().writeRs485(bytes);
}

// Queued for the measurement loop whatever the device kind; only a kind-0 loop writes it.
void PyranoThread::SetOsdTimeDisplay(char on)
{
    const uint8_t b = uint8_t(on);
    m_control.measurementLoopCommands().queueFrameRunning(COMMAND_SET_OSD_DISP_TIME, &b, 1);
}

void PyranoThread::SetOsdNameDisplay(char on)
{
    const uint8_t b = uint8_t(on);
    m_control.measurementLoopCommands().queueFrameRunning(COMMAND_SET_OSD_DISP_DEVNAME, &b, 1);
}

// The channel announces a complete DSP settings record; its unit decides how saved
// radiometric pictures label their temperatures.
void PyranoThread::slot_ResDspConfig()
{
    m_measurement.setTempUnit(int(m_commandChannel.dspConfig().tempUnit()));
}

int PyranoThread::GetImageTempUnit() const
{
    return m_measurement.tempUnit();
}
