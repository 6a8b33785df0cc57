#pragma once

#include "ImageFileOpener.h"
#include "LiveViewServices.h"
#include "ShellPages.h"
#include "VideoWindowDialogs.h"
#include "Total_Control.h"
#include "WidgetTitle.h"

class AlarmSound;

// The factories and hooks the program puts behind the interfaces of its layers, in one
// record: made once by main and handed down to the objects that use them (the main window,
// its hub and title bar, the dialogs they open). Tests make their own. An empty entry means
// the default its type names.
struct ClientServices
{
    // The pages the main window makes (an empty one: that page does not exist).
    ShellPageFactories pages;
    // The hub's openers and runners: screen lock, image editor, modal dialogs, timers.
    Total_Control::Hooks shell;
    // The title bar's restore-point entries.
    WidgetTitle::SnapshotActions snapshot;
    // Where the temperature log opens its alarm pictures (the image analysis editor).
    ImageFileOpener::Opener logPictureEditor;
    // The alarm sound the monitoring wall's cells play (the video windows' items have theirs
    // in `windowDialogs`); not owned, lives as long as the program.
    AlarmSound *alarmSound = nullptr;
    // The dialogs every video window of the live view opens on its session; the live view's
    // page maker hands them to its windows.
    VideoWindowDialogs windowDialogs;
    // What the live view's widgets make: its side panels with the PTZ page's ONVIF strip and
    // PTZ panel, the customer panels and each window's session controller; the live view's
    // page maker hands it to the page.
    LiveViewServices liveView;
};
