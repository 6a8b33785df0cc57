#include "DspRecords.h"
#include <gtest/gtest.h>
