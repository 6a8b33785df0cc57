#pragma once

#include <QByteArray>

#include <functional>

// The debugger output of the program (OutputDebugStringA on Windows). On Linux the text goes
// to the process's standard error as it is, never through Qt's message handler, so a notice
// about the log writer never comes back into the log writer. Tests install a hook that
// receives the texts instead of standard error.
class DebugOutput
{
public:
    using Hook = std::function<void(const QByteArray &text)>;

    // Writes the text unchanged (no line end is added). Safe from any thread.
    static void write(const char *text);
    static void write(const QByteArray &text);

    // While a hook is installed every text goes to it instead of standard error; an empty
    // hook restores standard error. The hook runs under the output's lock, so it must not
    // write to DebugOutput itself.
    static void setHook(Hook hook);
};
