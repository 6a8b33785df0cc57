#include "IdleVideoWindowController.h"

#include "WidgetOnlinePreview_videoPlayerContainer.h"

IdleVideoWindowController::IdleVideoWindowController(QObject *parent) : QObject(parent) {}

VideoWindowController::Factory &VideoWindowController::factory()
{
    static Factory make = [](WidgetOnlinePreview_videoPlayerContainer *frame) -> VideoWindowController * {
        return new IdleVideoWindowController(frame);
    };
    return make;
}
