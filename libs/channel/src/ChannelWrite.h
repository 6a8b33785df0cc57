#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CHANNEL_CONTEXT;

// One request frame (FF 00 L code payload sum FF); 0 for payloads above 64,502 bytes.
size_t ChannelPacketMake(const void *payload, uint32_t command, std::vector<uint8_t> &out, size_t length);
// Sends the four OSD requests of a pending write code 1073 once the device record is stored.
void RTW_ShowOsd(CHANNEL_CONTEXT *ch);
