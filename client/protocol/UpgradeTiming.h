#pragma once

// Intervals of the upgrade server. The defaults are the server's real values; tests
// shrink them.
struct UpgradeTiming
{
    int acceptWaitMs = 3000;     // one wait for the camera's connection
    int acceptTimeoutMs = 5000;  // from the announcement on
    int pollStepMs = 100;        // waits are cut into steps; the run flag is checked between them
    int writeWaitMs = 3000;      // one wait for the connection to take the next block
    int writeWaits = 10;         // waits before the transfer is given up
    int endPauseMs = 100;        // pause at the end of the file
    int blockPauseMs = 1;        // pause after each block
    int stopWaitMs = 5000;       // longest wait for the thread to end after a stop (one write wait and more)
};
