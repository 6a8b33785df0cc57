// Writes the device-list file "config" of the demo: one managed camera per simulated camera,
// with the project's own record code, so the client reads it as it reads any other.
//
//   demo_config [--scheduled-recording] CONFIG_PATH USER PASSWORD IP:RTSP_PORT:COMMAND_PORT...
//
// --scheduled-recording switches every camera's weekly scheduled recording on for the
// whole week.
#include "DeviceListFile.h"
#include "SecretProtector.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool scheduled = args.size() > 1 && args[1] == QLatin1String("--scheduled-recording");
    if (scheduled)
        args.removeAt(1);
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: demo_config [--scheduled-recording] CONFIG_PATH USER PASSWORD IP:RTSP_PORT:COMMAND_PORT...\n");
        return 2;
    }
    QMap<QString, PtrDeviceData> devices;
    int n = 0;
    for (const QString &camera : args.mid(4)) {
        const QStringList parts = camera.split(QLatin1Char(':'));
        bool rtspOk = false, commandOk = false;
        const int rtspPort = parts.value(1).toInt(&rtspOk);
        const int commandPort = parts.value(2).toInt(&commandOk);
        if (parts.size() != 3 || !rtspOk || !commandOk || rtspPort <= 0 || rtspPort > 65535 || commandPort <= 0
            || commandPort > 65535) {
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
            device->weeklySchedule.fill('\1');
        }
        auto channel = PtrDeviceChannel::create();
        channel->streamUrl = QStringLiteral("rtsp://%1:%2/mainstream").arg(parts[0]).arg(rtspPort);
        channel->displayName = QStringLiteral("Channel1");
        device->channels << channel;
        devices.insert(device->ip, device);
    }
    if (DeviceListFile::save(args[1], devices, SecretProtector()) != 1) {
        std::fprintf(stderr, "demo_config: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
