#include "WOP_Control_videoPlayerContainer.h"

#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

void WOP_Control_videoPlayerContainer::connectWindow(WidgetOnlinePreview_singleVideo *window)
{
    using W = WidgetOnlinePreview_singleVideo;
    using C = WOP_Control_videoPlayerContainer;
    // The reports come from the session's threads too: the window takes them in its own.
    connect(this, &C::signalAgcModeAndHistMaxMinTemper, window, &W::slotAgcModeAndHistMaxMinTemper,
            Qt::QueuedConnection);
    connect(this, &C::signal_ClearVideoInfo, window, &W::slot_ClearVideoInfo);
    connect(this, &C::signal_UpdateStallValue, window, &W::slot_UpdateStallValue, Qt::QueuedConnection);
    connect(
        window, &W::signalSetAgcModeAndHistMaxMinTemper, this,
        [this](int mode, float max, float min) { runningCommands().setAgcModeAndHist(mode, max, min); },
        Qt::QueuedConnection);
    connect(window, &W::signalEnableScheduledRecording, this, &C::slotEnableScheduledRecording);
    connect(this, &C::signalImgMaxMinTemper, window, &W::slotImgMaxMinTemper, Qt::QueuedConnection);
    connect(this, &C::signal_updateRulerIndex, window, &W::slotUpdateRulerIndex, Qt::QueuedConnection);
    connect(this, &C::signal_MtDataLost, window, &W::slot_MtDataLost);
}

void WOP_Control_videoPlayerContainer::connectHistory(WidgetOnlinePreview_multiVideo *grid)
{
    connect(this, &WOP_Control_videoPlayerContainer::signalAdd2History, grid,
            &WidgetOnlinePreview_multiVideo::signalAdd2History);
}
