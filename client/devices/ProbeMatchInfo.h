#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// One parsed WS-Discovery ProbeMatch: the first device-service address of XAddrs and what
// the camera's ONVIF scopes say of it.
class ProbeMatchInfo
{
public:
    QString hardware;
    int32_t status1 = 0;
    int32_t status2 = 0;
    QString reserved1;
    QString reserved2;
    QString reserved3;
    QString version;
    QString mac;
    QStringList scopeList;
    QString scopes;
    QString deviceServiceAddr;
    int32_t cmdServerPort = 0;
    QString name;

    // Reads the message by text search, so answers that are not strict XML still count. True
    // when it holds an XAddrs element.
    bool ParseProbeMatch(const QString &message);
};

// Cuts an XAddrs piece ("...>addr1 addr2<...") down to its first address, in place.
void extractFirstXAddr(QString &piece);
