// Named example blocks, shared by the tests, the block generator tool and the fuzz corpus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MtBlockPresets {
// Names: "b-simple", "b-two-lens", "b-four-lens", "a-header-only", "a-realistic",
// "a-v1100", "a-v1101", "a-hot-area". Empty result for an unknown name.
std::vector<uint8_t> make(const std::string &name);
std::vector<std::string> names();
} // namespace MtBlockPresets
