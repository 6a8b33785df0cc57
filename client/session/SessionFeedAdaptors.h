#pragma once
// Pull callbacks for the measurement-object client's packet mode (qj_MOOpenPacket): each reads
// what its socket has, feeds it to the connection's reply-frame assembler and lends the next
// whole message. Used by the session loops that read reply frames through an assembler.

#include <cstdint>
#include <memory>

class QIODevice;
class QUdpSocket;
class ReplyFrameAssembler;

// One per client, built by the loop that opens it; every socket not used may stay null (or -1).
struct SessionFeedContext
{
    static constexpr int kMessageBytes = 1024 * 1024;

    ReplyFrameAssembler *assembler = nullptr;
    QUdpSocket *udp = nullptr;
    QIODevice *tcp = nullptr;
    int socketHandle = -1;         // a plain datagram socket
    char *receiveBuffer = nullptr; // what one read may fill
    int receiveBytes = 0;
    std::unique_ptr<uint8_t[]> message{new uint8_t[kMessageBytes]};
};

// (context, out message, out length, out reply code) -> the assembler's slot, or -1 when no
// message is whole. The message stays valid until the next call on the same context.
int tcpFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode);
int udpFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode);
int winsockFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode);
// Writes to the context's TCP socket; non-zero when some bytes were accepted.
int tcpSendAdaptor(void *context, const uint8_t *data, int length);
