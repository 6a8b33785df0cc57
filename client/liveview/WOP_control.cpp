#include "WOP_control.h"

#include "DeviceRegistry.h"
#include "LiveViewServices.h"
#include "OnvifStripView.h"
#include "ProgramSettings.h"
#include "PtzPanelView.h"
#include "RecordingSpaceNotice.h"
#include "ThreadStop.h"
#include "TipDialogRef.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "WidgetOnlinePreview_DeviceListItem.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_Log.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QPushButton>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace {
// The picture deleter's round of one folder, in rounds of this length while the page goes.
constexpr int kDeleteThreadStopMs = 10000;
} // namespace

WOP_control::WOP_control(QObject *parent)
    : QObject(parent)
{
    m_deleteThread.setObjectName(QStringLiteral("DeleteOldPic"));
    m_deleteWorker.moveToThread(&m_deleteThread);
    connect(&m_deleteTrigger, &DummyDeleteOldPic::sig, &m_deleteWorker, &ObjectDeleteOldPic::slot);
    m_deleteThread.start();

    m_overlayTimer = new QTimer(this);
    m_overlayTimer->setInterval(100);
    connect(m_overlayTimer, &QTimer::timeout, this, &WOP_control::slot_CorrectShowDrawWidget);
    m_overlayTimer->start();
}

// A deletion in progress finishes first: the worker object must not go away under it.
WOP_control::~WOP_control()
{
    m_overlayTimer->stop();
    m_deleteThread.quit();
    joinBeforeDestruction(m_deleteThread, kDeleteThreadStopMs, "DeleteOldPic");
}

WidgetOnlinePreview_singleVideo *WOP_control::activeWindow() const
{
    return m_grid ? m_grid->GetActiveVideo() : nullptr;
}

WidgetOnlinePreview_singleVideo *WOP_control::window(int index) const
{
    return m_grid ? m_grid->GetVideo(index) : nullptr;
}

void WOP_control::setWindowDialogs(const VideoWindowDialogs &dialogs)
{
    if (!m_grid)
        return;
    for (WidgetOnlinePreview_singleVideo *w : m_grid->GetVideos())
        if (WOP_Control_videoPlayerContainer *c = controllerOf(w))
            c->setDialogs(dialogs);
}

WOP_Control_videoPlayerContainer *WOP_control::controllerOf(WidgetOnlinePreview_singleVideo *w) const
{
    return w ? dynamic_cast<WOP_Control_videoPlayerContainer *>(w->controller()) : nullptr;
}

WOP_Control_videoPlayerContainer *WOP_control::activeController() const
{
    return controllerOf(activeWindow());
}

WOP_Control_videoPlayerContainer *WOP_control::startedActiveController() const
{
    WOP_Control_videoPlayerContainer *k = activeController();
    return k && k->isStreamStarted() ? k : nullptr;
}

void WOP_control::initConnections()
{
    if (m_controlArea) {
        if (QPushButton *refresh = m_controlArea->refreshButton())
            connect(refresh, &QAbstractButton::clicked, this, &WOP_control::refreshDeviceList);
        if (WidgetOnlinePreview_DeviceList *list = m_controlArea->deviceList()) {
            connect(list, &WidgetOnlinePreview_DeviceList::playDevice, this, &WOP_control::playDevice);
            connect(list, &WidgetOnlinePreview_DeviceList::playDeviceToWnd, this, &WOP_control::playDeviceToWnd);
        }
        if (const auto &connectPtz = LiveViewServices::of(m_page).sidePanels.connectPtzToController)
            connectPtz(m_controlArea->ptzPanel(), this);
        auto *t = qobject_cast<WidgetOnlinePreview_ThermalControl *>(m_controlArea->thermalPanel());
        if (t) {
            using T = WidgetOnlinePreview_ThermalControl;
            connect(t, &T::signal_FocusNear, this, &WOP_control::slot_FocusNear);
            connect(t, &T::signal_FocusAuto, this, &WOP_control::slot_FocusAuto);
            connect(t, &T::signal_FocusStop, this, &WOP_control::slot_FocusStop);
            connect(t, &T::signal_FocusFar, this, &WOP_control::slot_FocusFar);
            connect(t, &T::signal_CalibrateCamera, this, &WOP_control::slot_FocusCalibrateCamera);
            connect(t, &T::signal_sendVideoFps, this, &WOP_control::slot_sendVideoFps);
            connect(t, &T::signal_sendBitRateStall, this, &WOP_control::slot_sendBitRateStall);
            connect(t, &T::signal_sendRawFps, this, &WOP_control::slot_sendRawFps);
            connect(t, &T::signal_GetRawFrame, this, &WOP_control::slot_GetRawFrame);
            connect(t, &T::signal_RemoteReboot, this, &WOP_control::slot_RemoteReboot);
            connect(t, &T::signal_RemoteConfiguration, this, &WOP_control::slot_RemoteConfiguration);
            connect(t, &T::signal_SetStallRange, this, &WOP_control::slot_SetStallRange);
            connect(t, &T::signal_startSpecialDebug, this, &WOP_control::slot_startSpecialDebug);
            connect(t, &T::signal_debugSynchronize, this, &WOP_control::slot_debugSynchronize);
            connect(t, &T::signal_SaveConfig, this, &WOP_control::slot_SaveConfig);
            connect(t, &T::signal_SetStallIndex, this, &WOP_control::slot_SetStallIndex);
            connect(t, &T::signal_SetImageMode, this, &WOP_control::slot_SetImageMode);
            connect(t, &T::signal_GuoLuDingzhi, this, &WOP_control::slot_GuoLuDingzhi);
        }
    }

    if (m_toolBar) {
        using C = WidgetOnlinePreview_Center;
        connect(m_toolBar, &C::SelectHand, this, &WOP_control::SelectHand);
        connect(m_toolBar, &C::SelectPoint, this, &WOP_control::SelectPoint);
        connect(m_toolBar, &C::SelectLine, this, &WOP_control::SelectLine);
        connect(m_toolBar, &C::SelectRect, this, &WOP_control::SelectRect);
        connect(m_toolBar, &C::SelectCircle, this, &WOP_control::SelectCircle);
        connect(m_toolBar, &C::CloseAllVideo, this, &WOP_control::CloseAllVideo);
        connect(m_toolBar, &C::SetRulerBlackHot, this, &WOP_control::SetRulerBlackHot);
        connect(m_toolBar, &C::SetRulerWhiteHot, this, &WOP_control::SetRulerWhiteHot);
        connect(m_toolBar, &C::SetRulerIron, this, &WOP_control::SetRulerIron);
        connect(m_toolBar, &C::SetRulerRainbow, this, &WOP_control::SetRulerRainbow);
        connect(m_toolBar, &C::SetRulerLava, this, &WOP_control::SetRulerLava);
        connect(m_toolBar, &C::SetRulerRainbowHC, this, &WOP_control::SetRulerRainbowHC);
        connect(m_toolBar, &C::SetRulerMoltenMetal, this, &WOP_control::SetRulerMoltenMetal);
        connect(m_toolBar, &C::SetRulerBlueRed, this, &WOP_control::SetRulerBlueRed);
        connect(m_toolBar, &C::SetRulerAmber, this, &WOP_control::SetRulerAmber);
        connect(m_toolBar, &C::SetRulerAmberReversal, this, &WOP_control::SetRulerAmberReversal);
        connect(m_toolBar, &C::SetRulerArctic, this, &WOP_control::SetRulerArctic);
        connect(m_toolBar, &C::SetRulerHighContrast, this, &WOP_control::SetRulerHighContrast);
        connect(m_toolBar, &C::SetRulerGrayReversal, this, &WOP_control::SetRulerGrayReversal);
        connect(m_toolBar, &C::SetRulerHTRed, this, &WOP_control::SetRulerHTRed);
        connect(m_toolBar, &C::SetRulerLTBlue, this, &WOP_control::SetRulerLTBlue);
        connect(m_toolBar, &C::SetRulerSave, this, &WOP_control::SetRulerSave);
        connect(m_toolBar, &C::signal_InfraredImagingSettings, this, &WOP_control::slot_InfraredImagingSettings);
        connect(m_toolBar, &C::signal_RealTimeDaw, this, &WOP_control::slot_RealTimeDaw);
        connect(m_toolBar, &C::signalConfigPedestrianRecognition, this, &WOP_control::ConfigPedestrianRecognition);
        connect(m_toolBar, &C::signalMotionDetection, this, &WOP_control::MotionDetection);
        connect(m_toolBar, &C::signal_EnterTVWall, this, &WOP_control::slot_EnterTVWall);
        connect(m_toolBar, &C::signal_EnterFakeFullScreen, this, &WOP_control::slot_EnterFakeFullScreen);
        connect(m_toolBar, &C::sigSetBodyHighTemp, this, &WOP_control::slot_SetBodyHighTemp);
        connect(m_toolBar, &C::SignalbtnLock, this, &WOP_control::SignalbtnLock);
    }

    if (m_proArea) {
        using A = WidgetOnlinePreview_ProArea;
        connect(m_proArea, &A::signal_SetEmissivity, this, &WOP_control::slot_SetEmissivity);
        connect(m_proArea, &A::signal_SetReflTemp, this, &WOP_control::slot_SetReflTemp);
        connect(m_proArea, &A::signal_SetDistance, this, &WOP_control::slot_SetDistance);
        connect(m_proArea, &A::signal_SetAtmosphericTemp, this, &WOP_control::slot_SetAtmosphericTemp);
        connect(m_proArea, &A::signal_SetExtOpticsTemp, this, &WOP_control::slot_SetExtOpticsTemp);
        connect(m_proArea, &A::signal_SetExtOpticsTrans, this, &WOP_control::slot_SetExtOpticsTrans);
        connect(m_proArea, &A::signal_SetRelativeHumidity, this, &WOP_control::slot_SetRelativeHumidity);
        connect(m_proArea, &A::signal_ManualRuler, this, &WOP_control::slot_ManualRuler);
        connect(m_proArea, &A::signal_AutoRuler, this, &WOP_control::slot_AutoRuler);
        connect(m_proArea, &A::sigSetBodyHighTemp, this, &WOP_control::slot_SetBodyHighTemp);
        connect(m_proArea, &A::sigChannelTemperatureMeasurement, this, &WOP_control::slot_ChannelTemperatureMeasurement);
        connect(m_proArea, &A::sigSetHeating, this, &WOP_control::slot_SetHeating);
        connect(m_proArea, &A::sigRecordVideo, this, &WOP_control::slot_RecordVideo);
        connect(m_proArea, &A::sig_EnableReferenceSource, this, &WOP_control::slot_EnableReferenceSource);
        connect(m_proArea, &A::sigCorrectPos, this, &WOP_control::slot_CorrectPos);
        connect(m_proArea, &A::sigCaptureAllImage, this, &WOP_control::slot_CaptureAllImage);
    }

    if (!m_grid)
        return;
    connect(m_grid, &WidgetOnlinePreview_multiVideo::signalAdd2History, this, &WOP_control::slot_Add2FileHistory);
    connect(m_grid, &WidgetOnlinePreview_multiVideo::activeVideoChanged, this, &WOP_control::slot_activeVideoChanged);
    auto *log = m_controlArea ? qobject_cast<WidgetOnlinePreview_Log *>(m_controlArea->logPanel()) : nullptr;
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (!k)
            continue;
        k->setSessionWindowIndex(i);
        if (log)
            connect(k, &WOP_Control_videoPlayerContainer::logMsg, log, &WidgetOnlinePreview_Log::slot_logMsg);
        if (m_toolBar && k->overlayDialog())
            connect(k->overlayDialog(), &WidgetOnlinePreview_GraphicsView::signal_ResetDrawMode, m_toolBar,
                    &WidgetOnlinePreview_Center::slot_ResetDrawMode);
        connect(k, &WOP_Control_videoPlayerContainer::signal_CloseTheSameDeviceWithout, this,
                &WOP_control::slot_CloseTheSameDeviceWithout);
        connect(k, &WOP_Control_videoPlayerContainer::signalAlarmVideoMax, m_grid,
                &WidgetOnlinePreview_multiVideo::slotAlarmVideoMax, Qt::QueuedConnection);
    }
    // A recording folder that runs out of room, or has room again, is told once per change.
    connect(&RecordingSpaceNotice::instance(), &RecordingSpaceNotice::changed, this,
            [log = QPointer<WidgetOnlinePreview_Log>(log)](const QString &folder, bool enough) {
                const QString text = RecordingSpaceNotice::text(folder, enough);
                if (log)
                    log->slot_logMsg(QString(), text);
                showTip(text);
            },
            Qt::QueuedConnection);
}

// The records stay shared with the hub; only the map is this controller's copy.
void WOP_control::setManagedDevices(const DeviceMap &devices)
{
    m_devices = devices;
    if (m_controlArea) {
        if (auto *ptz = dynamic_cast<PtzPanelView *>(m_controlArea->ptzPanel()))
            ptz->SetDeviceDataMap(m_devices);
        if (auto *onvif = dynamic_cast<OnvifStripView *>(m_controlArea->onvifPanel()))
            onvif->SetDeviceDataMap(m_devices);
    }
}

void WOP_control::followDevices(const DeviceRegistry *registry)
{
    if (!registry)
        return;
    connect(registry, &DeviceRegistry::devicesChanged, this, [this, registry] {
        setManagedDevices(registry->devices());
        fillDeviceList();
    });
}

void WOP_control::refreshDeviceList()
{
    fillDeviceList();
}

void WOP_control::fillDeviceList()
{
    WidgetOnlinePreview_DeviceList *list = m_controlArea ? m_controlArea->deviceList() : nullptr;
    if (!list)
        return;
    list->setItemCount(m_devices.size());
    int n = 0;
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it, ++n) {
        WidgetOnlinePreview_DeviceListItem *item = list->itemAt(n);
        if (!item)
            continue;
        item->setIndex(n);
        item->setIpAddress(it.key());
        const PtrDeviceData &d = it.value();
        item->setModelName(d ? d->modelName : QString());
        if (d && !d->deviceName.isEmpty())
            item->setDeviceName(d->deviceName);
    }
}

void WOP_control::GetAllMtThread(QVector<QThread *> &threads)
{
    threads.clear();
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        threads.append(k ? static_cast<QThread *>(k->pyranoThread()) : nullptr);
    }
}

void WOP_control::refreshVideoGrid()
{
    if (m_grid)
        m_grid->UpdateVideoGrid();
}

void WOP_control::moveGraphicViews()
{
    if (m_grid)
        m_grid->PlaceOverlays();
}

void WOP_control::closeGraphicViews()
{
    if (m_grid)
        m_grid->CloseOverlays();
}

void WOP_control::setGraphicViewsTopMost(bool top)
{
    if (m_grid)
        m_grid->SetOverlaysTopMost(top);
}

void WOP_control::exitFullScreen()
{
    if (m_toolBar)
        m_toolBar->SetFullScreen(0);
}

void WOP_control::resetAllVideoScales()
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isStreamStarted())
            k->resetVideoScale();
    }
}

void WOP_control::applyChartSettings()
{
}

void WOP_control::slot_activeVideoChanged()
{
    bindSessionPanels();
    if (!m_proArea)
        return;
    WOP_Control_videoPlayerContainer *k = activeController();
    QString note;
    if (k)
        k->imageNote(note);
    if (!note.isEmpty())
        m_proArea->setActiveDevice(note);
    else
        m_proArea->hideNotesTable();
}

void WOP_control::slot_Add2FileHistory(const QString &path)
{
    if (m_page)
        m_page->addToListWidget(path);
}

void WOP_control::slot_EnterTVWall(bool on)
{
    if (m_toolBar)
        m_toolBar->setDrawAreaHidden(on);
    if (m_grid)
        m_grid->SetTvWallMode(on);
}

void WOP_control::slot_EnterFakeFullScreen(bool on)
{
    if (m_page)
        m_page->EnterFakeFullScreen(on);
}

void WOP_control::slot_CorrectShowDrawWidget()
{
    if (m_grid)
        m_grid->ShowOverlays();
}

void WOP_control::showWidget_virtualKeyboard()
{
    WOP_Control_videoPlayerContainer *k = startedActiveController();
    if (k && m_openers.virtualKeyboard)
        m_openers.virtualKeyboard(k, k->currentDeviceIp());
}

// Only the Chinese interface has the service staff's panel.
void WOP_control::showWidget_Administrator()
{
    if (s_LanguageType != Lan_Chinese || !m_openers.administrator)
        return;
    m_openers.administrator(this);
}

void WOP_control::sendToAllCommandChannels(const char *data, int length)
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isSessionRunning())
            k->appendToCommandChannel(data, length);
    }
}

void WOP_control::MotionDetection()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->motionDetectionAll();
}

void WOP_control::showWidget_DialogCorrectMt()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->showCorrectMtDialog();
}

void WOP_control::ConfigPedestrianRecognition() {}
void WOP_control::SetPedestrianRecognition(QWidget *) {}
void WOP_control::showWidget_TimingTask() {}
void WOP_control::slot_CollectTemper(bool) {}
void WOP_control::slot_UpgradeAll() {}
void WOP_control::slot_RemoteReboot() {}
void WOP_control::slot_SetStallRange(float, float) {}
