#pragma once

// The enumerator name of a PTZ command value for log lines ("PTZ_Left"); null for values
// without a name (the rail-unit values 21 to 32 and anything out of range).
const char *ptzMoveName(int move);
