#pragma once

#include "CDeviceData.h"

#include <QString>

// What a window controller hands to its stream thread when it plays a device.
struct ConnectParams
{
    QString name;       // not used by the RTSP client
    QString userName;
    QString password;
    QString streamUrl;  // e.g. rtsp://192.168.1.64:554/mainstream
    QString host;       // dotted IPv4 text
    int rtspPort = 554;
    int localRtpPort = 0; // the client uses this port and the three above it
    PtrDeviceData device;

    // Copies the texts, the numbers and the shared device pointer (its count is raised for
    // the copy and lowered for the pointer it replaces).
    ConnectParams &operator=(const ConnectParams &other);
    ConnectParams() = default;
    ConnectParams(const ConnectParams &other) = default;
};
