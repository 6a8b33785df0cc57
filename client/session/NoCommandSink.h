#pragma once

#include "CameraCommands.h"

// Device kind 2: the face camera has its own SDK and takes no camera commands.
class NoCommandSink final : public CameraCommands
{
public:
    NoCommandSink() = default;
    bool takesCommands() const override { return false; }
};
