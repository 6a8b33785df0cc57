// Record allocation and the library's state, shared by the operations.
#pragma once

#include "DUZ_SDK_Onvif.h"

namespace onvif {

bool isInitialised();
bool allocateTexts(OnvifDeviceRecord *rec);
void freeTexts(OnvifDeviceRecord *rec);
// Empties the 21 library texts, ipV4, userName, password, mac and both ports.
void clearAddressing(OnvifDeviceRecord *rec);
// The search table (128 records) and its count.
OnvifDeviceRecord *table();
int32_t &tableCount();

} // namespace onvif
