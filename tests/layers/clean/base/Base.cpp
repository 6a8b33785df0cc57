#include "Base.h"
#include <vector>
