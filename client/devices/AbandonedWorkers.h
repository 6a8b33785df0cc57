#pragma once

#include <thread>
#include <vector>

// Worker threads of the device page left to end on their own (a probe or search cut short,
// each at most one blocking step from its end). They are joined when the application object
// goes, before it is gone, so none posts to it or runs a test's hook on into the program's
// clean-up.
class AbandonedWorkers
{
public:
    static void add(std::vector<std::thread> &threads);
    static void add(std::thread &thread);

private:
    static void joinAll();
};
