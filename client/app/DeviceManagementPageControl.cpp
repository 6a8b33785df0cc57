#include "DeviceManagementPageControl.h"

#include "WDM_Control.h"
#include "WidgetDeviceManagement.h"

void DeviceManagementPageControl::onManagedDevicesChanged(QObject *context, std::function<void()> handler)
{
    QObject::connect(m_control, &WDM_Control::managedDevice2TotalControl, context, std::move(handler));
}

void DeviceManagementPageControl::onFindQjDevice(QObject *context, std::function<void(bool)> handler)
{
    QObject::connect(m_control, &WDM_Control::signal_FindQjDevice, context, std::move(handler));
}

QList<PtrDeviceData> DeviceManagementPageControl::getManagedDevices() const
{
    QList<PtrDeviceData> list;
    m_control->getManagedDevices(list);
    return list;
}

void DeviceManagementPageControl::setManagedDevices(const QList<PtrDeviceData> &devices)
{
    m_control->setManagedDevices(devices);
}

void DeviceManagementPageControl::refreshManagedTable() { m_control->refreshManagedTable(); }
void DeviceManagementPageControl::addSelectedOnlineDevices() { m_control->addSelectedOnlineDevices(); }

ShellPage<DeviceManagementControl> DeviceManagementPageControl::makePage(QWidget *parent)
{
    auto *page = new WidgetDeviceManagement(parent);
    page->setWindowTitle(page->title());
    page->setWindowIcon(page->icon());
    // The adapter lives as long as the page's controller.
    auto *control = new DeviceManagementPageControl(page->wdmControl());
    QObject::connect(page->wdmControl(), &QObject::destroyed, [control] { delete control; });
    return {page, control};
}
