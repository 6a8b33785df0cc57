#pragma once

#include <QThread>

#include <atomic>

// The log output thread. It has no work of its own yet: while asked to run it waits in a
// loop of one-second pauses, so stopping it takes at most one pause.
class CLogOutput : public QThread
{
    Q_OBJECT
public:
    struct Timing
    {
        unsigned long loopMs = 1000; // pause of the worker loop
        int stopWaitMs = 3000;       // longest wait for the thread after a stop: above one pause
    };

    explicit CLogOutput(QObject *parent = nullptr);
    ~CLogOutput() override;

    void setTiming(const Timing &timing);

    // Starts the thread unless it is asked to run or still running; it runs with the
    // priority of the starting thread.
    void startThread();
    // Asks the thread to end and waits for it; returns at once when it was never started.
    void stopThread();

    bool isRunRequested() const { return running.load(); }

protected:
    void run() override;

private:
    std::atomic<bool> running{false};
    std::atomic<unsigned long> m_loopMs{Timing().loopMs};
    std::atomic<int> m_stopWaitMs{Timing().stopWaitMs};
};

// The program's one log output thread, built before main and stopped at exit.
extern CLogOutput g_logOutput;
