#pragma once

struct CHANNEL_CONTEXT;
struct CHANNEL_LINK;

// Starts the link's thread with its stored start argument (stopping a running one first).
void StartDataLink(CHANNEL_LINK *link, CHANNEL_CONTEXT *ch);
// Clears the run flag and joins the thread.
void StopDataLink(CHANNEL_LINK *link);
bool DataLinkRunning(CHANNEL_LINK *link);
const char *LinkName(int kind);
