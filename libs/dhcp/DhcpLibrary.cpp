#include "DhcpLibrary.h"

#include "DhcpAdapterScan.h"
#include "DhcpDebug.h"
#include "DhcpServer.h"
#include "DhcpSettingsFile.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

DhcpLibrary &DhcpLibrary::instance()
{
    // Never destroyed: the record is lent for the life of the process, and a server thread
    // still running at exit must not find its library gone.
    static DhcpLibrary *library = new DhcpLibrary;
    return *library;
}

DhcpLibrary::DhcpLibrary()
{
    autoInitialise();
}

DhcpLibrary::~DhcpLibrary() = default;

void DhcpLibrary::autoInitialise()
{
    std::memset(&m_config, 0, sizeof m_config);
    const uint8_t limitMac[6] = {0xCC, 0, 0, 0, 0, 0};
    std::memcpy(m_config.limit_mac, limitMac, 6);
    m_config.limit_len = 0;
    const uint8_t ini[4] = {192, 168, 7, 2};
    const uint8_t mask[4] = {255, 255, 255, 0};
    const uint8_t router[4] = {192, 168, 7, 1};
    std::memcpy(m_config.ini_ip, ini, 4);
    std::memcpy(m_config.subnet_mask, mask, 4);
    std::memcpy(m_config.router, router, 4);
    m_config.index = 0;
    DhcpDebug::write("DUZ-DHCP: Auto Ini\n");

    DhcpAdapterScan::apply(m_config);
    const uint8_t *s = m_config.ini_ip;
    const uint8_t *m = m_config.subnet_mask;
    const uint8_t *r = m_config.router;
    DhcpDebug::write("DUZ-DHCP: Ini: Start Ip:     %d.%d.%d.%d\n", s[0], s[1], s[2], s[3]);
    DhcpDebug::write("DUZ-DHCP: Ini: Sub Net Mask: %d.%d.%d.%d\n", m[0], m[1], m[2], m[3]);
    DhcpDebug::write("DUZ-DHCP: Ini: Router:       %d.%d.%d.%d\n", r[0], r[1], r[2], r[3]);

    const std::string path = filePath("dhcp_ini.json");
    if (!path.empty())
        DhcpSettingsFile::load(path, m_config);
}

DhcpServerConfig DhcpLibrary::configSnapshot()
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_config;
}

void DhcpLibrary::updateConfig(const std::function<void(DhcpServerConfig &)> &change)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    change(m_config);
}

std::string DhcpLibrary::dataDir() const
{
    const char *overrideDir = std::getenv("DUZ_DHCP_DIR");
    if (overrideDir && *overrideDir)
        return overrideDir;
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&DUZ_GetDhcpConfig), &info) || !info.dli_fname)
        return std::string();
    std::string file = info.dli_fname;
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return file.substr(0, slash);
}

std::string DhcpLibrary::filePath(const char *name) const
{
    const std::string dir = dataDir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

void DhcpLibrary::saveSettings()
{
    const std::string path = filePath("dhcp_ini.json");
    if (!path.empty())
        DhcpSettingsFile::save(path, configSnapshot());
}

int DhcpLibrary::open()
{
    std::lock_guard<std::mutex> lock(m_lifecycleMutex);
    if (m_server)
        return 0;
    std::unique_ptr<DhcpServer> server(new DhcpServer(*this));
    if (!server->start())
        return 0; // the port could not be bound; the thread has ended
    m_server = std::move(server);
    return 1;
}

int DhcpLibrary::isOpen()
{
    std::lock_guard<std::mutex> lock(m_lifecycleMutex);
    return m_server && m_server->running() ? 1 : 0;
}

int DhcpLibrary::close()
{
    std::lock_guard<std::mutex> lock(m_lifecycleMutex);
    if (m_server) {
        m_server->stop();
        m_server.reset();
    }
    return 0;
}
