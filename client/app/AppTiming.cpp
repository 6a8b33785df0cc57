/*
 * Builds the table of intervals once, from the defaults and the environment. The first call of get
 * reads the variables; changes to them after that have no effect.
 */
#include "AppTiming.h"

#include <QtGlobal>

namespace {
void readEnv(const char *name, int &value)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    // An unset or non-numeric variable leaves ok false and a negative one is refused, so the
    // default stays; 0 is accepted.
    if (ok && v >= 0)
        value = v;
}
} // namespace

const AppTiming &AppTiming::get()
{
    static const AppTiming timing = [] {
        AppTiming t;
        readEnv("MORAVEL_AUTOSAVE_MS", t.autosaveMs);
        readEnv("MORAVEL_CRASH_CONFIRM_MS", t.crashConfirmMs);
        readEnv("MORAVEL_REPLAY_DELAY_MS", t.replayDelayMs);
        readEnv("MORAVEL_INSTANCE_WAIT_MS", t.instanceWaitMs);
        readEnv("MORAVEL_CRASH_LOOP_WINDOW_MS", t.crashLoopWindowMs);
        return t;
    }();
    return timing;
}
