// Writes the device-list file "config" of the demo: one managed camera per simulated camera,
// with the project's own record code, so the client reads it as it reads any other.
//
//   demo_config [--scheduled-recording[=FIRST-LAST]] CONFIG_PATH USER PASSWORD IP:RTSP_PORT:COMMAND_PORT[:ONVIF_PORT]...
//
// --scheduled-recording switches every camera's weekly scheduled recording on for the
// whole week, or with FIRST-LAST for those of the week's half hours only (0 is Monday
// 00:00-00:30, 1007 Sunday 23:30-24:00), so a schedule can be made to end soon.
// With ONVIF_PORT the camera is reached through ONVIF as well: its ONVIF record names the
// device service on that port.
#include "DeviceListFile.h"
#include "SecretProtector.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString scheduleFlag = QStringLiteral("--scheduled-recording");
    const bool scheduled = args.size() > 1 && args[1].startsWith(scheduleFlag);
    int firstSlot = 0, lastSlot = 1007;
    if (scheduled) {
        const QString range = args[1].mid(scheduleFlag.size());
        if (!range.isEmpty()) {
            const QStringList ends = range.mid(1).split(QLatin1Char('-'));
            bool ok1 = false, ok2 = false;
            if (range[0] == QLatin1Char('=') && ends.size() == 2) {
                firstSlot = ends[0].toInt(&ok1);
                lastSlot = ends[1].toInt(&ok2);
            }
            if (!ok1 || !ok2 || firstSlot < 0 || lastSlot > 1007 || firstSlot > lastSlot) {
                std::fprintf(stderr, "demo_config: --scheduled-recording=FIRST-LAST takes half hours 0 to 1007\n");
                return 2;
            }
        }
        args.removeAt(1);
    }
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: demo_config [--scheduled-recording[=FIRST-LAST]] CONFIG_PATH USER PASSWORD IP:RTSP_PORT:COMMAND_PORT[:ONVIF_PORT]...\n");
        return 2;
    }
    QMap<QString, PtrDeviceData> devices;
    int n = 0;
    for (const QString &camera : args.mid(4)) {
        const QStringList parts = camera.split(QLatin1Char(':'));
        bool rtspOk = false, commandOk = false, onvifOk = parts.size() == 3;
        const int rtspPort = parts.value(1).toInt(&rtspOk);
        const int commandPort = parts.value(2).toInt(&commandOk);
        const int onvifPort = parts.size() == 4 ? parts[3].toInt(&onvifOk) : 0;
        if (parts.size() < 3 || parts.size() > 4 || !rtspOk || !commandOk || !onvifOk || rtspPort <= 0
            || rtspPort > 65535 || commandPort <= 0 || commandPort > 65535 || onvifPort < 0 || onvifPort > 65535) {
            std::fprintf(stderr, "demo_config: not IP:RTSP_PORT:COMMAND_PORT: %s\n", qPrintable(camera));
            return 2;
        }
        ++n;
        auto device = PtrDeviceData::create();
        device->ip = parts[0];
        device->deviceName = QStringLiteral("Demo camera %1").arg(n);
        device->modelName = QStringLiteral("Demo");
        device->userName = args[2];
        device->password = args[3];
        device->rtspPort = rtspPort;
        device->setCommandPort(commandPort);
        device->setStreamMode(2); // RTSP over TCP: nothing but the one connection per stream
        if (scheduled) {
            device->scheduleOn = true;
            device->scheduleRow1On = true;
            device->weeklySchedule.fill('\0');
            for (int slot = firstSlot; slot <= lastSlot && slot < device->weeklySchedule.size(); ++slot)
                device->weeklySchedule[slot] = '\1';
        }
        auto channel = PtrDeviceChannel::create();
        channel->streamUrl = QStringLiteral("rtsp://%1:%2/mainstream").arg(parts[0]).arg(rtspPort);
        channel->displayName = QStringLiteral("Channel1");
        device->channels << channel;
        if (onvifPort > 0) {
            device->deviceName = QStringLiteral("Demo ONVIF camera %1").arg(n);
            device->ptzProtocol = 1;
            device->onvifPort = onvifPort;
            device->deviceServiceAddr = QStringLiteral("http://%1:%2/onvif/device_service").arg(parts[0]).arg(onvifPort);
            device->onvif = OnvifDeviceHandle::create();
            if (OnvifDeviceRecord *r = device->onvif->get()) {
                const auto put = [](char *buffer, const QString &text) {
                    std::strncpy(buffer, text.toUtf8().constData(), DUZ_ONVIF_TEXT_SIZE - 1);
                };
                // What adding the camera through ONVIF leaves in the record: its services
                // and the main stream's profile.
                const QString base = QStringLiteral("http://%1:%2/onvif/").arg(parts[0]).arg(onvifPort);
                device->mediaServiceAddr = base + QStringLiteral("media_service");
                device->ptzServiceAddr = base + QStringLiteral("ptz_service");
                device->imagingServiceAddr = base + QStringLiteral("imaging_service");
                put(r->deviceServerAddr, device->deviceServiceAddr);
                put(r->mediaServerAddr, device->mediaServiceAddr);
                put(r->ptzServerAddr, device->ptzServiceAddr);
                put(r->imagingServerAddr, device->imagingServiceAddr);
                put(r->profiles[0].profileToken, QStringLiteral("Profile_1"));
                put(r->profiles[0].videoSourceToken, QStringLiteral("VideoSource_1"));
                put(r->deviceIp, parts[0]);
                put(r->userName, args[2]);
                put(r->password, args[3]);
                r->onvifPort = onvifPort;
            }
        }
        devices.insert(device->ip, device);
    }
    if (DeviceListFile::save(args[1], devices, SecretProtector()) != 1) {
        std::fprintf(stderr, "demo_config: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
