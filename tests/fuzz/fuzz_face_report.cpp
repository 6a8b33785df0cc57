// The face camera's target reports: never read past the report, never more than 30 boxes.
#include "HalvoCamera.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Copy so the report ends exactly where the fuzzer's bytes end.
    const std::vector<uint8_t> report(data, data + size);
    QJ_SENSE_RECT sense[HalvoCamera::kMaxFaces];
    FaceBox pixels[HalvoCamera::kMaxFaces];
    const int n = HalvoCamera::convertReport(report.data(), report.size(), sense, pixels);
    if (n > HalvoCamera::kMaxFaces || (n > 0 && size < 12 + 24 * size_t(n)))
        std::abort();
    return 0;
}
