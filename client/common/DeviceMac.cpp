#include "DeviceMac.h"

#include "NetworkAdapters.h"

#include <QDebug>

#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Twenty 640-byte records fill the 12,800-byte table the adapters are read into.
constexpr int kAdapterCapacity = 12800 / 640;

std::mutex &tableLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<NetworkAdapter> &table()
{
    static std::vector<NetworkAdapter> adapters;
    return adapters;
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The adapter name occurs in the text and is not part of a longer name there.
bool containsWholeName(const std::string &text, const std::string &name)
{
    if (name.empty())
        return false;
    for (size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos + 1)) {
        const size_t end = pos + name.size();
        if (end == text.size() || !isNameChar(text[end]))
            return true;
    }
    return false;
}

} // namespace

void loadAdapterTable()
{
    std::vector<NetworkAdapter> adapters;
    const int rc = NetworkAdapters::read(adapters, kAdapterCapacity);
    std::lock_guard<std::mutex> guard(tableLock());
    if (rc != NetworkAdapters::Success) {
        qDebug("Reruvere-VID: GetAdaptersInfo failed error.\n");
        return;
    }
    table() = std::move(adapters);
    for (const NetworkAdapter &a : table()) {
        qDebug("Reruvere-VID: AdapterName:%s", a.name.toLocal8Bit().constData());
        qDebug("Reruvere-VID: Description:%s", a.description.toLocal8Bit().constData());
        qDebug("Reruvere-VID: MAC Addr:%02X:%02X:%02X:%02X:%02X:%02X", a.mac[0], a.mac[1], a.mac[2], a.mac[3],
               a.mac[4], a.mac[5]);
    }
}

int DeviceMac::GetMac(const std::string &deviceName, uint8_t mac[6])
{
    if (!mac)
        return 0;
    std::lock_guard<std::mutex> guard(tableLock());
    const NetworkAdapter *hit = nullptr;
    for (const NetworkAdapter &a : table())
        if (a.name.toStdString() == deviceName) {
            hit = &a;
            break;
        }
    if (!hit)
        for (const NetworkAdapter &a : table())
            if (containsWholeName(deviceName, a.name.toStdString())) {
                hit = &a;
                break;
            }
    if (!hit)
        return 0;
    std::memcpy(mac, hit->mac.data(), 6);
    return 1;
}
