#include "LiveViewServices.h"

#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_Center.h"

#include <QObject>
#include <QWidget>

namespace {

// The record a widget holds, as a child object so that it goes with the widget.
class ServicesHolder : public QObject
{
public:
    ServicesHolder(QWidget *widget, const LiveViewServices &s) : QObject(widget), services(s) {}
    const LiveViewServices services;
};

const ServicesHolder *heldBy(const QWidget *widget)
{
    for (QObject *child : widget->children())
        if (auto *holder = dynamic_cast<const ServicesHolder *>(child))
            return holder;
    return nullptr;
}

} // namespace

LiveViewServices::LiveViewServices()
    : makeCustomerPanel([](QWidget *parent) { return new QWidget(parent); }),
      fillCustomArea([](QWidget *) {}),
      makeWindowController([](WidgetOnlinePreview_videoPlayerContainer *) -> VideoWindowController * {
          return new WOP_Control_videoPlayerContainer();
      })
{
    // The overlay's background menu offers "Exit Full Screen" while the live view is in its
    // full screen or on the TV wall.
    overlayShell.liveViewFullScreen = [] { return WidgetOnlinePreview_Center::fullScreenType() != 0; };
}

void LiveViewServices::holdOn(QWidget *widget, const LiveViewServices *services)
{
    if (!services)
        return;
    // A widget holds one record: a second hand-over replaces the first.
    delete const_cast<ServicesHolder *>(heldBy(widget));
    new ServicesHolder(widget, *services);
}

const LiveViewServices &LiveViewServices::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const ServicesHolder *holder = heldBy(w))
            return holder->services;
    static const LiveViewServices builtIn;
    return builtIn;
}
