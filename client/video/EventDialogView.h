#pragma once
// The event-settings dialog as the decoder object hosts it: the picture size, the
// background picture refreshed while it is open, and its run.
#include <opencv2/core.hpp>

#include <functional>

class EventAreaSource;
class QObject;
class RtpDecodeh264;

class EventDialogView
{
public:
    virtual ~EventDialogView() = default;

    // Makes the stand-alone dialog draggable by its title strip; called once before it opens.
    virtual void activateFramelessHelper() {}
    virtual void SetVideoSize(int width, int height) = 0;
    virtual void SetBackgroundImage(const cv::Mat &rgb) = 0;
    virtual bool IsDialogVisible() const = 0;
    // Shows the dialog and returns at once; `finished` runs once when the operator closes
    // it. Destroying the dialog closes it without calling `finished`.
    virtual void open(std::function<void()> finished) = 0;

    // The dialog's object: the connections made for it go when it goes. Null: a dialog
    // without signals.
    virtual QObject *SignalSource() { return nullptr; }
    // Connects the dialog's save and switch signals to the decoder's slots of the same names;
    // called each time the decoder opens it.
    virtual void ConnectDecoder(RtpDecodeh264 *decoder) { (void)decoder; }
    // The session read new intelligent-analysis records (plain and extended): the dialog
    // shows them. Runs on the thread of SignalSource().
    virtual void EventIni() {}
    virtual void EventIniPlus() {}
    // The drawn areas the save slots read while the dialog runs; null: none.
    virtual EventAreaSource *AreaSource() { return nullptr; }
};
