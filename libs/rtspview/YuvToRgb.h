#pragma once
// Planar YUV 4:2:0 to packed 24-bit RGB with the player's integer constants
// (E = 1192 (Y - 16); R = (E + 1634 (V - 128)) >> 10, ...), clamped to 0..255.
#include <cstdint>

// Rows top to bottom, width x 3 bytes each, no gap; redFirst puts red first, else blue.
void yuvToRgb(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride, int chromaStride, int width,
              int height, bool redFirst, uint8_t *rgb);
