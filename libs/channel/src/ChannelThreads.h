#pragma once

struct CHANNEL_CONTEXT;

// Command thread of an open channel: port choice, connect, login, heart-beat, replies.
void TcpThread(CHANNEL_CONTEXT *ch);
