// One short-lived SOAP exchange context: gSOAP runtime with the library's time-outs, the
// WS-Addressing header sent with every message and the UsernameToken digest.
#pragma once

#include "soapH.h"

#include <chrono>
#include <netinet/in.h>

namespace onvif {

// Time-outs in seconds (negative: microseconds, as the runtime reads them); the defaults are the
// library's. A whole call, from the first byte of the request to the last of the answer, is
// bounded by the longer of send and receive, not only the wait for each piece.
struct OnvifTimeouts {
    int connect = 5;
    int send = 5;
    int receive = 5;
    int searchReceive = 1;
};
OnvifTimeouts &timeouts();

// Replaces the network for every new session (used by the fuzzer to feed answers from memory).
struct OnvifTransportOverride {
    SOAP_SOCKET (*open)(struct soap *, const char *, const char *, int) = nullptr;
    int (*close)(struct soap *) = nullptr;
    int (*send)(struct soap *, const char *, size_t) = nullptr;
    size_t (*recv)(struct soap *, char *, size_t) = nullptr;
};
OnvifTransportOverride &transportOverride();

class OnvifSession {
public:
    OnvifSession();
    ~OnvifSession();
    OnvifSession(const OnvifSession &) = delete;
    OnvifSession &operator=(const OnvifSession &) = delete;

    // A device request session; false when the context cannot be allocated.
    bool open();
    // A discovery session; nic is a dotted local IPv4 text or null.
    bool openSearch(const char *nic);

    // Attaches the WS-Addressing header again and adds a fresh UsernameToken digest.
    void addUsernameToken(const char *userName, const char *password);
    // Attaches the WS-Addressing header without a Security element (discovery).
    void attachHeader();

    // The runtime's code for a finished call, with a fault from the device classified by its
    // code: Sender/Client gives SOAP_CLI_FAULT (1), Receiver/Server SOAP_SVR_FAULT (2).
    int result(int err) const;

    // Ends a call before anything is sent: the code of an unreachable device (SOAP_TCP_ERROR).
    int refuseAddress();

    struct soap *soap() const { return soap_; }
    int error() const { return soap_ ? soap_->error : SOAP_EOM; }

private:
    bool create(int receiveTimeout);
    static SOAP_SOCKET connectHook(struct soap *soap, const char *endpoint, const char *host, int port);
    static int boundedSend(struct soap *soap, const char *data, size_t length);
    static size_t boundedRecv(struct soap *soap, char *data, size_t length);
    long long callLeftUs(bool sending);

    struct soap *soap_ = nullptr;
    struct SOAP_ENV__Header header_;
    char messageId_[100];
    // Interface binding of the discovery socket.
    bool bindToNic_ = false;
    const char *nicAddress_ = nullptr;
    struct in_addr nicInAddr_;
    SOAP_SOCKET (*runtimeConnect_)(struct soap *, const char *, const char *, int) = nullptr;
    int (*runtimeSend_)(struct soap *, const char *, size_t) = nullptr;
    size_t (*runtimeRecv_)(struct soap *, char *, size_t) = nullptr;
    long long callLimitUs_ = 0;
    bool callStarted_ = false;
    bool answerRead_ = false;
    std::chrono::steady_clock::time_point callStart_;
};

} // namespace onvif
