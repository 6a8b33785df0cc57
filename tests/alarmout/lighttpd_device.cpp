// Debian's lighttpd as another maker's alarm-output device for the end-to-end scripts: Digest
// login (user admin, password pw) on 127.0.0.1 port 80 of the caller's network namespace.
// Prints "ready <folder>" once it answers (the folder holds record.jsonl, one line per
// request that passed the login) and serves until its standard input closes.
#include "LighttpdDevice.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LighttpdDevice device;
    if (!device.ready) {
        std::fprintf(stderr, "lighttpd did not answer on 127.0.0.1:8080\n");
        return 1;
    }
    std::printf("ready %s\n", qPrintable(device.path(QString()).chopped(1)));
    std::fflush(stdout);
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    device.stop();
    return 0;
}
