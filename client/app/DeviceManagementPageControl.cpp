/*
 * Adapts the device-management page's controller to the interface the hub uses. makePage creates
 * the page and the adapter together, and the adapter's calls go straight to the controller.
 */
#include "DeviceManagementPageControl.h"

#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"

void DeviceManagementPageControl::useRegistry(DeviceRegistry *registry) { m_control->setRegistry(registry); }

void DeviceManagementPageControl::onFindQjDevice(QObject *context, std::function<void(bool)> handler)
{
    // Qt drops the connection when either the controller or context is destroyed.
    QObject::connect(m_control, &WDM_Control::signal_FindQjDevice, context, std::move(handler));
}

void DeviceManagementPageControl::addSelectedOnlineDevices() { m_control->addSelectedOnlineDevices(); }

ShellPage<DeviceManagementControl> DeviceManagementPageControl::makePage(QWidget *parent)
{
    auto *page = new WidgetDeviceManagement(parent);
    page->setWindowTitle(page->title());
    page->setWindowIcon(page->icon());
    // The adapter lives as long as the page's controller.
    auto *control = new DeviceManagementPageControl(page->wdmControl());
    // The adapter is no QObject and has no parent to delete it, so the controller's destruction
    // does; the returned control pointer is invalid from then on.
    QObject::connect(page->wdmControl(), &QObject::destroyed, [control] { delete control; });
    return {page, control};
}
