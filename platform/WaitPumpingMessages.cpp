#include "WaitPumpingMessages.h"

int WaitPumpingMessages(std::thread &thread)
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    return 0;
}
