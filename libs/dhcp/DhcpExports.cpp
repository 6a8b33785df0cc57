// The exported C interface of DUZ_SDK_DHCP. Each export creates (and so auto-initialises)
// the library state on first use.
#include "DUZ_SDK_DHCP.h"

#include "DhcpDebug.h"
#include "DhcpLibrary.h"

#include <cstddef>
#include <cstring>

static_assert(sizeof(DhcpServerConfig) == 28, "DhcpServerConfig layout");
static_assert(offsetof(DhcpServerConfig, limit_len) == 8, "DhcpServerConfig layout");
static_assert(offsetof(DhcpServerConfig, ini_ip) == 12, "DhcpServerConfig layout");
static_assert(offsetof(DhcpServerConfig, subnet_mask) == 16, "DhcpServerConfig layout");
static_assert(offsetof(DhcpServerConfig, router) == 20, "DhcpServerConfig layout");
static_assert(offsetof(DhcpServerConfig, index) == 24, "DhcpServerConfig layout");

extern "C" {

DUZ_DHCP_API int DUZ_DhcpOpen(void)
{
    return DhcpLibrary::instance().open();
}

DUZ_DHCP_API int DUZ_DhcpIsOpen(void)
{
    return DhcpLibrary::instance().isOpen();
}

DUZ_DHCP_API int DUZ_DhcpClose(void)
{
    return DhcpLibrary::instance().close();
}

DUZ_DHCP_API DhcpServerConfig *DUZ_GetDhcpConfig(void)
{
    return DhcpLibrary::instance().config();
}

DUZ_DHCP_API int DUZ_DhcpSetLimitMac(const uint8_t *mac, int32_t count)
{
    DhcpLibrary &library = DhcpLibrary::instance();
    if (count < 0 || (count > 0 && !mac))
        return 0;
    library.updateConfig([mac, count](DhcpServerConfig &c) {
        if (count > 0)
            std::memcpy(c.limit_mac, mac, size_t(count < 6 ? count : 6));
        if (count <= 6)
            c.limit_len = count;
    });
    return 0;
}

DUZ_DHCP_API int DUZ_DhcpSetStartingIp(const uint8_t *ip)
{
    DhcpLibrary &library = DhcpLibrary::instance();
    if (ip)
        library.updateConfig([ip](DhcpServerConfig &c) { std::memcpy(c.ini_ip, ip, 4); });
    return 0;
}

DUZ_DHCP_API int DUZ_DhcpSetSubNetMask(const uint8_t *mask)
{
    DhcpLibrary &library = DhcpLibrary::instance();
    if (mask)
        library.updateConfig([mask](DhcpServerConfig &c) { std::memcpy(c.subnet_mask, mask, 4); });
    return 0;
}

DUZ_DHCP_API int DUZ_DhcpSetRouter(const uint8_t *router)
{
    DhcpLibrary &library = DhcpLibrary::instance();
    if (router)
        library.updateConfig([router](DhcpServerConfig &c) { std::memcpy(c.router, router, 4); });
    return 0;
}

DUZ_DHCP_API int DUZ_DhcpSetCallback(DhcpAckCallback callback)
{
    DhcpLibrary::instance().setCallback(callback);
    return 0;
}

DUZ_DHCP_API int DUZ_DhcpSetDebugSink(DhcpDebugSink sink)
{
    // Set before the library state exists, so the auto-initialisation lines reach it too.
    DhcpDebug::setSink(sink);
    DhcpLibrary::instance();
    return 0;
}

} // extern "C"
