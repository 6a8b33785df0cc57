/*
 * Returns a factory that builds a new adapter, and so a new dialog, per call.
 */
#include "ChannelMtDialogs.h"

#include "ChannelMtDialogAdapter.h"

ChannelMtDialogView::Factory channelMtDialogMaker()
{
    return []() -> std::unique_ptr<ChannelMtDialogView> { return std::make_unique<ChannelMtDialogAdapter>(); };
}
