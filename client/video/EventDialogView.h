#pragma once
// The event-settings dialog as the decoder object hosts it: the picture size, the
// background picture refreshed while it is open, and its modal run.
#include <opencv2/core.hpp>

class EventDialogView
{
public:
    virtual ~EventDialogView() = default;

    virtual void SetVideoSize(int width, int height) = 0;
    virtual void SetBackgroundImage(const cv::Mat &rgb) = 0;
    virtual bool IsDialogVisible() const = 0;
    // Runs the dialog modally; returns when the operator closes it.
    virtual int exec() = 0;
};
