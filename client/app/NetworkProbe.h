#pragma once

#include <QString>

// The station's first hardware address and the quick LAN check for cameras.

// Hardware address of the first interface that is up, running and not loopback, in the
// system's interface order ("AA:BB:CC:DD:EE:FF"); "" when there is none.
QString firstMacAddress();

// Sends the LAN search request from every local IPv4 address but loopback and reports
// whether any camera answered. Blocks (processing events) for at most `waitMs` per address.
bool probeMulticastDevices(int waitMs = 1500);
