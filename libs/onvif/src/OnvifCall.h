// Helpers shared by the device, media, imaging and PTZ operations.
#pragma once

#include "DUZ_SDK_Onvif.h"

#include <string>

namespace onvif {

// A record buffer as text, never reading past the buffer (at most 1023 characters).
std::string recordText(const char *buffer);

} // namespace onvif
