// Model A range compensation: coded sensor terms, current spans and their ratios, offset
// drift and base gray of a measuring range, following the camera's internal temperatures.
#pragma once

#include <cstdint>

namespace mt::a {

// P(T) of a range: the temperature-to-signal polynomial.
float polyT2S(const uint8_t *h, uint32_t range, float t);
// Q(s) of a range: the signal-to-temperature polynomial.
float polyS2T(const uint8_t *h, uint32_t range, float s);

// Evaluates the term values of the three groups of the range. Stops at the first code
// with an invalid sensor index; later terms keep their values.
void evaluateTerms(uint8_t *h, uint32_t range);
// Current spans, span ratios and offset drift. False when a span sum is zero or not
// finite: the affected values keep what they held.
bool refreshSpans(uint8_t *h, uint32_t range);
// Base gray by the method in header word 16, then drift 0. False when the result is not
// finite or the sensor index lies outside the table (base gray kept).
bool refreshBaseGray(uint8_t *h, uint32_t range);

} // namespace mt::a
