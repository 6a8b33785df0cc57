#pragma once
#include "ChannelMtDialogView.h"

// The maker of the measurement-channel dialog the video windows open.
ChannelMtDialogView::Factory channelMtDialogMaker();
