#pragma once

#include <QString>

#include <netinet/in.h>

#include <cstdint>

// Small POSIX socket helpers of the data links and the upgrade server (IPv4, blocking
// sockets polled for readiness).
namespace LinkSocket {

// A new IPv4 socket of `type` (SOCK_STREAM or SOCK_DGRAM); -1 on failure.
int create(int type);
// Binds `fd` to any local address on the first port from `first` to `last` that binds and
// stores it; false when none does.
bool bindFirstFree(int fd, int first, int last, uint16_t *port);
// Picks a local port of `type` that binds now, trying upwards to 59999 from a start that
// varies with the time of day: 30000 + offset + (0..19999). Stores it; false when none binds.
bool pickFreePort(int type, int offset, uint16_t *port);
// Connects `fd` within `ms` milliseconds; false on failure or time-out.
bool connectWithin(int fd, const in_addr &address, uint16_t port, int ms);
// True when `fd` becomes readable (or writable) within `ms` milliseconds.
bool waitReadable(int fd, int ms);
// The same, ended early when `wakeFd` becomes readable, which *woken then says; either
// descriptor may be -1 (not watched). A negative `ms` waits without a time-out.
bool waitReadable(int fd, int ms, int wakeFd, bool *woken);
bool waitWritable(int fd, int ms);
// Asks for `bytes` of receive buffer; returns what the kernel granted (clamped by rmem_max).
int setReceiveBuffer(int fd, int bytes);
// The IPv4 address of a literal or a host name; false when it has none.
bool resolve(const QString &host, in_addr *out);
QString text(const in_addr &a);
// Sends every byte (no SIGPIPE); false on an error.
bool sendAll(int fd, const void *data, size_t length);
void closeSocket(int &fd);

} // namespace LinkSocket
