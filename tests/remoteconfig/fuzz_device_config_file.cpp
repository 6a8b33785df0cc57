// Fuzz target: arbitrary bytes as an imported configuration file, checked against a camera
// record whose magic word comes from the input's first four bytes (or no record at all).
#include "DeviceConfigFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DEVICE_INFO current{};
    const bool haveRecord = size >= 4;
    if (haveRecord)
        std::memcpy(current.bytes, data, 4);
    const uint8_t *fileData = haveRecord ? data + 4 : data;
    const size_t fileSize = haveRecord ? size - 4 : size;
    const QByteArray file(reinterpret_cast<const char *>(fileData), int(fileSize));
    const DeviceConfigFile::Check check = DeviceConfigFile::check(file, haveRecord ? &current : nullptr);
    if (!DeviceConfigFile::checkName(check))
        std::abort();
    // Only a whole record of the camera's own kind passes.
    if (check == DeviceConfigFile::Valid &&
        (!haveRecord || fileSize != DEVICE_INFO::kSize || std::memcmp(fileData, current.bytes, 4) != 0))
        std::abort();
    if (haveRecord && fileSize == DEVICE_INFO::kSize && std::memcmp(fileData, current.bytes, 4) == 0 &&
        check != DeviceConfigFile::Valid)
        std::abort();
    return 0;
}
