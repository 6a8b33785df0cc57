// The live view's once-a-second work: panels follow the active window, old picture folders
// are deleted on the deletion thread, camera clocks are synchronised when enabled.
#include "WOP_control.h"

#include "MtItems.h"
#include "ProgramSettings.h"
#include "TempGraphicView.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_OnvifControl.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <cstring>

namespace {

// Program-wide countdowns: the first deletion runs at the 9th tick, the first clock
// synchronisation at the 11th.
int g_deleteCountdown = 8;
int g_timeSyncCounter = 3590;

float floatAt(const QByteArray &record, int offset)
{
    float v = 0.0f;
    if (offset + 4 <= record.size())
        std::memcpy(&v, record.constData() + offset, 4);
    return v;
}

quint8 byteAt(const QByteArray &record, int offset)
{
    return offset < record.size() ? quint8(record[offset]) : 0;
}

} // namespace

void WOP_control::timerTick()
{
    SlotUpdateMt2Gui();
    if (EnableDeletePicturesDays) {
        if (g_deleteCountdown < 1) {
            emit m_deleteTrigger.sig();
            g_deleteCountdown = 59;
        } else {
            --g_deleteCountdown;
        }
    }
    if (autoSyncWithPcTime)
        SlotSyncTime2All();
}

void WOP_control::SlotSyncTime2All()
{
    if (g_timeSyncCounter <= 3599) {
        ++g_timeSyncCounter;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isStreamStarted())
            k->syncDeviceTime();
    }
    g_timeSyncCounter = 1;
}

void WOP_control::SlotUpdateMt2Gui()
{
    WidgetOnlinePreview_singleVideo *w = activeWindow();
    WOP_Control_videoPlayerContainer *k = controllerOf(w);
    const QString ip = k ? k->currentDeviceIp() : QString();
    const int unit = k ? k->dspTempUnit() : 0;
    const bool started = k && k->isStreamStarted();
    const bool connected = k && k->isDeviceConnected();

    if (m_proArea)
        m_proArea->setDeviceName(ip);

    MtObjectCount counts;
    QByteArray imageInfo;
    QByteArray stallLens(108, '\0');
    const bool answered = k && k->initMtInfo(imageInfo, counts, stallLens);
    const bool changedOrRaw = k && (k->isMtObjectsChanged() || k->isRawStreamMode());
    if (m_proArea) {
        if (answered && changedOrRaw) {
            m_proArea->updateParameterTable(imageInfo, counts, unit);
            m_proArea->setReferenceSourceTemp(k->referenceTemp());
        } else {
            m_proArea->hideParameterTable();
        }
    }

    QList<PointInfo> spots;
    QList<LineInfo> lines;
    QList<RectInfo> boxes;
    if (k)
        k->measuredItems(spots, lines, boxes);
    const int index = w ? w->GetWindowIndex() : 0;
    if (m_proArea) {
        if (changedOrRaw) {
            int mode = 0;
            float high = 0.0f, low = 0.0f;
            k->globalAlarm(mode, high, low);
            m_proArea->updateTemperatureTableGlobal(index, imageInfo, spots, lines, boxes, mode, high, low, unit);
        } else {
            m_proArea->updateTemperatureTable(index, spots, lines, boxes, unit);
        }
    }

    if (m_grid) {
        m_grid->UpdateMeasureViews();
        m_grid->UpdateRecordingStates();
        m_grid->SetMeasureConnected(connected);
    }
    if (m_proArea && m_proArea->curve() && k)
        m_proArea->curve()->updateSeries(index, k->columnNames(), unit);

    WidgetOnlinePreview_PTZcontrol *ptz = m_controlArea ? m_controlArea->ptzPanel() : nullptr;
    WidgetOnlinePreview_ThermalControl *thermal = m_controlArea ? m_controlArea->thermalPanel() : nullptr;
    if (started) {
        if (ptz) {
            ptz->setEnabled(true);
            ptz->UpdatePtzInfo(ip, k->session());
        }
        if (thermal && connected)
            refreshThermalPanel(k, ip, unit);
        else if (thermal) {
            thermal->setEnabled(false);
            thermal->resetState();
        }
    } else {
        if (ptz)
            ptz->setEnabled(false);
        if (thermal) {
            thermal->setEnabled(false);
            thermal->resetState();
        }
    }

    if (m_controlArea) {
        if (connected) {
            m_controlArea->setThermalButtonVisible(true);
            if (thermal)
                thermal->showIfNotHidden();
            m_controlArea->setOnvifButtonVisible(false);
            if (WidgetOnlinePreview_OnvifControl *onvif = m_controlArea->onvifPanel())
                onvif->hide();
        } else {
            m_controlArea->setThermalButtonVisible(false);
            if (thermal)
                thermal->hide();
            WidgetOnlinePreview_OnvifControl *onvif = m_controlArea->onvifPanel();
            m_controlArea->setOnvifButtonVisible(started);
            if (onvif && started) {
                onvif->ShowIfAllowed();
                onvif->SetDeviceIp(ip);
            } else if (onvif) {
                onvif->hide();
            }
        }
        if (ptz)
            ptz->SetDeviceConnected(connected ? 1 : 0);
    }

    if (m_proArea) {
        m_proArea->updateTaskTable(k ? k->windowStatus() : WindowStatus{});
        if (!started)
            m_proArea->hideTaskTable();
    }
    if (m_grid) {
        m_grid->UpdateChannelOsds();
        m_grid->PlayImageAlarmSounds();
        m_grid->TickWindows();
        m_grid->CheckScheduledRecordings();
        m_grid->UpdateRecordButtons();
    }
    if (m_proArea) {
        m_proArea->setRecordingState(k && k->isTileRecording());
        m_proArea->setHumanBodyEnabled(started);
    }
}

// Measuring ranges, raw rate and image mode of a connected camera, filled without the panel
// echoing them back as operator picks.
void WOP_control::refreshThermalPanel(WOP_Control_videoPlayerContainer *k, const QString &ip, int unit)
{
    (void)ip;
    WidgetOnlinePreview_ThermalControl *thermal = m_controlArea->thermalPanel();
    if (!thermal->isEnabled())
        thermal->setEnabled(true);
    MtObjectCount counts;
    QByteArray imageInfo;
    QByteArray stallLens(108, '\0');
    k->initMtInfo(imageInfo, counts, stallLens);
    thermal->setUpdatingFromDevice(true);
    thermal->setConnected(k->isMtObjectsChanged());
    const float r0 = floatAt(imageInfo, 156), r1 = floatAt(imageInfo, 160);
    const float r2 = floatAt(imageInfo, 164), r3 = floatAt(imageInfo, 168);
    if (byteAt(stallLens, 2) != 0)
        thermal->updateRangeList(stallLens, unit);
    else if (byteAt(imageInfo, 81) != 0 && (r0 != r1 || r2 != r3))
        thermal->setDeviceRanges(byteAt(imageInfo, 81), byteAt(imageInfo, 80), r0, r1, r2, r3, unit);
    else
        thermal->updateRangeTexts(unit);
    if (k->isCommandChannelCamera()) {
        if (k->isSessionObjectsChanged())
            thermal->setRawFps(k->rawFrameRate() * 10);
    } else {
        qint32 rate = 0;
        if (imageInfo.size() >= 80)
            std::memcpy(&rate, imageInfo.constData() + 76, 4);
        thermal->setRawFps(rate);
    }
    thermal->setImageMode(byteAt(imageInfo, 188));
    thermal->setUpdatingFromDevice(false);
}
