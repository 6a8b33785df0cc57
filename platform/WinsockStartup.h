#pragma once

// Socket start-up and clean-up as the libraries' server threads call them. POSIX sockets need
// no start-up, so StartWinsock always succeeds ("version 2.2 granted") and CleanupWinsock
// does nothing; the pair stays so every thread keeps its start/clean-up bracket.
// No Qt: the shared libraries link this.

// 1 when sockets can be used (always on POSIX), 0 otherwise. Each call that returned 1 is
// matched by one CleanupWinsock of the caller.
int StartWinsock();

// Ends one successful StartWinsock.
void CleanupWinsock();
