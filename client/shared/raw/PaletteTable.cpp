/*
 * Builds a constant table of 15 palettes at compile time and serves it by palette index, together
 * with names, resource paths and menu text numbers. buildTable fills a zeroed array palette by
 * palette, gray ramps through setGray and coloured ones by interpolating control points. Its order
 * matters where one palette is copied from another or filled in two parts. The static_asserts then
 * pin chosen entries, so an edit that moves one of them stops the build. The lookup functions
 * share one range check and return pointers to static data, which callers must not free.
 */
#include "PaletteTable.h"

#include <array>

// The palettes are described by control points (entry, colour as 0xRRGGBB) with linear
// interpolation between them, evaluated at compile time into the constant table. Where two
// control points are adjacent entries the palette has a hard band edge.
namespace {

struct ControlPoint
{
    int entry;
    uint32_t rgb;
};

constexpr int channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFFu); }

// Rounded to nearest, halves away from zero, in integers only.
constexpr int lerp(int a, int b, int num, int den)
{
    // The sign is split off because integer division truncates towards zero, and adding half of
    // den would round falling ramps wrongly. Green falling from 248 at entry 131 to 128 at entry
    // 200 gives, at entry 132, n = -120 and (240 + 69) / 138 = 2, so 246.
    const int n = (b - a) * num;
    return n >= 0 ? a + (2 * n + den) / (2 * den) : a - (-2 * n + den) / (2 * den);
}

// Control points must be in ascending entry order. Entries before the first point and after the
// last are not written, which lets palette 13 keep its gray ramp below the points of kHTRedHot.
template <size_t N>
constexpr void fillFromPoints(std::array<uint8_t, PaletteTableBytes> &t, int palette,
                              const ControlPoint (&pts)[N])
{
    for (size_t i = 0; i + 1 < N; ++i) {
        const ControlPoint a = pts[i];
        const ControlPoint b = pts[i + 1];
        // Both ends are included, so an inner control point is written by two segments. Both give
        // its exact colour, because at num == den lerp returns b. Adjacent points such as 42 and
        // 43 have no entry between them and therefore no blend.
        for (int k = a.entry; k <= b.entry; ++k) {
            const size_t at = (size_t(palette) * 256 + size_t(k)) * 3;
            const int den = b.entry - a.entry;
            const int num = k - a.entry;
            // The lowest byte of 0xRRGGBB is blue and goes first, which gives the blue, green, red
            // order of the table. The test of den avoids a division by zero if two points share an
            // entry.
            t[at + 0] = uint8_t(den ? lerp(channel(a.rgb, 0), channel(b.rgb, 0), num, den) : channel(a.rgb, 0));
            t[at + 1] = uint8_t(den ? lerp(channel(a.rgb, 8), channel(b.rgb, 8), num, den) : channel(a.rgb, 8));
            t[at + 2] = uint8_t(den ? lerp(channel(a.rgb, 16), channel(b.rgb, 16), num, den) : channel(a.rgb, 16));
        }
    }
}

constexpr void setGray(std::array<uint8_t, PaletteTableBytes> &t, int palette, int k, int v)
{
    const size_t at = (size_t(palette) * 256 + size_t(k)) * 3;
    t[at] = t[at + 1] = t[at + 2] = uint8_t(v);
}

constexpr ControlPoint kIron[] = {{0, 0x001118}, {50, 0x3c0a8c}, {90, 0xa0107a}, {128, 0xef533f},
                                  {175, 0xfb9a14}, {220, 0xfde64a}, {255, 0xf4fff9}};
constexpr ControlPoint kRainbow[] = {{0, 0x000247}, {40, 0x0030c8}, {90, 0x00b45a}, {128, 0xd0d401},
                                     {185, 0xff3000}, {225, 0xff7070}, {255, 0xffe4c9}};
constexpr ControlPoint kLava[] = {{0, 0x000000}, {50, 0x007070}, {128, 0xac1f47}, {190, 0xff8c00},
                                  {255, 0xfffcf2}};
constexpr ControlPoint kRainbowHC[] = {{0, 0x000000}, {40, 0x0000c0}, {85, 0x00a0ff}, {128, 0x1f6400},
                                       {190, 0x8b0000}, {255, 0xfaf1f0}};
constexpr ControlPoint kMoltenMetal[] = {{0, 0x000000}, {128, 0xfc0000}, {200, 0xff9000}, {255, 0xfff800}};
constexpr ControlPoint kBlueRed[] = {{0, 0x000d7b}, {50, 0x0060ff}, {128, 0x78ff7e}, {190, 0xff8c00},
                                     {255, 0x831000}};
constexpr ControlPoint kAmber[] = {{0, 0x370000}, {127, 0xbe7e00}, {128, 0xc07f00}, {255, 0xe6fc00}};
constexpr ControlPoint kArctic[] = {{0, 0x49488b}, {64, 0x6fa0e0}, {128, 0x757979}, {255, 0xbcb9a6}};
constexpr ControlPoint kHighContrast[] = {{0, 0x00ff00}, {42, 0x00a0ff}, {43, 0xff00ff}, {85, 0xff0000},
                                          {86, 0x00ff40}, {128, 0x00bf7c}, {170, 0x0040ff},
                                          {171, 0xffff00}, {212, 0xff8000}, {213, 0xff40c0},
                                          {255, 0xfcf6f7}};
// Starts at entry 131 because buildTable fills entries 0 to 130 of this palette with gray.
constexpr ControlPoint kHTRedHot[] = {{131, 0xfff800}, {200, 0xff8000}, {255, 0xff0200}};
constexpr ControlPoint kLTBlue[] = {{0, 0x0100e6}, {20, 0x0080ff}, {35, 0x00ffff}, {57, 0xffff00},
                                    {58, 0x646462}, {128, 0x989896}, {255, 0xf8f7f6}};

constexpr std::array<uint8_t, PaletteTableBytes> buildTable()
{
    std::array<uint8_t, PaletteTableBytes> t{};
    for (int k = 0; k < 256; ++k) {
        setGray(t, 0, k, 255 - k); // black hot
        setGray(t, 1, k, k);       // white hot
    }
    fillFromPoints(t, 2, kIron);
    fillFromPoints(t, 3, kRainbow);
    fillFromPoints(t, 4, kLava);
    fillFromPoints(t, 5, kRainbowHC);
    fillFromPoints(t, 6, kMoltenMetal);
    fillFromPoints(t, 7, kBlueRed);
    fillFromPoints(t, 8, kAmber);
    // Reads palette 8, so it must come after the amber fill. Entry 128 here is amber's entry 127,
    // 0xbe7e00, which a static_assert below checks.
    for (int k = 0; k < 256; ++k) // amber reversed
        for (int c = 0; c < 3; ++c)
            t[(9 * 256 + size_t(k)) * 3 + size_t(c)] = t[(8 * 256 + size_t(255 - k)) * 3 + size_t(c)];
    fillFromPoints(t, 10, kArctic);
    fillFromPoints(t, 11, kHighContrast);
    // Folded gray: up from 2 to 253 at entries 127 and 128, then back down to 1.
    for (int k = 0; k < 128; ++k)
        setGray(t, 12, k, lerp(2, 253, k, 127));
    // k - 128 runs from 0 to 127, so entry 128 repeats the peak of 253 and entry 255 ends at
    // exactly 1.
    for (int k = 128; k < 256; ++k)
        setGray(t, 12, k, lerp(253, 1, k - 128, 127));
    // High-temperature red: gray ramp to entry 130, then yellow through orange to red.
    for (int k = 0; k <= 130; ++k)
        setGray(t, 13, k, k);
    // Writes entries 131 to 255 and leaves the ramp set just above intact.
    fillFromPoints(t, 13, kHTRedHot);
    fillFromPoints(t, 14, kLTBlue);
    return t;
}

constexpr std::array<uint8_t, PaletteTableBytes> kTable = buildTable();

// Reassembles the stored bytes into 0xRRGGBB, the notation of the control points: the bytes 18 11
// 00 (hex) of iron's entry 0 become 0x001118.
constexpr uint32_t bgrAt(int p, int k)
{
    const size_t at = (size_t(p) * 256 + size_t(k)) * 3;
    return (uint32_t(kTable[at + 2]) << 16) | (uint32_t(kTable[at + 1]) << 8) | kTable[at];
}

// The colours the palettes are known by (entries 0, 128 and 255 as 0xRRGGBB).
static_assert(bgrAt(0, 0) == 0xffffff && bgrAt(0, 128) == 0x7f7f7f && bgrAt(0, 255) == 0x000000);
static_assert(bgrAt(2, 0) == 0x001118 && bgrAt(2, 128) == 0xef533f && bgrAt(2, 255) == 0xf4fff9);
static_assert(bgrAt(9, 128) == 0xbe7e00 && bgrAt(12, 128) == 0xfdfdfd && bgrAt(12, 255) == 0x010101);
static_assert(bgrAt(13, 131) == 0xfff800 && bgrAt(14, 128) == 0x989896);

// One row per palette, and its position in kNames is the palette index. Rows must therefore stay
// in the order in which buildTable numbers the palettes. A menuText of 0 means no menu text.
struct PaletteName
{
    const char *identifier;
    const char *bitmap;
    int menuText;
};

// Menu texts: UI texts 376 to 384 ("Black hot" ... "Amber"); the others have none.
constexpr PaletteName kNames[PaletteCount] = {
    {"BlackHot", "黑热.bmp", 376},       {"WhiteHot", "白热.bmp", 377},
    {"Iron", "铁红.bmp", 378},           {"Rainbow", "彩虹.bmp", 379},
    {"Lava", "熔岩.bmp", 380},           {"RainbowHC", "彩虹增强.bmp", 381},
    {"MoltenMetal", "熔融金属.bmp", 382}, {"BlueRed", "蓝红.bmp", 383},
    {"Amber", "琥珀色.bmp", 384},        {"AmberReversal", "琥珀反转.bmp", 0},
    {"Arctic", "冰蓝.bmp", 0},           {"HighContrast", "高对比度.bmp", 0},
    {"GrayReversal", "灰度反转.bmp", 0},  {"HTRed", "高温红.bmp", 0},
    {"LTBlue", "低温蓝.bmp", 0},
};

// Uses the same index order as kNames, and each path must end in the bitmap name given there. A
// new palette needs an entry in both arrays, since missing initialisers would compile and leave
// null pointers.
constexpr const char *kBitmapPaths[PaletteCount] = {
    ":/Image/res/色标/黑热.bmp",     ":/Image/res/色标/白热.bmp",     ":/Image/res/色标/铁红.bmp",
    ":/Image/res/色标/彩虹.bmp",     ":/Image/res/色标/熔岩.bmp",     ":/Image/res/色标/彩虹增强.bmp",
    ":/Image/res/色标/熔融金属.bmp", ":/Image/res/色标/蓝红.bmp",     ":/Image/res/色标/琥珀色.bmp",
    ":/Image/res/色标/琥珀反转.bmp", ":/Image/res/色标/冰蓝.bmp",     ":/Image/res/色标/高对比度.bmp",
    ":/Image/res/色标/灰度反转.bmp", ":/Image/res/色标/高温红.bmp",   ":/Image/res/色标/低温蓝.bmp",
};

// Negative indices must be caught here, before PaletteRow converts the index to size_t.
bool inRange(int index) { return index >= 0 && index < PaletteCount; }

} // namespace

// Constant-initialised from the compile-time evaluation above: no code runs at start-up.
const std::array<uint8_t, PaletteTableBytes> PaletteTable = kTable;

const uint8_t *PaletteRow(int index)
{
    // Palette 2, for example, starts at byte 2 * 768 = 1536.
    return inRange(index) ? PaletteTable.data() + size_t(index) * PaletteRowBytes : nullptr;
}

const char *PaletteIdentifier(int index) { return inRange(index) ? kNames[index].identifier : nullptr; }

const char *PaletteBitmapPath(int index) { return inRange(index) ? kBitmapPaths[index] : nullptr; }

const char *PaletteBitmapName(int index) { return inRange(index) ? kNames[index].bitmap : nullptr; }

// The result 0 covers both an index out of range and palettes 9 to 14, so it cannot be used to
// tell whether an index is valid.
int PaletteMenuTextNumber(int index) { return inRange(index) ? kNames[index].menuText : 0; }
