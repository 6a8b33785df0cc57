/*
 * Neither function keeps a count or any other state.
 */
#include "WinsockStartup.h"

int StartWinsock()
{
    return 1;
}

void CleanupWinsock()
{
}
