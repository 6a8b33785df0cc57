#pragma once

#include <QString>

// The client side of crash handling. install() starts the supervisor (this same program in
// its watchdog role) with the reading end of a pipe and installs handlers for the fatal
// signals; a handler only packs a CrashRecord, writes it to the pipe and lets the signal
// end the process (async-signal-safe work only). When the client ends normally the pipe
// closes without a record and the supervisor ends too.
namespace CrashHandler {

// The command-line switch of the watchdog role.
constexpr const char *kSupervisorSwitch = "--crash-supervisor";

// True when the supervisor was started.
bool install(const QString &programPath);

// Test hook: with MORAVEL_TEST_CRASH_FILE naming an existing file, a worker thread raises
// SIGSEGV MORAVEL_TEST_CRASH_MS (default 500) milliseconds after the call.
void armTestCrash();

} // namespace CrashHandler
