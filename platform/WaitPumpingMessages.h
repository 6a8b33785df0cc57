#pragma once

#include <thread>

// Waits until a worker thread has ended. On Windows the wait also dispatches the calling
// thread's window messages so a GUI caller stays responsive; the libraries here own no window
// and the client's event loop is not entered from them, so a plain join is the whole wait.
// Returns 0 once the thread has ended (at once when it is not joinable). The thread object is
// left to its owner (it is not reset).
int WaitPumpingMessages(std::thread &thread);
