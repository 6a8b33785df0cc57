#pragma once

// What the shell asks of the log search's controller: wait for its worker at exit.
class LogSearchControl
{
public:
    virtual ~LogSearchControl() = default;

    virtual void WaitLogThread() {}
};
