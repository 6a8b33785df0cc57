#include "Mid.h"
#include "ui_Mid.h"
