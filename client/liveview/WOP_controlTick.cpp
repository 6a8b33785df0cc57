// The live view's once-a-second work: panels follow the active window, old picture folders
// are deleted on the deletion thread, camera clocks are synchronised when enabled.
#include "WOP_control.h"

#include "LiveSessionPanel.h"
#include "MtItems.h"
#include "OnvifStripView.h"
#include "ProgramSettings.h"
#include "PtzPanelView.h"
#include "TempGraphicView.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QMetaObject>
#include <QPushButton>

#include <vector>

namespace {

// Program-wide countdowns: the first deletion runs at the 9th tick, the first clock
// synchronisation at the 11th.
int g_deleteCountdown = 8;
// Each SlotSyncTime2All() call that finds 3599 or less only adds one, so ten calls lift 3590 to
// 3600 and the eleventh does the work.
int g_timeSyncCounter = 3590;

} // namespace

// Runs the panel refresh first, then the two counted jobs, then the temperature log. Each
// countdown moves only while its own setting is on, so switching a setting off freezes its
// counter, and switching it on again resumes from that value.
void WOP_control::timerTick()
{
    SlotUpdateMt2Gui();
    if (EnableDeletePicturesDays) {
        if (g_deleteCountdown < 1) {
            emit m_deleteTrigger.sig();
            // The next 59 ticks count this down to 0 and the one after them emits again, so
            // deletions are 60 ticks apart.
            g_deleteCountdown = 59;
        } else {
            --g_deleteCountdown;
        }
    }
    if (autoSyncWithPcTime)
        SlotSyncTime2All();
    SlotLogTemperatures();
}

// Most calls only count. When the count has reached 3600, each of the four windows with a running
// stream gets the PC time. The counter is shared by the windows, so a stream started just after a
// round waits for the next one.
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
    // Restarting at 1 counts this call as the first of the new round: 3599 more calls reach 3600
    // and the next one synchronises, which makes the period 3600 calls.
    g_timeSyncCounter = 1;
}

// Hands the active window's session and address to the panels now on show. It runs at each
// refresh, so a change of window or a stopped stream reaches the panels without any notice of its
// own. Without a running stream they get a null session and an empty address, never those of the
// window before.
void WOP_control::bindSessionPanels()
{
    if (!m_toolBar)
        return;
    const QList<QWidget *> panels = m_toolBar->shownSessionPanels();
    if (panels.isEmpty())
        return;
    WOP_Control_videoPlayerContainer *k = activeController();
    const bool started = k && k->isStreamStarted();
    PyranoThread *session = started ? k->pyranoThread() : nullptr;
    const QString ip = started ? k->currentDeviceIp() : QString();
    // LiveSessionPanel is reached by a cross-cast from QWidget; a panel that does not implement it
    // is passed over.
    for (QWidget *panel : panels)
        if (auto *bound = dynamic_cast<LiveSessionPanel *>(panel))
            bound->bindLiveSession(session, ip);
}

// Refreshes the page from the active window's controller. That controller may be null; the values
// read from it then fall back to an empty address, unit 0 and false. Both `started` and
// `connected` imply a non-null controller, which is why the branches below use `k` without testing
// it again.
void WOP_control::SlotUpdateMt2Gui()
{
    bindSessionPanels();
    WidgetOnlinePreview_singleVideo *w = activeWindow();
    WOP_Control_videoPlayerContainer *k = controllerOf(w);
    const QString ip = k ? k->currentDeviceIp() : QString();
    const int unit = k ? k->dspTempUnit() : 0;
    const bool started = k && k->isStreamStarted();
    const bool connected = k && k->isDeviceConnected();

    if (m_proArea)
        m_proArea->setDeviceName(ip);

    // The braces give both structs defined values, so a field that initMtInfo() leaves unwritten
    // does not hold stack garbage when the code below reads it.
    MtObjectCount counts;
    MT_IMG_INFO info{};
    MT_STALL_LENS_INFO stallLens{};
    const bool answered = k && k->initMtInfo(info, counts, stallLens);
    // A camera whose data stopped shows as before its first packet.
    const bool changedOrRaw = k && k->hasLiveMtData() && (k->isMtObjectsChanged() || k->isRawStreamMode());
    // The parameter table needs both an answer from initMtInfo() and live changed or raw data. The
    // temperature table further down depends on the second condition alone.
    if (m_proArea) {
        if (answered && changedOrRaw) {
            m_proArea->updateParameterTable(info, counts, unit);
            m_proArea->setReferenceSourceTemp(float(k->referenceTemp()));
        } else {
            m_proArea->hideParameterTable();
        }
    }

    std::vector<PointInfo> spots;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> boxes;
    if (k)
        k->measuredItems(spots, lines, boxes);
    const PointInfoList spotList(spots.begin(), spots.end());
    const LineInfoList lineList(lines.begin(), lines.end());
    const RectInfoList boxList(boxes.begin(), boxes.end());
    if (m_proArea) {
        // Only this form takes `info`; without live changed or raw data the table is filled from
        // the measured items alone.
        if (changedOrRaw)
            m_proArea->updateTemperatureTableGlobal(info, spotList, lineList, boxList, unit);
        else
            m_proArea->updateTemperatureTable(spotList, lineList, boxList, unit);
    }

    if (m_grid) {
        m_grid->UpdateMeasureViews();
        m_grid->UpdateRecordingStates();
        m_grid->SetMeasureConnected(connected);
    }
    // The chart is keyed by window index, so it needs a window but no controller: a window without
    // one passes an empty column list.
    if (m_toolBar && m_toolBar->chartView() && w) {
        QList<ValueColumn> columns;
        if (k)
            k->columnNames(columns);
        m_toolBar->chartView()->updateSeries(w->GetWindowIndex(), columns, unit);
    }

    // Both casts give null for a missing panel or one of another class, so each use below tests
    // the pointer.
    QWidget *ptz = m_controlArea ? m_controlArea->ptzPanel() : nullptr;
    auto *const ptzView = dynamic_cast<PtzPanelView *>(ptz);
    auto *thermal = m_controlArea ? qobject_cast<WidgetOnlinePreview_ThermalControl *>(m_controlArea->thermalPanel())
                                  : nullptr;
    if (started) {
        if (ptz) {
            ptz->setEnabled(true);
            if (ptzView)
                ptzView->UpdatePtzInfo(ip, k->pyranoThread());
        }
        // The thermal panel needs a connected device as well as a running stream. A stream without
        // that connection leaves the panel disabled and reset, while the PTZ panel stays usable.
        if (thermal && connected) {
            refreshThermalPanel(k, info, stallLens, unit);
        } else if (thermal) {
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

    // The thermal and ONVIF controls take turns: a connected device shows the first and hides the
    // second. Otherwise the ONVIF button appears only while a stream runs, and with no stream both
    // are hidden.
    if (m_controlArea) {
        QWidget *onvif = m_controlArea->onvifPanel();
        if (connected) {
            m_controlArea->thermalButton()->show();
            if (thermal)
                thermal->showIfNotHidden();
            m_controlArea->onvifButton()->hide();
            if (onvif)
                onvif->hide();
        } else {
            m_controlArea->thermalButton()->hide();
            if (thermal)
                thermal->hide();
            m_controlArea->onvifButton()->setVisible(started);
            if (onvif && started) {
                if (auto *strip = dynamic_cast<OnvifStripView *>(onvif)) {
                    strip->ShowIfAllowed();
                    strip->SetDeviceIp(ip);
                }
            } else if (onvif) {
                onvif->hide();
            }
        }
        if (ptzView)
            ptzView->SetDeviceConnected(connected ? 1 : 0);
    }

    if (m_proArea) {
        WindowStatus status;
        if (k)
            k->windowStatus(status);
        // The table is updated even without a controller, from a default status, and then hidden
        // if no stream runs.
        m_proArea->updateTaskTable(status);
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
        m_proArea->setRecordingState(k && k->IsRecording());
        m_proArea->setHumanBodyEnabled(started);
    }
}

// Measuring ranges, raw rate and image mode of a connected camera, filled without the panel
// echoing them back as operator picks.
void WOP_control::refreshThermalPanel(WOP_Control_videoPlayerContainer *k, const MT_IMG_INFO &info,
                                      const MT_STALL_LENS_INFO &stallLens, int unit)
{
    // Neither the control area nor the cast result is tested here. The caller must have checked
    // that the thermal panel exists and the camera is connected, as SlotUpdateMt2Gui() does.
    auto *thermal = qobject_cast<WidgetOnlinePreview_ThermalControl *>(m_controlArea->thermalPanel());
    if (!thermal->isEnabled())
        thermal->setEnabled(true);
    // The flag has to stay up for all the setters below and come down at the end; an early return
    // between the two calls would leave the panel treating later picks as device updates.
    thermal->setUpdatingFromDevice(true);
    thermal->setConnected(k->isMtObjectsChanged());
    const MtMeasureParams &m = info.stMtPara;
    // Three sources in order of preference: the lens's own range list, then the A and B limits in
    // `info`, then only a refresh of the texts. The second needs a non-zero StallNum and at least
    // one pair whose ends differ: with StallNum 2 and both pairs 0 to 0, the texts are refreshed.
    if (stallLens.StallNum != 0)
        thermal->updateRangeList(stallLens, unit);
    else if (m.StallNum != 0 && (info.AStallMinTemp != info.AStallMaxTemp || info.BStallMinTemp != info.BStallMAxTemp))
        thermal->setDeviceRanges(m.StallNum, m.StallNo, info.AStallMinTemp, info.AStallMaxTemp, info.BStallMinTemp,
                                 info.BStallMAxTemp, unit);
    else
        thermal->updateRangeTexts(unit);
    PyranoThread *session = k->pyranoThread();
    // The rate has two sources with one scale: here a configured frame rate of 25 is passed as
    // 250, while the other branch passes a value that is already multiplied by ten.
    if (k->isCommandChannelCamera()) {
        if (session->IsMtObjectsChanged())
            thermal->setRawFps(int(session->GetHaiSiTcpThead()->rawFrameConfig().RawDataFrameRate) * 10);
    } else {
        thermal->setRawFps(int(int32_t(info.OriTransRatex10)));
    }
    thermal->setImageMode(info.ImageMode);
    thermal->setUpdatingFromDevice(false);
}
