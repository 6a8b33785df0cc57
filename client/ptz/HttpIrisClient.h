#pragma once

#include "HttpAlarmOutTiming.h"
#include "PtzIrisClient.h"

#include <QHash>
#include <QString>

#include <memory>

class HttpHaiKang;

// The panel's iris on another maker's camera: the PSIA iris request with the camera's login.
// Requests sent side by side can reach the camera out of order (a stop overtaken by an open
// keeps the iris moving), so each camera has at most one request in flight; presses meanwhile
// wait, and only the last of them is sent when the request in flight ends: the last press
// wins, and a stop after a move is neither lost nor reordered. A camera that never answers
// holds the queue only until the PSIA time limit aborts its request.
class HttpIrisClient : public PtzIrisClient
{
public:
    explicit HttpIrisClient(const HttpAlarmOutTiming &timing = {});
    ~HttpIrisClient() override;
    void Slot_SetIris(const QString &ip, const QString &user, const QString &password, int level) override;

private:
    struct Press
    {
        QString user;
        QString password;
        int level = 0;
    };
    struct Camera
    {
        bool inFlight = false;
        bool waiting = false;
        Press next; // the last press while a request is in flight
    };

    void send(const QString &ip, const Press &press);
    void finished(const QString &ip);

    QHash<QString, Camera> cameras;
    std::unique_ptr<HttpHaiKang> http; // after `cameras`: goes first, with its last signals
};
