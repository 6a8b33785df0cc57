// Writes an example calibration block to a file: mt_block_gen <preset> <file>.
// Without arguments it lists the presets.
#include "MtBlockPresets.h"

#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mt_block_gen <preset> <file>\npresets:");
        for (const std::string &n : MtBlockPresets::names())
            std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::vector<uint8_t> block = MtBlockPresets::make(argv[1]);
    if (block.empty()) {
        std::fprintf(stderr, "unknown preset %s\n", argv[1]);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char *>(block.data()), std::streamsize(block.size()));
    return out ? 0 : 1;
}
