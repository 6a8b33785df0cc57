/*
 * Turns a preset name into the bytes of an example block by filling a parameter struct and calling
 * its build(). Names that start with b go through MtBParams, those that start with a through
 * MtAParams. The list in names() and the branches in make() are kept in step by hand, so a new
 * preset needs an entry in both.
 */
#include "MtBlockPresets.h"

#include "MtModelABlock.h"
#include "MtModelBBlock.h"

namespace MtBlockPresets {

std::vector<std::string> names()
{
    return {"b-simple", "b-two-lens", "b-four-lens", "a-header-only", "a-realistic", "a-v1100", "a-v1101", "a-hot-area"};
}

std::vector<uint8_t> make(const std::string &name)
{
    if (name == "b-simple")
        return MtBParams::simple().build();
    if (name == "b-two-lens" || name == "b-four-lens") {
        MtBParams p;
        const int lenses = name == "b-two-lens" ? 2 : 4;
        for (int i = 0; i < lenses; ++i) {
            // The shift changes only the gain of the lens's first range: four lenses carry 1024,
            // 1034, 1044 and 1054.
            MtBLens l = MtBParams::fullLens("LENS" + std::to_string(i), 10 * i);
            l.factory = {{-150, -160}, {300, 290}, {1000, 1010}, {5000, 5030}};
            l.user = {{0, -10}, {2000, 2000}};
            l.distCal = {{10, 1000}, {100, 900}};
            p.lenses.push_back(l);
        }
        // The last lens is current, index 1 of two or 3 of four.
        p.currentLens = uint8_t(lenses - 1);
        p.factoryOn = 1;
        p.userOn = 1;
        p.userOffsetOn = 1;
        p.userOffset = 5;
        p.emissivity = 0.9f;
        p.emissOffset = 0.02f;
        p.distance = 50;
        p.transmission = 980;
        return p.build();
    }
    if (name == "a-header-only") {
        MtAParams p;
        // With no sections the block is just its 36-byte header.
        p.include.fill(false);
        return p.build();
    }
    if (name == "a-realistic" || name == "a-v1100" || name == "a-v1101" || name == "a-hot-area") {
        MtAParams p = MtAParams::realistic();
        if (name == "a-v1100")
            p.version = 1100;
        if (name == "a-v1101")
            p.version = 1101;
        if (name == "a-hot-area") {
            p.version = 1300;
            p.hotScale = 40;
            p.hotRefCount = 25;
        }
        return p.build();
    }
    return {};
}

} // namespace MtBlockPresets
