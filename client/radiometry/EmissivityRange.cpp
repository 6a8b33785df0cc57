/*
 * Tests a typed emissivity and turns it into 16-bit thousandths.
 */
#include "EmissivityRange.h"

#include <algorithm>
#include <cmath>

bool EmissivityInRange(double emissivity)
{
    return std::isfinite(emissivity) && emissivity >= kEmissivityMin - 1e-9 && emissivity <= kEmissivityMax + 1e-9;
}

uint16_t EmissivityToX1000(double emissivity)
{
    // Infinities take this branch too: minus infinity gives 1000, not 1.
    if (!std::isfinite(emissivity))
        emissivity = kEmissivityMax;
    const double e = std::clamp(emissivity, kEmissivityMin, kEmissivityMax);
    return uint16_t(std::lround(e * 1000.0));
}
