#include "RawAdapterWalk.h"

#include "DeviceMac.h"
#include "PacketCapture.h"
#include "RawEthernetTiming.h"
#include "RawSearchFrame.h"

#include <QDebug>
#include <QElapsedTimer>

#include <arpa/inet.h>

#include <cstdio>
#include <vector>

namespace {

qint64 elapsed(const QElapsedTimer *timer) { return timer ? timer->elapsed() : 0; }

} // namespace

bool RawAdapterWalk::run(const Work &work, const QElapsedTimer *timer)
{
    std::vector<PacketCapture::Device> devices;
    std::string error;
    if (!PacketCapture::findAllDevices(devices, error)) {
        qDebug().noquote() << "Reruvere-VID: Error in pcap_findalldevs: " + QString::fromLocal8Bit(error.c_str());
        return false;
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_findalldevs elapsed: %1").arg(elapsed(timer))
                       << (devices.empty() ? "Do Not Find network adapter" : "Find network adapter");
    loadAdapterTable();
    qDebug().noquote() << QStringLiteral("Reruvere-VID: Load Mac And Name %1").arg(elapsed(timer));

    int number = 0;
    for (const PacketCapture::Device &device : devices) {
        ++number;
        qDebug("Reruvere-VID: network adapter: %d. %s", number, device.name.c_str());
        if (device.description.find("VMware") != std::string::npos) {
            qDebug("Reruvere-VID: Find VMware Device! And Leave!");
            continue;
        }
        // Loopback is Ethernet on Linux but reaches no camera.
        if (device.loopback || device.name == "any")
            continue;
        // Looked up before opening: capture devices that are no adapter (D-Bus, netfilter,
        // Bluetooth monitors) are never opened, so none of them starts a service.
        qDebug("Reruvere-VID: Ready DeviceMac::GetMac");
        uint8_t mac[6] = {};
        if (!DeviceMac::GetMac(device.name, mac))
            continue;
        qDebug("Reruvere-VID: Success DeviceMac::GetMac");
        PacketCapture capture;
        const int rc = capture.open(device.name, 65536, true, RawEthernetTiming::get().readTimeoutMs, error);
        if (rc == PacketCapture::kPermissionDenied) {
            qDebug().noquote() << "Reruvere-VID: Mac-P search needs the right to capture frames (CAP_NET_RAW): "
                                      + QString::fromLocal8Bit(error.c_str());
            return false;
        }
        if (rc != 0) {
            qDebug().noquote() << "\nReruvere-VID: Unable to open the adapter. Error: "
                                      + QString::fromLocal8Bit(error.c_str());
            continue;
        }
        qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_open_live elapsed: %1").arg(elapsed(timer));
        if (!capture.isEthernet()) {
            std::fprintf(stderr, "\nThis program works only on Ethernet networks.\n");
            continue;
        }
        const uint32_t netmask = device.hasNetmask ? device.netmask : htonl(0xFFFFFF00u);
        const PacketCapture::FilterResult filter = capture.setFilter(RawSearchFrame::filterExpression(), netmask);
        if (filter == PacketCapture::FilterCompileFailed) {
            std::fprintf(stderr, "\nUnable to compile the packet filter. Check the syntax.\n");
            continue;
        }
        if (filter == PacketCapture::FilterSetFailed) {
            std::fprintf(stderr, "\nError setting the filter.\n");
            continue;
        }
        qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_setfilter elapsed: %1").arg(elapsed(timer));
        qDebug("\nReruvere-VID: listening on %s...\n", device.hasDescription ? device.description.c_str() : device.name.c_str());
        work(capture, mac);
        capture.close();
        qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_close elapsed: %1").arg(elapsed(timer));
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: pcap_freealldevs elapsed: %1").arg(elapsed(timer));
    return true;
}
