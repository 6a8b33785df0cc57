// Build-time generator of the palette bitmaps: writes the 15 palettes of the constant
// palette table as 24-bit Windows bitmaps of 80 x 256 pixels (one colour per row, row 255 =
// entry 0) and the resource collection file that compiles them in under their resource
// names. Usage: palette_bitmaps <output folder>
#include "PaletteTable.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Width = 80;
constexpr int Height = 256;

void put16(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

std::vector<uint8_t> bitmap(int palette)
{
    const size_t stride = Width * 3; // 240: already a multiple of 4
    const size_t pixels = stride * Height;
    std::vector<uint8_t> b(54 + pixels, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, Width);
    put32(b, 22, Height); // positive: rows stored bottom-up
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, uint32_t(pixels));
    put32(b, 38, 2835); // 72 dpi
    put32(b, 42, 2835);
    const uint8_t *row = PaletteRow(palette);
    // Stored row s (from the bottom) is image row 255 - s, which shows entry s.
    for (int s = 0; s < Height; ++s)
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < 3; ++c)
                b[54 + size_t(s) * stride + size_t(x) * 3 + size_t(c)] = row[size_t(s) * 3 + size_t(c)];
    return b;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: palette_bitmaps <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/Image/res/色标\">\n";
    for (int p = 0; p < PaletteCount; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "palette%02d.bmp", p);
        if (!writeFile(dir + "/" + name, bitmap(p))) {
            std::fprintf(stderr, "palette_bitmaps: cannot write %s/%s\n", dir.c_str(), name);
            return 1;
        }
        qrc += std::string("  <file alias=\"") + PaletteBitmapName(p) + "\">" + name + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    if (!writeFile(dir + "/palettes.qrc", std::vector<uint8_t>(qrc.begin(), qrc.end()))) {
        std::fprintf(stderr, "palette_bitmaps: cannot write the resource file\n");
        return 1;
    }
    return 0;
}
