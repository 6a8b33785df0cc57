#pragma once
// Socket helpers of the player's threads. Every wait polls the caller's run flag, so a stop
// is seen within about 10 ms even in the middle of a connect or an answer wait.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace RtspNet {

// "rtsp://a.b.c.d:port/..." -> dotted address and port; false for anything else.
bool parseRtspUrl(const char *url, std::string *address, int *port);

// Waits up to `ms` for the socket to become readable (or writable); false on time-out,
// error or when `run` (may be null) is cleared.
bool waitSocket(int fd, int ms, bool writable, const std::atomic<bool> *run = nullptr);

// Connects a TCP socket within `timeoutMs`; the socket stays open and ends in blocking mode.
bool connectNonBlocking(int fd, const std::string &address, int port, int timeoutMs,
                        const std::atomic<bool> *run = nullptr);

// True when a TCP connection to the address is established within the time-out.
bool probeReachable(const std::string &address, int port, int timeoutMs, const std::atomic<bool> *run = nullptr);

// Whether a local UDP port has a listener, from the system's UDP tables (IPv4 and IPv6).
bool isUdpPortListed(int port);

// First p >= 10000, stepping by 3, with p, p + 1 and p + 2 free; 0 when none below 60000.
// `listed` tells whether a port is in use (the system's UDP tables unless given).
int chooseRtpPorts(const std::function<bool(int)> &listed = isUdpPortListed);

// Binds `rtp` and `rtcp` (UDP sockets, replaced when an attempt fails) to the first free
// triple's first two ports on `address`. Another player, in this process or another, can take
// a triple between the look at the table and the bind (four windows start together), so a
// triple that cannot be bound is skipped and the next tried, up to 16 times. Returns the RTP
// port, 0 when no triple is free and -1 when no attempt could bind.
int bindRtpPorts(std::atomic<int> &rtp, std::atomic<int> &rtcp, const std::string &address,
                 const std::function<bool(int)> &listed = isUdpPortListed);

// Sends all bytes within 1 s; false on time-out or error.
bool sendAll(int fd, const char *bytes, size_t length, const std::atomic<bool> *run = nullptr);

// The library-wide local address the RTP sockets bind to ("0.0.0.0" unless set).
void setLocalBindAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
std::string localBindAddress();

}
