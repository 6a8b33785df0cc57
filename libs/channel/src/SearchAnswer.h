#pragma once

#include <cstddef>
#include <cstdint>

// A well-formed LAN search answer of `n` bytes: tag, 16-bit 0, a payload inside the datagram
// whose 16-bit byte sum matches the sum field.
bool SearchAnswerValid(const uint8_t *datagram, size_t n);
// Moves a record of the newer layout (tag at byte 116) to the older one. The payload must
// have room for 220 bytes.
void SearchAnswerConvert(uint8_t *payload);
