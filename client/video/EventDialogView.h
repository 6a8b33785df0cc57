#pragma once
// The event-settings dialog as the decoder object hosts it: the picture size, the
// background picture refreshed while it is open, and its run.
#include <opencv2/core.hpp>

#include <functional>

class EventAreaSource;
class QObject;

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

    // The dialog's object with the save and switch signals (signal_EnableEvent(bool),
    // signal_SaveCrossBorder(), ...) and the slots slot_EventIni(), slot_EventIniPlus().
    // Null: a dialog without signals.
    virtual QObject *SignalSource() { return nullptr; }
    // The drawn areas the save slots read while the dialog runs; null: none.
    virtual EventAreaSource *AreaSource() { return nullptr; }
};
