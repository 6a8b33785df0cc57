// Writes the seeds of fuzz_icmp_echo_reply: the program's echo request sent to 127.0.0.1 and
// the kernel's replies as an ICMP socket receives them (as root, whole IPv4 datagrams).
//   make_ping_seeds OUTPUT_FOLDER
#include "CPing.h"
#include "IcmpSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

#include <cstdio>
#include <string>

namespace {
bool put(const std::string &path, const uint8_t *head, size_t headSize, const uint8_t *body, size_t bodySize)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(head, 1, headSize, f) == headSize && std::fwrite(body, 1, bodySize, f) == bodySize;
    return std::fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ping_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/fuzz_icmp_echo_reply/";
    IcmpSocket socket;
    if (!socket.isOpen() || !socket.isRaw()) {
        std::fprintf(stderr, "a raw ICMP socket is needed (root)\n");
        return 1;
    }
    sockaddr_in to {};
    to.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    CPing ping;
    if (!ping.sendEchoRequest(socket, to)) {
        std::fprintf(stderr, "request not sent\n");
        return 1;
    }
    // The raw socket also sees the request going out on loopback: the reply is type 0.
    uint8_t reply[CPing::MaxReplySize];
    long n = 0;
    for (int i = 0; i < 4; ++i) {
        pollfd p {socket.fd(), POLLIN, 0};
        if (::poll(&p, 1, 2000) != 1)
            break;
        sockaddr_in from {};
        n = socket.receive(reply, sizeof reply, &from);
        if (n > 20 && reply[20] == 0)
            break;
        n = 0;
    }
    if (n <= 20) {
        std::fprintf(stderr, "no echo reply from 127.0.0.1\n");
        return 1;
    }
    // Selector bytes: raw or datagram form, the datagram socket's TTL, the buffer cut.
    const uint8_t rawWhole[3] = {1, 0, uint8_t(CPing::MaxReplySize - 1)};
    const uint8_t rawCut[3] = {1, 0, 30};
    const uint8_t dgramWhole[3] = {0, 64, uint8_t(CPing::MaxReplySize - 1)};
    const uint8_t dgramCut[3] = {0, 255, 25};
    bool ok = put(out + "raw", rawWhole, 3, reply, size_t(n));
    ok &= put(out + "raw-cut", rawCut, 3, reply, size_t(n));
    ok &= put(out + "datagram", dgramWhole, 3, reply + 20, size_t(n - 20));
    ok &= put(out + "datagram-cut", dgramCut, 3, reply + 20, size_t(n - 20));
    return ok ? 0 : 1;
}
