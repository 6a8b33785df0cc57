#include "OnvifCall.h"

#include <cstring>

namespace onvif {

std::string recordText(const char *buffer)
{
    if (!buffer)
        return std::string();
    return std::string(buffer, strnlen(buffer, DUZ_ONVIF_TEXT_SIZE - 1));
}

} // namespace onvif
