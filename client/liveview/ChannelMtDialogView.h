#pragma once
// The channel measurement dialog as the window controller runs it; built by the maker the
// window is handed (VideoWindowDialogs).
#include <QImage>

#include <functional>
#include <memory>

class CameraSession;
class OpenglWidgetEx;

class ChannelMtDialogView
{
public:
    virtual ~ChannelMtDialogView() = default;
    virtual void SetPyranoThread(CameraSession *session) = 0;
    virtual void SetImage(const QImage &image) = 0;
    virtual void SetVideoTile(OpenglWidgetEx *tile) = 0;
    // Shows the dialog without a nested event loop; `finished` gets its result.
    virtual void open(std::function<void(int)> finished) = 0;

    using Factory = std::function<std::unique_ptr<ChannelMtDialogView>()>;
};
