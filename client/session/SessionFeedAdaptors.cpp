/*
 * Turns bytes waiting on a socket into whole reply messages, at most one per call. The pull
 * callbacks differ in how they make their single read into the context's receive buffer; a shared
 * helper then pushes the bytes into the assembler and pops a message into the context's own
 * buffer. Sending bypasses the assembler.
 */
#include "SessionFeedAdaptors.h"

#include "ReplyFrameAssembler.h"

#include <QIODevice>
#include <QUdpSocket>

#include <sys/socket.h>

namespace {

// Hands the next whole message out of the assembler after `received` new bytes.
int feedAndPop(SessionFeedContext *c, long received, const uint8_t **message, int *length, int *replyCode)
{
    // A read of 0 or -1 pushes nothing, but the pop below still runs, as an earlier read may have
    // brought more than one message.
    if (received > 0)
        c->assembler->push(c->receiveBuffer, received);
    uint32_t messageLength = 0, code = 0;
    const int slot = c->assembler->pop(c->message.get(), &messageLength, &code);
    if (message)
        *message = c->message.get();
    // Length and code are left untouched when no message came out.
    if (slot >= 0) {
        if (length)
            *length = int(messageLength);
        if (replyCode)
            *replyCode = int(code);
    }
    return slot;
}

// Sockets are not tested here: a missing one just skips the read.
bool usable(const SessionFeedContext *c)
{
    return c && c->assembler && c->receiveBuffer && c->receiveBytes > 0;
}

} // namespace

int tcpFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode)
{
    auto *c = static_cast<SessionFeedContext *>(context);
    if (!usable(c))
        return -1;
    long received = 0;
    if (c->tcp && c->tcp->isOpen())
        received = long(c->tcp->read(c->receiveBuffer, c->receiveBytes));
    return feedAndPop(c, received, message, length, replyCode);
}

int udpFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode)
{
    auto *c = static_cast<SessionFeedContext *>(context);
    if (!usable(c))
        return -1;
    long received = 0;
    if (c->udp && c->udp->isValid() && c->udp->hasPendingDatagrams())
        received = long(c->udp->readDatagram(c->receiveBuffer, c->receiveBytes));
    return feedAndPop(c, received, message, length, replyCode);
}

int winsockFeedAdaptor(void *context, const uint8_t **message, int *length, int *replyCode)
{
    auto *c = static_cast<SessionFeedContext *>(context);
    if (!usable(c))
        return -1;
    long received = 0;
    // MSG_DONTWAIT makes an empty socket return -1 instead of blocking the loop.
    if (c->socketHandle >= 0)
        received = long(::recvfrom(c->socketHandle, c->receiveBuffer, size_t(c->receiveBytes), MSG_DONTWAIT,
                                   nullptr, nullptr));
    return feedAndPop(c, received, message, length, replyCode);
}

int tcpSendAdaptor(void *context, const uint8_t *data, int length)
{
    auto *c = static_cast<SessionFeedContext *>(context);
    if (!c || !c->tcp || !c->tcp->isOpen() || !data || length <= 0)
        return 0;
    return c->tcp->write(reinterpret_cast<const char *>(data), length) > 0 ? 1 : 0;
}
