#pragma once

// Pauses of the firmware transfer to every camera; tests shrink them.
struct AdministratorTiming
{
    int slowPacketPauseMs = 30;   // framed packets of file kinds 0..4
    int fastPacketPauseMs = 5;    // framed packets of file kinds 5..8
    int rawChunkPauseMs = 1;      // after each 1,024-byte chunk of a raw file
    int rawMegabytePauseMs = 30;  // after each 1,024 chunks instead
};
