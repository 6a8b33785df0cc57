// Writes a framed upgrade file: make_upgrade_file PATH KIND IMAGE_BYTES (the image is a
// byte pattern that never holds a frame start).
#include "UpgradeFile.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_upgrade_file PATH KIND IMAGE_BYTES\n");
        return 2;
    }
    const int kind = std::atoi(argv[2]);
    const long bytes = std::atol(argv[3]);
    if (kind < 0 || kind >= kUpgradeFileKinds || bytes <= 0) {
        std::fprintf(stderr, "make_upgrade_file: bad kind or size\n");
        return 2;
    }
    std::vector<uint8_t> image(static_cast<size_t>(bytes));
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t((i * 7 + i / 251) % 255);
    std::vector<uint8_t> out(qj_UpgradeSizeBound(image.size()));
    const size_t n = qj_UpgradeFileMake(out.data(), image.data(), image.size(), kind);
    FILE *f = std::fopen(argv[1], "wb");
    if (!f || n == 0 || std::fwrite(out.data(), 1, n, f) != n || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_upgrade_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
