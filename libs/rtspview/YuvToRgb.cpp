#include "YuvToRgb.h"

namespace {
inline uint8_t clamp(int v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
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
        for (int j = 0; j < width; ++j) {
            const int e = 1192 * (yr[j] - 16);
            const int cu = ur[j / 2] - 128, cv = vr[j / 2] - 128;
            out[first] = clamp((e + 1634 * cv) >> 10);
            out[1] = clamp((e - 401 * cu - 833 * cv) >> 10);
            out[last] = clamp((e + 2065 * cu) >> 10);
            out += 3;
        }
    }
}
