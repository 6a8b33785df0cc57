#pragma once

#include <QTimer>
#include <QVector>

#include <atomic>
#include <cstdint>

// One stop of the client-side preset tour.
struct CruiseStop
{
    int32_t preset = 0;
    int32_t reserved = 0;
    int32_t dwellSeconds = 0;
};

// The client-side preset tour of a session: a timer walking a list of presets. `pathIndex`
// doubles as the session's current cruise path (-1: none), also when the camera runs the path.
// Lives on the GUI thread; only `pathIndex` is read from elsewhere.
class CruiseRunner
{
public:
    CruiseRunner();
    ~CruiseRunner();
    CruiseRunner(const CruiseRunner &) = delete;
    CruiseRunner &operator=(const CruiseRunner &) = delete;

    void stop();
    // An empty list stops the tour; otherwise it begins at the first stop after one second.
    void start(const QVector<CruiseStop> &stops, int ptzArgument);

    // One step of the tour: the stop to go to now, the stop index advanced cyclically and the
    // timer restarted with the stop's dwell time. False (and the tour stopped) when the stop
    // index lies outside the list.
    bool step(CruiseStop &stop);

    QTimer timer;
    std::atomic<int> pathIndex{-1};
    int ptzArgument = 0;
    int stopIndex = 0;
    QVector<CruiseStop> stops;
};
