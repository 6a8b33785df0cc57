#pragma once

#include <cstdint>

// Small platform layer of the channel library (POSIX sockets, steady clock).
namespace ChannelPlatform {
// Milliseconds of a steady clock (wraps harmlessly through unsigned differences).
uint32_t tickMs();
// Seconds since tick `t`.
float secondsSince(uint32_t t);
void sleepMs(int ms);
// 1 when `fd` becomes readable within `ms`, 0 otherwise.
int waitReadable(int fd, int ms);
// 1 when a UDP socket listens on local `port` (from /proc/net/udp and udp6).
bool udpPortInUse(int port);
// Non-blocking connect test within `timeoutMs`.
bool isOnline(const char *address, int port, int timeoutMs);
// Blocking TCP connect to `address`:`port` on a fresh socket within `timeoutMs`; -1 on failure.
int connectTcp(const char *address, int port, int timeoutMs);
// Whole buffer handed to the socket in one call (MSG_NOSIGNAL); bytes sent or -1.
long sendAll(int fd, const void *bytes, long count);
}
