#include "VideoWindowController.h"

#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"

VideoWindowController::Factory &VideoWindowController::factory()
{
    // Every window plays through its own session controller; tests register recording ones.
    static Factory make = [](WidgetOnlinePreview_videoPlayerContainer *) -> VideoWindowController * {
        return new WOP_Control_videoPlayerContainer();
    };
    return make;
}
