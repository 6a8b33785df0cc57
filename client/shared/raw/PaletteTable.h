#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 15 palettes of 256 colours each, identified by index 0 to 14 everywhere a picture goes
// (camera image record, radiometric block header, sequence header, palette menus).
//
// PaletteTable is read-only program data: entry k of palette p is the three bytes at
// (p * 256 + k) * 3, in the order blue, green, red. The palette bitmaps among the resources
// are generated from this table at build time, so the two forms hold the same colours.

constexpr int PaletteCount = 15;
constexpr int PaletteEntries = 256;
constexpr size_t PaletteRowBytes = PaletteEntries * 3;           // 768
constexpr size_t PaletteTableBytes = PaletteCount * PaletteRowBytes; // 11,520

extern const std::array<uint8_t, PaletteTableBytes> PaletteTable;

// The 768 bytes of palette `index`, or null when the index is not 0 to 14.
const uint8_t *PaletteRow(int index);

// The word the palette menus use ("BlackHot", "WhiteHot", ...); null outside 0 to 14.
const char *PaletteIdentifier(int index);

// The resource path of the palette's bitmap (":/Image/res/色标/黑热.bmp" ...), UTF-8;
// null outside 0 to 14.
const char *PaletteBitmapPath(int index);

// The bitmap's file name inside the resource folder (the last part of PaletteBitmapPath).
const char *PaletteBitmapName(int index);

// UI text number of the palette's menu text, 0 for palettes without one.
int PaletteMenuTextNumber(int index);
