#pragma once

#include "DUZ_SDK_DHCP.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DhcpServer;

// The library's state behind its exports: the one configuration record, the registered
// callback, the folder of its files and the server thread. Created, and auto-initialised
// (defaults, adapter scan, "dhcp_ini.json"), on the first call of any export.
class DhcpLibrary
{
public:
    static DhcpLibrary &instance();

    // The record lent to callers. The setters and the server go through updateConfig and
    // configSnapshot, which hold the record's lock.
    DhcpServerConfig *config() { return &m_config; }
    DhcpServerConfig configSnapshot();
    void updateConfig(const std::function<void(DhcpServerConfig &)> &change);

    // Folder of "dhcp_ini.json" and "dhcp_hisrory.json": DUZ_DHCP_DIR when set, else the
    // folder of the library file; empty when neither is known (nothing is loaded or saved).
    std::string dataDir() const;
    std::string filePath(const char *name) const; // empty when dataDir() is

    void saveSettings();

    int open();
    int isOpen();
    int close();

    void setCallback(DhcpAckCallback callback) { m_callback.store(callback); }
    DhcpAckCallback callback() const { return m_callback.load(); }

private:
    DhcpLibrary();
    ~DhcpLibrary();
    void autoInitialise();

    DhcpServerConfig m_config;
    std::mutex m_configMutex;
    std::atomic<DhcpAckCallback> m_callback{nullptr};
    std::mutex m_lifecycleMutex;
    std::unique_ptr<DhcpServer> m_server;
};
