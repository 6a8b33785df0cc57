#pragma once

#include "JoinableWorker.h"

#include <memory>
#include <thread>
#include <vector>

// Worker threads left to end on their own when the object that started them went (a probe or
// search cut short, each at most one blocking step from its end; a file still being written
// whole). They are joined when the application object goes, before it is gone, so none posts
// to it or runs a test's hook on into the program's clean-up.
class AbandonedWorkers
{
public:
    static void add(std::vector<std::thread> &threads);
    static void add(std::thread &thread);
    static void add(std::unique_ptr<JoinableWorker> worker);
    // Joins every worker left so far (the application's end; tests); one that has not ended
    // within a round gets a log line each round.
    static void joinAll();
};
