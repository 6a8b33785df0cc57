// A small host program for the DHCP library, run by the namespace tests inside the server's
// network namespace. It reads one command per line on standard input and answers on standard
// output; acknowledgement callbacks print "ACK <mac> <ip> <mask> <router>" and every
// diagnostic line of the library is echoed as "LOG <line>".
//
// Commands: config | open | isopen | close | start A.B.C.D | mask A.B.C.D | router A.B.C.D |
//           limit <hex bytes> <count> | callback on|off | quit
#include "DUZ_SDK_DHCP.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>

namespace {
std::mutex g_outMutex;

void out(const std::string &line)
{
    std::lock_guard<std::mutex> lock(g_outMutex);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string ip(const uint8_t *b)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return buf;
}

std::string mac(const uint8_t *b)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    return buf;
}

void onAck(const uint8_t *m, const uint8_t *i, const uint8_t *mask, const uint8_t *router)
{
    out("ACK " + mac(m) + " " + ip(i) + " " + ip(mask) + " " + ip(router));
}

void onLine(const char *line)
{
    std::string text(line);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    out("LOG " + text);
}

bool parseIp(const std::string &text, uint8_t outIp[4])
{
    unsigned a, b, c, d;
    char extra;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4 || a > 255 || b > 255
        || c > 255 || d > 255)
        return false;
    outIp[0] = uint8_t(a);
    outIp[1] = uint8_t(b);
    outIp[2] = uint8_t(c);
    outIp[3] = uint8_t(d);
    return true;
}
}

int main()
{
    DUZ_DhcpSetDebugSink(onLine);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string cmd, arg, arg2;
        words >> cmd >> arg >> arg2;
        if (cmd == "config") {
            const DhcpServerConfig *c = DUZ_GetDhcpConfig();
            out("CONFIG limit_mac=" + mac(c->limit_mac) + " limit_len=" + std::to_string(c->limit_len)
                + " ini_ip=" + ip(c->ini_ip) + " mask=" + ip(c->subnet_mask) + " router=" + ip(c->router)
                + " index=" + std::to_string(c->index));
        } else if (cmd == "open") {
            out("OPEN " + std::to_string(DUZ_DhcpOpen()));
        } else if (cmd == "isopen") {
            out("ISOPEN " + std::to_string(DUZ_DhcpIsOpen()));
        } else if (cmd == "close") {
            out("CLOSE " + std::to_string(DUZ_DhcpClose()));
        } else if (cmd == "start" || cmd == "mask" || cmd == "router") {
            uint8_t value[4];
            if (!parseIp(arg, value)) {
                out("ERROR bad address");
                continue;
            }
            if (cmd == "start")
                DUZ_DhcpSetStartingIp(value);
            else if (cmd == "mask")
                DUZ_DhcpSetSubNetMask(value);
            else
                DUZ_DhcpSetRouter(value);
            out("OK");
        } else if (cmd == "limit") {
            uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};
            for (size_t i = 0; i + 1 < arg.size() && i / 2 < 6; i += 2)
                bytes[i / 2] = uint8_t(std::stoul(arg.substr(i, 2), nullptr, 16));
            DUZ_DhcpSetLimitMac(bytes, std::stoi(arg2));
            out("OK");
        } else if (cmd == "callback") {
            DUZ_DhcpSetCallback(arg == "on" ? onAck : nullptr);
            out("OK");
        } else if (cmd == "quit") {
            break;
        } else if (!cmd.empty()) {
            out("ERROR unknown command");
        }
    }
    DUZ_DhcpClose();
    out("BYE");
    return 0;
}
