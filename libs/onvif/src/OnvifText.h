// Text helpers shared by the operations: bounded stores into record buffers and the
// address and scope parsing rules.
#pragma once

#include "DUZ_SDK_Onvif.h"

#include <string>
#include <vector>

namespace onvif {

// Stores text into a record buffer only when it is shorter than the buffer; returns whether stored
// (a null text stores nothing).
bool storeText(char *buffer, const char *text);
bool storeText(char *buffer, const std::string &text);

// Parses "http://a.b.c.d:port/..." or "http://a.b.c.d/..." (port 80). Fills the dotted text,
// the four bytes and the port; false when neither form matches or a number is out of range.
bool parseHttpAddress(const char *addr, std::string *ip, uint8_t ipV4[4], int *port);

// Whether addr can be the endpoint of a request: "http://" (any case), a host name, dotted
// address or bracketed IPv6 address, an optional port 1-65535 and an optional path of visible
// ASCII starting with '/'. The runtime treats an empty host as "use standard input and output"
// and blanks as a list of endpoints, so anything else must never reach it.
bool isUsableServiceAddress(const std::string &addr);

// Reads a decimal number (optional sign) at the start of text; false when there is none or it
// does not fit a signed 32-bit value.
bool readDecimal(const char *text, int *value);

// Cuts text at every occurrence of delimiter; empty pieces are dropped.
std::vector<std::string> splitString(const std::string &text, const std::string &delimiter);

// Replaces the first "%20" (all == false) or every "%20" (all == true) by a blank; returns count.
int decodeBlanks(std::string *text, bool all);

// The selected profile (0, 1 or 2; anything else is 0).
int selectedProfile(const OnvifDeviceRecord *rec);

} // namespace onvif
