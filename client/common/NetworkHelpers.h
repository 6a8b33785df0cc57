#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class QAbstractSocket;

// Free helpers the device search and device management use to look at the local network
// and probe devices.

// True when a TCP connection to `ip` (dotted quad) and `port` is established within
// `timeoutMs`. Nothing is sent; the socket is always closed before returning.
bool connectWithTimeout(const char *ip, uint16_t port, int timeoutMs);

// Waits up to `timeoutMs` for the connection `socket.connectToHost` began, in slices of at
// most `sliceMs`, asking `keepWaiting` before each: a stop ends the wait within one slice
// instead of holding whoever joins the waiting thread. False when the time ran out, the
// attempt failed or `keepWaiting` said no.
bool waitForConnectedWhile(QAbstractSocket &socket, int timeoutMs, const std::function<bool()> &keepWaiting,
                           int sliceMs = 20);

// True when the socket became readable (readFlag) or writable within min(timeoutMs, 1000).
bool waitSocketReady(int socket, int timeoutMs, bool readFlag);

// The station's IPv4 addresses / interfaces, skipping loopback, interfaces that are not
// running and two VMware host adapters. Both outputs are emptied first.
void localIpv4Addresses(QVector<QString> &addresses);
void localInterfaceAddressMap(QMap<QString, QVector<QString>> &map);

// True when both texts have four dot-separated parts and the first three are equal as text.
bool isSameNetworkSegment(const QString &a, const QString &b);

// UI text "Same network segment" or "Different network segments" for a device address.
QString networkSegmentText(const QString &deviceIp);

// Text of a device error code, or "No Find Error Info!".
const char *errorInfoText(int code);
