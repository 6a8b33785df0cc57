#include "Base.h"
#include <vector>
#include "Mid.h"
