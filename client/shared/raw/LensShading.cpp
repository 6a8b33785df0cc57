/*
 * Computes per-pixel Q12 gains that depend on the distance from a centre. A radius map is built
 * first and feeds one of two routes: buildLensTables makes three tables from fixed profiles, which
 * mixLensTables blends into one, or buildLensTablesFromFlatField derives a table from
 * measurements. tableIndex then finds the entry for a pixel of a frame of another size. The caller
 * supplies the arrays, each with width × height entries.
 */
#include "LensShading.h"

#include <cmath>
#include <cstdlib>

namespace lens {

namespace {

// A pixel 3 columns and 4 rows from the centre gets 5; one a single step away diagonally gets 1,
// cut from 1.41.
void radiusAbout(uint16_t *map, int width, int height, int cx, int cy)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            map[size_t(y) * width + x] = uint16_t(std::sqrt(dx * dx + dy * dy));
        }
}

// Gain curve through three points, (r0, g0), (r1, g1) and (r2, g2), starting from 4096 at radius
// 0. The first point is shared by the quadrants. Radii must rise strictly within a quadrant, since
// profileGain divides by their differences.
struct Profile
{
    int r0;
    int g0;
    int g1[4]; // TL, TR, BL, BR
    int r1[4];
    int g2[4];
    int r2[4];
};

constexpr Profile Profiles[3] = {
    {290, 4100, {4150, 4200, 4150, 4200}, {390, 360, 390, 360}, {4250, 4500, 4180, 4500}, {420, 400, 420, 400}},
    {300, 4100, {4350, 4200, 4340, 4300}, {390, 360, 390, 360}, {5100, 4500, 4900, 4600}, {430, 400, 430, 400}},
    {270, 4150, {4700, 4280, 4700, 4500}, {380, 360, 380, 360}, {5600, 5800, 5600, 5800}, {430, 400, 430, 400}},
};

int profileGain(const Profile &p, int q, int r)
{
    if (r <= p.r0)
        return (p.g0 - 4096) * r / p.r0 + 4096;
    // First profile, top left, radius 340: 4100 + 50 * 50 / 100 = 4125. Multiplying before
    // dividing keeps the small slopes from being cut to zero.
    if (r <= p.r1[q])
        return p.g0 + (r - p.r0) * (p.g1[q] - p.g0) / (p.r1[q] - p.r0);
    // There is no upper limit: past r2 the last segment continues with the same slope, so radius
    // 450 in the first profile, top left, gives 4150 + 60 * 100 / 30 = 4350.
    return p.g1[q] + (r - p.r1[q]) * (p.g2[q] - p.g1[q]) / (p.r2[q] - p.r1[q]);
}

// Splits at the frame middle, not at the lens centre the radii may be measured from.
int quadrant(int x, int y, int width, int height)
{
    return (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
}

// Mean of the entries in the window that were measured; 4096 when none was.
int measuredMean(const int16_t *field, int width, int rowFrom, int rowTo, int colFrom, int colTo)
{
    int64_t sum = 0;
    int count = 0;
    for (int y = rowFrom; y <= rowTo; ++y)
        for (int x = colFrom; x <= colTo; ++x) {
            const int16_t v = field[size_t(y) * width + x];
            if (v != Unity) {
                sum += v;
                ++count;
            }
        }
    return count ? int(sum / count) : Unity;
}

} // namespace

void buildRadiusMap(uint16_t *map, int width, int height)
{
    radiusAbout(map, width, height, 360, 230);
}

void buildCentredRadiusMap(uint16_t *map, int width, int height)
{
    radiusAbout(map, width, height, width / 2, height / 2);
}

void buildLensTables(int16_t *const tables[3], const uint16_t *radiusMap, int width, int height)
{
    for (int t = 0; t < 3; ++t)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                tables[t][i] = int16_t(profileGain(Profiles[t], quadrant(x, y, width, height), radiusMap[i]));
            }
}

void mixLensTables(int16_t *table, const int16_t *const tables[3], int coefficient, int width, int height)
{
    const size_t pixels = size_t(width) * height;
    const int16_t *t30 = tables[0];
    const int16_t *t50 = tables[1];
    const int16_t *t70 = tables[2];
    for (size_t i = 0; i < pixels; ++i) {
        float v;
        // Both formulas give T50 at coefficient 50, so the change of branch causes no jump. With
        // T50 = 4200 and T70 = 4400, coefficient 60 gives 4400 - 0.5 * 200 = 4300; above 70 the
        // line is extended.
        if (coefficient > 50)
            v = t70[i] + float(coefficient - 70) / 20.0f * float(t70[i] - t50[i]);
        else
            v = t50[i] + float(coefficient - 50) / 30.0f * float(t50[i] - t30[i]);
        table[i] = int16_t(int32_t(v));
    }
    if (height > 1)
        for (int x = 0; x < width; ++x)
            table[x] = table[width + x];
}

void buildLensTablesFromFlatField(int16_t *table, const int16_t *flatField, const uint16_t *radiusMap,
                                  int width, int height)
{
    // The sampling windows below are fixed positions in a 640 × 480 frame, so for other sizes the
    // table is left untouched.
    if (width != TableWidth || height != TableHeight)
        return;
    const int d = measuredMean(flatField, width, 210, 269, 290, 349);
    const int edge[4] = {
        measuredMean(flatField, width, 220, 259, 10, 29),   // left
        measuredMean(flatField, width, 0, 19, 300, 339),    // top
        measuredMean(flatField, width, 220, 259, 610, 629), // right
        measuredMean(flatField, width, 460, 479, 300, 339), // bottom
    };
    enum { L, T, R, B };
    constexpr int Steps = 500;
    int profile[4][Steps];
    // Each direction is a straight line from the centre mean to its edge mean. The divisors are
    // the distances from the frame centre to the middles of the edge windows: with d = 4100 and a
    // left mean of 4400, step 150 gives 4250.
    for (int k = 0; k < Steps; ++k) {
        profile[L][k] = d + k * (edge[L] - d) / 300;
        profile[R][k] = d + k * (edge[R] - d) / 300;
        profile[T][k] = d + k * (edge[T] - d) / 230;
        profile[B][k] = d + k * (edge[B] - d) / 230;
    }
    const int vertical[4] = {T, T, B, B};   // per quadrant TL, TR, BL, BR
    const int horizontal[4] = {L, R, L, R};

    // Corner profiles: from the direction profiles at radius 329 to the field's own mean at
    // radius 376..389 of the quadrant.
    int start[4], target[4];
    for (int q = 0; q < 4; ++q) {
        start[q] = (profile[vertical[q]][329] + profile[horizontal[q]][329]) / 2;
        int64_t sum = 0;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                // The ring from 376 to 389 lies in the corners alone, as the frame reaches only
                // 320 sideways and 240 up or down.
                if (quadrant(x, y, width, height) != q || radiusMap[i] < 376 || radiusMap[i] > 389)
                    continue;
                if (flatField[i] == Unity)
                    continue;
                sum += flatField[i];
                ++count;
            }
        target[q] = count ? int(sum / count) : Unity;
    }

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            const int q = quadrant(x, y, width, height);
            const int r = radiusMap[i];
            int v;
            if (r > 329) {
                // Radius 330 gives start and 390 gives target; with 4300 and 4600, radius 360
                // gives 4450.
                v = start[q] + (target[q] - start[q]) * (r - 330) / 60;
            } else {
                const int pv = profile[vertical[q]][r];
                const int ph = profile[horizontal[q]][r];
                const int dy = std::abs(y - height / 2);
                const int dx = std::abs(x - width / 2);
                // Weights the two profiles by direction: dy 30, dx 10, pv 4200 and ph 4400 give
                // 4250. On an axis a single profile counts, and the quadrants on both sides share
                // it, so they join without a step. The centre pixel is handled apart to avoid
                // dividing by zero.
                v = dx + dy == 0 ? (pv + ph) / 2 : (pv * dy + ph * dx) / (dy + dx);
            }
            table[i] = int16_t(v);
        }
}

int tableIndex(int index, int width, int height)
{
    if (width <= 0 || height <= 0 || index < 0 || index >= width * height)
        return -1;
    if (width == TableWidth && height == TableHeight)
        return index;
    const int x = index % width;
    const int y = index / width;
    // Pixel centres: the first and the last pixel of a row meet the first and last entry.
    const int tx = int((2 * int64_t(x) + 1) * TableWidth / (2 * int64_t(width)));
    // For a height of 240, row 100 maps to 201 * 480 / 480 = 201. As 2y + 1 is less than 2 *
    // height, the result stays below 480.
    const int ty = int((2 * int64_t(y) + 1) * TableHeight / (2 * int64_t(height)));
    return ty * TableWidth + tx;
}

} // namespace lens
