// Reads a device list ("config") with the program's own reader and prints each camera's
// weekly recording plan as one JSON object: {"IP": {"on", "normal", "event", "alarm",
// "cells": [indexes of the set bytes]}}. Status 1 when the file does not read.
//
//   dump_device_plans CONFIG_PATH

#include "DeviceListFile.h"
#include "SecretProtector.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: dump_device_plans CONFIG_PATH\n");
        return 2;
    }
    QMap<QString, PtrDeviceData> devices;
    if (DeviceListFile::load(args[1], devices, SecretProtector()) != 1) {
        std::fprintf(stderr, "dump_device_plans: %s does not read\n", qPrintable(args[1]));
        return 1;
    }
    QJsonObject out;
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        const CDeviceData &d = *it.value();
        QJsonArray cells;
        for (int i = 0; i < d.weeklySchedule.size(); ++i)
            if (d.weeklySchedule[i])
                cells.append(i);
        out.insert(d.ip, QJsonObject{{"on", d.scheduleOn},
                                     {"normal", d.scheduleRow1On},
                                     {"event", d.scheduleRow2On},
                                     {"alarm", d.scheduleRow3On},
                                     {"cells", cells}});
    }
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
