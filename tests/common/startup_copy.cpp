// A process-wide copy made during static initialisation in a translation unit of its own.
#include "UiTextTable.h"

extern const QString startupCopyOfUnnamed;
const QString startupCopyOfUnnamed = UiTextTable::text(63);
