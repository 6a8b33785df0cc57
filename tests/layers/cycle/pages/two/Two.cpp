#include "Two.h"
