#include "One.h"
