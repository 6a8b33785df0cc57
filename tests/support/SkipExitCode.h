#pragma once

#include <gtest/gtest.h>

// ctest reads this exit code as "skipped" (SKIP_RETURN_CODE in cmake/Moravel.cmake).
constexpr int kSkippedExitCode = 77;

// The exit code of a GoogleTest run: a run without failures in which a test skipped
// says so, so that a skip never passes for a pass. A failure always wins.
inline int skipAwareExitCode(int runAllTestsResult)
{
    if (runAllTestsResult == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSkippedExitCode;
    return runAllTestsResult;
}
