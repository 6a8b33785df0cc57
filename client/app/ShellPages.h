#pragma once

#include "DeviceManagementControl.h"
#include "LibraryFilesControl.h"
#include "LiveViewControl.h"
#include "ReportControl.h"

#include <functional>

class QWidget;

// A page of the main window and its controller. The page is made with the tab widget as
// parent and owns its controller; its window title and window icon are its tab title and
// tab icon.
template <class Control>
struct ShellPage
{
    QWidget *page = nullptr;
    Control *control = nullptr;
};

// How the main window makes the pages other subsystems provide. An empty factory means
// that page does not exist (the live view then gets a blank stand-in page).
struct ShellPageFactories
{
    std::function<ShellPage<LibraryFilesControl>(QWidget *parent)> libraryFiles;
    std::function<ShellPage<LiveViewControl>(QWidget *parent)> liveView;
    std::function<ShellPage<DeviceManagementControl>(QWidget *parent)> deviceManagement;
    std::function<ShellPage<ReportControl>(QWidget *parent)> report;
};
