#pragma once

// Intervals of the entry point, the crash supervisor and the autosave. Defaults are the
// program's own; the environment (MORAVEL_AUTOSAVE_MS, MORAVEL_CRASH_CONFIRM_MS,
// MORAVEL_REPLAY_DELAY_MS, MORAVEL_INSTANCE_WAIT_MS) shrinks them for tests.
struct AppTiming
{
    int autosaveMs = 10000;        // periodic save of the files the crash handler cannot save
    int crashConfirmMs = 5000;     // the crash notice confirms itself after this
    int replayDelayMs = 2000;      // replay of the last session's devices after the loop starts
    int instanceWaitMs = 60000;    // how long a restarted instance waits for the one before
    int crashLoopWindowMs = 600000; // crashes closer together than this count as a loop

    static const AppTiming &get();
};
