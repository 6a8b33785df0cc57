#include "YuvToRgb.h"

namespace {
// (value >> 10) clamped to 0..255 for every value the constants can give:
// Y term 1192 (Y - 16) in [-19072, 284760], chroma terms within +-264064.
constexpr int kLow = -300;
constexpr int kHigh = 600;

struct ClampTable
{
    uint8_t v[kHigh - kLow + 1];
    constexpr ClampTable() : v()
    {
        for (int i = kLow; i <= kHigh; ++i)
            v[i - kLow] = uint8_t(i < 0 ? 0 : (i > 255 ? 255 : i));
    }
};
constexpr ClampTable kClamp;

inline uint8_t clamp10(int v)
{
    return kClamp.v[(v >> 10) - kLow];
}
}

void yuvToRgb(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride, int chromaStride, int width,
              int height, bool redFirst, uint8_t *rgb)
{
    const int first = redFirst ? 0 : 2, last = redFirst ? 2 : 0;
    for (int i = 0; i < height; ++i) {
        const uint8_t *yr = y + long(i) * lumaStride;
        const uint8_t *ur = u + long(i / 2) * chromaStride;
        const uint8_t *vr = v + long(i / 2) * chromaStride;
        uint8_t *out = rgb + long(i) * width * 3;
        // Two pixels share one chroma sample: its terms are worked out once per pair.
        for (int j = 0; j < width; j += 2) {
            const int cu = ur[j / 2] - 128, cv = vr[j / 2] - 128;
            const int rv = 1634 * cv, g = -401 * cu - 833 * cv, bu = 2065 * cu;
            const int pair = j + 1 < width ? 2 : 1;
            for (int k = 0; k < pair; ++k) {
                const int e = 1192 * (yr[j + k] - 16);
                out[first] = clamp10(e + rv);
                out[1] = clamp10(e + g);
                out[last] = clamp10(e + bu);
                out += 3;
            }
        }
    }
}
