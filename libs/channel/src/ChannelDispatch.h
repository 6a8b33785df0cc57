#pragma once

#include <cstddef>
#include <cstdint>

struct CHANNEL_CONTEXT;
struct GrayConverter;

// One complete reply of the command link or of a data link, by its reply code.
// `conv` is the calling thread's gray converter.
void ChannelDispatch(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, uint32_t code, GrayConverter &conv);
// Reads the preset number of a preset-marker text; 0 on a parse error.
int ParsePresetJson(CHANNEL_CONTEXT *ch, const uint8_t *text, size_t len);
