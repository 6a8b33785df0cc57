#pragma once

#include "DeviceManagementControl.h"
#include "ShellPages.h"

class WDM_Control;

// The device-management page's controller as the hub sees it.
class DeviceManagementPageControl : public DeviceManagementControl
{
public:
    explicit DeviceManagementPageControl(WDM_Control *control) : m_control(control) {}

    void useRegistry(DeviceRegistry *registry) override;
    void onFindQjDevice(QObject *context, std::function<void(bool)> handler) override;
    void addSelectedOnlineDevices() override;

    // The main window's device-management page with its controller, made as a tab.
    static ShellPage<DeviceManagementControl> makePage(QWidget *parent);

private:
    WDM_Control *m_control;
};
