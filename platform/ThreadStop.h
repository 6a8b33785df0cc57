#pragma once

class QThread;
class QThreadPool;

// Every wait for a thread to end has a bound. A thread still running when its bound is
// reached is left running: its object must stay until it has ended, since freeing it under
// the thread would crash. The caller then skips what would race with the thread, and a
// later stop (or the destructor) waits for it again.

// Waits at most `ms` for `thread` to end; true when it has ended (or never ran). When the
// bound is reached, or when asked from the thread itself, one log line naming the thread
// and the bound, and false.
bool stopThreadWithin(QThread &thread, int ms, const char *name);

// For the destructor of the thread's own object, which must not end under its thread: waits
// in rounds of `ms` (one log line each round reached) until the thread has ended. From the
// thread itself it returns at once with a log line.
void joinBeforeDestruction(QThread &thread, int ms, const char *name);

// The owner lets go of a thread object on the heap whose stop overran: it leaves its parent
// and is deleted once its thread has ended, in the event loop of the thread it belongs to
// (with no event loop left, at exit, it is left unfreed on purpose). One log line says so.
// Called from the thread the object belongs to.
void retireThread(QThread *thread, const char *name);

// The same bounds for the tasks of a thread pool: waits at most `ms` for every task to end,
// true when none is left; when the bound is reached one log line naming the pool, and false.
bool waitForPoolWithin(QThreadPool &pool, int ms, const char *name);
// For a destructor whose tasks use what it frees: waits in rounds of `ms`, one log line each
// round reached, until no task is left.
void drainPoolBeforeDestruction(QThreadPool &pool, int ms, const char *name);

// The log lines of the waits above, for the other kinds of thread (JoinableWorker).
void logThreadLeftRunning(const char *name, int ms);
void logThreadWaitedOn(const char *name, int ms, int round);
void logThreadAskedForItself(const char *name);

// Qt's QThread::wait() can learn that a thread has ended through a lock ThreadSanitizer does
// not see, so what run() wrote last would look unordered to whoever reads or frees it after
// the join. A run() joined through the helpers above begins with a ThreadRunEnd on its stack;
// its destructor, the run's last step, publishes the end, and every wait above that saw the
// thread end takes that edge before it returns.
class ThreadRunEnd
{
public:
    ThreadRunEnd() = default;
    ~ThreadRunEnd();
    ThreadRunEnd(const ThreadRunEnd &) = delete;
    ThreadRunEnd &operator=(const ThreadRunEnd &) = delete;
};
