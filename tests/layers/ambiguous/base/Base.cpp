#include "Base.h"
#include "Record.h"
