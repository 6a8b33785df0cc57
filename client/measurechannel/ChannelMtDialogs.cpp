#include "ChannelMtDialogs.h"

#include "ChannelMtDialogAdapter.h"

void installChannelMtDialogs()
{
    ChannelMtDialogView::factory() = [] { return std::make_unique<ChannelMtDialogAdapter>(); };
}
