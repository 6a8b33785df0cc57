#pragma once

#include <cstdint>

// The emissivities an operator may type: the camera's range. Shapes and camera records keep
// the value as thousandths in 16 bits, so anything outside it would wrap there.
constexpr double kEmissivityMin = 0.001;
constexpr double kEmissivityMax = 1.000;

// True for a finite value from kEmissivityMin to kEmissivityMax (a typed "0.001" or "1.000"
// that parsed a hair outside still counts).
bool EmissivityInRange(double emissivity);

// The value in thousandths, rounded; a value outside the range is clamped to it first (one
// that is not a number counts as 1).
uint16_t EmissivityToX1000(double emissivity);
