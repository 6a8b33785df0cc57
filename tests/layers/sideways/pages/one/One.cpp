#include "One.h"
// the other page's header
#include "Two.h"
