#pragma once

#include <QString>

#include <cstdint>

// Display name of a camera model code (the device information's model code). When `flag`
// is given it is set to 1 for the special-hardware model (103), else to 0.
QString ModelNameFromCode(uint16_t code, uint8_t *flag = nullptr);

// The bytes as "%d" (decimal) or "%02X" texts joined by `separator`; empty for count < 1.
// With 4 bytes, decimal and '.' it writes an IPv4 address.
QString BytesToString(const unsigned char *bytes, int count, bool decimal, char separator);
