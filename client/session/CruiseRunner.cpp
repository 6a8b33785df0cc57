/*
 * Walks a list of preset stops under a repeating timer whose interval is reset at each step to the
 * dwell time of the stop just handed out.
 */
#include "CruiseRunner.h"

CruiseRunner::CruiseRunner()
{
    timer.setSingleShot(false);
    stop();
}

CruiseRunner::~CruiseRunner() { stop(); }

void CruiseRunner::stop()
{
    if (timer.isActive())
        timer.stop();
    stopIndex = 0;
    pathIndex.store(-1);
    stops.clear();
}

void CruiseRunner::start(const QVector<CruiseStop> &list, int argument)
{
    if (list.isEmpty()) {
        stop();
        return;
    }
    stops = list;
    ptzArgument = argument;
    stopIndex = 0;
    timer.start(1000);
}

bool CruiseRunner::step(CruiseStop &out)
{
    // Also catches an empty list, where 0 >= 0 holds, and so keeps the modulo below from dividing
    // by zero.
    if (stopIndex < 0 || stopIndex >= stops.size()) {
        stop();
        return false;
    }
    out = stops.at(stopIndex);
    // With three stops the index runs 0, 1, 2 and back to 0.
    stopIndex = (stopIndex + 1) % stops.size();
    timer.start(out.dwellSeconds * 1000);
    return true;
}
