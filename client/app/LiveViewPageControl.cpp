#include "LiveViewPageControl.h"

#include "LiveViewToolOpeners.h"
#include "VideoWindowDialogs.h"
#include "WOP_control.h"
#include "WidgetOnlinePreview.h"

#include <QObject>

void LiveViewPageControl::onLockRequested(QObject *context, std::function<void()> handler)
{
    QObject::connect(m_control, &WOP_control::SignalbtnLock, context, std::move(handler));
}
void LiveViewPageControl::moveGraphicViews() { m_control->moveGraphicViews(); }
void LiveViewPageControl::closeGraphicViews() { m_control->closeGraphicViews(); }
void LiveViewPageControl::setGraphicViewsTopMost(bool top) { m_control->setGraphicViewsTopMost(top); }
void LiveViewPageControl::CloseAllVideo() { m_control->CloseAllVideo(); }
void LiveViewPageControl::CloseAlllVideo_AndRememberHistory() { m_control->CloseAlllVideo_AndRememberHistory(); }
void LiveViewPageControl::EnableAllMTRecv(bool on) { m_control->EnableAllMTRecv(on); }
void LiveViewPageControl::exitFullScreen() { m_control->exitFullScreen(); }
void LiveViewPageControl::resetAllVideoScales() { m_control->resetAllVideoScales(); }
void LiveViewPageControl::applyChartSettings() { m_control->applyChartSettings(); }
void LiveViewPageControl::fillDeviceList() { m_control->fillDeviceList(); }
void LiveViewPageControl::followDevices(const DeviceRegistry *registry, QObject *)
{
    m_control->followDevices(registry);
}
void LiveViewPageControl::timerTick() { m_control->timerTick(); }
void LiveViewPageControl::GetAllMtThread(QVector<QThread *> &threads) { m_control->GetAllMtThread(threads); }
void LiveViewPageControl::refreshVideoGrid() { m_control->refreshVideoGrid(); }
bool LiveViewPageControl::isHistoryReplayActive() const { return m_control->isHistoryReplayActive(); }
void LiveViewPageControl::showWidget_virtualKeyboard() { m_control->showWidget_virtualKeyboard(); }
void LiveViewPageControl::showWidget_Administrator() { m_control->showWidget_Administrator(); }
void LiveViewPageControl::showWidget_DialogCorrectMt() { m_control->showWidget_DialogCorrectMt(); }
void LiveViewPageControl::showWidget_TimingTask() { m_control->showWidget_TimingTask(); }
void LiveViewPageControl::slot_EnableAiMt(bool on) { m_control->slot_EnableAiMt(on); }

void LiveViewPageControl::setManagedDevices(const QMap<QString, PtrDeviceData> &devices)
{
    m_control->setManagedDevices(devices);
}

void LiveViewPageControl::playDeviceHistory(int window, const QString &ip)
{
    m_control->playDeviceHistory(window, ip);
}

ShellPage<LiveViewControl> LiveViewPageControl::makePage(QWidget *parent, const VideoWindowDialogs &dialogs,
                                                         const LiveViewServices &services)
{
    auto *page = new WidgetOnlinePreview(parent, &services);
    page->setWindowTitle(page->title);
    page->setWindowIcon(page->icon);
    LiveViewToolOpeners::install(page->wopControl());
    page->wopControl()->setWindowDialogs(dialogs);
    // The adapter lives as long as the page's controller.
    auto *control = new LiveViewPageControl(page->wopControl());
    QObject::connect(page->wopControl(), &QObject::destroyed, [control] { delete control; });
    return {page, control};
}
