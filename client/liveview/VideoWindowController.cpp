#include "VideoWindowController.h"

#include "IdleVideoWindowController.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"

VideoWindowController::Factory &VideoWindowController::factory()
{
    // Until the session controller is registered, windows get a controller that never plays.
    static Factory make = [](WidgetOnlinePreview_videoPlayerContainer *frame) -> VideoWindowController * {
        return new IdleVideoWindowController(frame);
    };
    return make;
}
