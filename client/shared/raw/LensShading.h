#pragma once

#include <cstdint>

// Radial lens-shading gains in Q12 (4096 = 1.0). The tables are built for 640 × 480 and
// indexed by pixel number; frames of other sizes are mapped onto them by position.

namespace lens {

constexpr int TableWidth = 640;
constexpr int TableHeight = 480;
constexpr int TablePixels = TableWidth * TableHeight;
constexpr int16_t Unity = 4096;

// Integer distance of each pixel from the lens centre (360, 230), fractions cut off.
void buildRadiusMap(uint16_t *map, int width, int height);

// The same about the frame centre (width ÷ 2, height ÷ 2).
void buildCentredRadiusMap(uint16_t *map, int width, int height);

// T30, T50 and T70 (tables[0..2]) from the three fixed radial profiles.
void buildLensTables(int16_t *const tables[3], const uint16_t *radiusMap, int width, int height);

// The correction table for lens coefficient c, mixed from T30, T50 and T70; row 0 takes the
// values of row 1.
void mixLensTables(int16_t *table, const int16_t *const tables[3], int coefficient, int width, int height);

// A correction table from a measured 640 × 480 Q12 flat-field table in which 4096 marks an
// unmeasured entry; radiusMap is a centred radius map of the same size.
void buildLensTablesFromFlatField(int16_t *table, const int16_t *flatField, const uint16_t *radiusMap,
                                  int width, int height);

// Index into the 640 × 480 tables of pixel `index` of a width × height frame (nearest
// position); −1 when the index lies outside the frame.
int tableIndex(int index, int width, int height);

} // namespace lens
