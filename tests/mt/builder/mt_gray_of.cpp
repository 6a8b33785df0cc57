// Prints the raw value ("gray") the measurement library gives each temperature under a
// calibration block, one a line: mt_gray_of <block file> <degrees>...
// The camera simulator paints its scenes with these values (see scripts/demo).
#include "DUZ_SDK_MT.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mt_gray_of <block file> <degrees>...\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (block.size() < sizeof(MtParamData)) {
        std::fprintf(stderr, "mt_gray_of: %s holds no calibration block\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> memory(static_cast<size_t>(qj_MTLibGetNeedMemSize()));
    void *h = nullptr;
    const int opened = qj_MTLibOpen(&h, memory.data(), uint32_t(memory.size()),
                                    reinterpret_cast<const MtParamData *>(block.data()));
    if (opened != MT_RESULT_OK) {
        std::fprintf(stderr, "mt_gray_of: the library refuses %s (%d)\n", argv[1], opened);
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        char *end = nullptr;
        const float degrees = std::strtof(argv[i], &end);
        int16_t gray = 0;
        if (end == argv[i] || *end || qj_MTLibTemperToGray(h, &gray, degrees) != MT_RESULT_OK) {
            std::fprintf(stderr, "mt_gray_of: no gray for %s\n", argv[i]);
            status = 1;
            break;
        }
        std::printf("%d\n", int(gray));
    }
    qj_MTLibClose(h);
    return status;
}
