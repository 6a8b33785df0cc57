#pragma once

#include <QDataStream>
#include <QSharedPointer>
#include <QString>

// One video channel of a camera: its stream address and display name.
class DeviceChannel
{
public:
    QString streamUrl;   // "rtsp://<ip>:<port>/mainstream", ".../substream" or the ONVIF URI
    QString secondText;  // empty when a search creates the channel
    QString thirdText;   // empty when created
    QString displayName; // "Channel<n>"

    // Stream address, second text, display name, third text (the file's order).
    void write(QDataStream &out) const;
    // The third text is in the stream only from format version 5 on.
    void read(QDataStream &in, int version);

    bool operator==(const DeviceChannel &o) const
    {
        return streamUrl == o.streamUrl && secondText == o.secondText && thirdText == o.thirdText
            && displayName == o.displayName;
    }
};

using PtrDeviceChannel = QSharedPointer<DeviceChannel>;
