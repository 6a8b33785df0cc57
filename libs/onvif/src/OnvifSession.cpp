#include "OnvifSession.h"
#include "OnvifDebug.h"
#include "UsernameToken.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

extern SOAP_NMAC struct Namespace namespaces[];

namespace onvif {

namespace {
const char *const kDiscoveryUrn = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
const char *const kProbeAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
const char *const kPasswordDigestType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest";
const char *const kBase64EncodingType =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
// A time-out as the runtime reads it (seconds, or microseconds when negative) in microseconds.
long long microseconds(int timeout)
{
    return timeout < 0 ? -static_cast<long long>(timeout) : timeout * 1000000LL;
}

// The whole-call limit: the longer of the send and receive time-outs.
long long callLimitUs(const OnvifTimeouts &t)
{
    return std::max(microseconds(t.send), microseconds(t.receive));
}

// The idle time-out to use for the next piece: never past the end of the transfer.
int clampedTimeout(int timeout, long long leftUs)
{
    const long long idle = timeout ? microseconds(timeout) : leftUs;
    return -static_cast<int>(std::max(1LL, std::min({idle, leftUs, 2000000000LL})));
}

} // namespace

OnvifTimeouts &timeouts()
{
    static OnvifTimeouts t;
    return t;
}

OnvifTransportOverride &transportOverride()
{
    static OnvifTransportOverride o;
    return o;
}

OnvifSession::OnvifSession()
{
    memset(messageId_, 0, sizeof messageId_);
    memset(&nicInAddr_, 0, sizeof nicInAddr_);
}

OnvifSession::~OnvifSession()
{
    if (!soap_)
        return;
    soap_->header = nullptr;
    soap_destroy(soap_);
    soap_end(soap_);
    soap_free(soap_);
}

bool OnvifSession::create(int receiveTimeout)
{
    soap_ = soap_new();
    if (!soap_)
        return false;
    soap_set_namespaces(soap_, namespaces);
    soap_->connect_timeout = timeouts().connect;
    soap_->send_timeout = timeouts().send;
    soap_->recv_timeout = receiveTimeout;
    // The runtime's own whole-transfer limit counts in whole seconds of the wall clock from a
    // start it rounds down, which cuts a call up to a second early; the hooks below keep the
    // limit on a monotonic clock instead.
    soap_->transfer_timeout = 0;
    callLimitUs_ = callLimitUs(timeouts());
    // Without a socket the runtime would write the request to these descriptors and read the
    // answer from them (standard output and input); no request of the library may ever do that.
    soap_->sendfd = -1;
    soap_->recvfd = -1;
    soap_->user = this;
    runtimeConnect_ = soap_->fopen;
    soap_->fopen = connectHook;
    const OnvifTransportOverride &o = transportOverride();
    if (o.open)
        soap_->fopen = o.open;
    if (o.close)
        soap_->fclose = o.close;
    if (o.send)
        soap_->fsend = o.send;
    if (o.recv)
        soap_->frecv = o.recv;
    runtimeSend_ = soap_->fsend;
    runtimeRecv_ = soap_->frecv;
    soap_->fsend = boundedSend;
    soap_->frecv = boundedRecv;

    // Message identifier: local time as 14 digits, no separators.
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local))
        strftime(messageId_, sizeof messageId_, "%Y%m%d%H%M%S", &local);
    attachHeader();
    return true;
}

bool OnvifSession::open()
{
    return create(timeouts().receive);
}

bool OnvifSession::openSearch(const char *nic)
{
    if (!create(timeouts().searchReceive))
        return false;
    if (nic) {
        bindToNic_ = true;
        nicAddress_ = nic;
        if (inet_pton(AF_INET, nic, &nicInAddr_) != 1)
            nicInAddr_.s_addr = INADDR_NONE;
        soap_->ipv4_multicast_if = reinterpret_cast<char *>(&nicInAddr_);
    }
    return true;
}

int OnvifSession::result(int err) const
{
    if (err != SOAP_FAULT || !soap_)
        return err;
    const char **code = soap_faultcode(soap_);
    if (!code || !*code)
        return err;
    if (!strcmp(*code, "SOAP-ENV:Sender") || !strcmp(*code, "SOAP-ENV:Client"))
        return SOAP_CLI_FAULT;
    if (!strcmp(*code, "SOAP-ENV:Receiver") || !strcmp(*code, "SOAP-ENV:Server"))
        return SOAP_SVR_FAULT;
    return err;
}

int OnvifSession::refuseAddress()
{
    debugOut("DUZ-Onvif: unusable service address\n");
    if (!soap_)
        return SOAP_TCP_ERROR;
    return soap_set_receiver_error(soap_, "unusable service address", nullptr, SOAP_TCP_ERROR);
}

void OnvifSession::attachHeader()
{
    // Rebuilt before every message: the runtime reads an answer's header into the attached one.
    soap_default_SOAP_ENV__Header(soap_, &header_);
    header_.wsa__MessageID = messageId_;
    header_.wsa__To = const_cast<char *>(kDiscoveryUrn);
    header_.wsa__Action = const_cast<char *>(kProbeAction);
    soap_->header = &header_;
}

void OnvifSession::addUsernameToken(const char *userName, const char *password)
{
    attachHeader();
    const time_t now = time(nullptr);
    unsigned char nonce[kNonceSize];
    if (!makeNonce(nonce, now))
        memset(nonce + 4, 0, kNonceSize - 4);
    const std::string created = createdText(time(nullptr));
    const std::string digest = passwordDigest(nonce, kNonceSize, created, password ? password : "");
    const std::string nonceText = base64Encode(nonce, kNonceSize);

    _wsse__UsernameToken *token = soap_new__wsse__UsernameToken(soap_);
    _wsse__Password *pass = soap_new__wsse__Password(soap_);
    wsse__EncodedString *encodedNonce = soap_new_wsse__EncodedString(soap_);
    _wsse__Security *security = soap_new__wsse__Security(soap_);
    if (!token || !pass || !encodedNonce || !security)
        return;
    token->wsu__Id = soap_strdup(soap_, "user");
    token->Username = soap_strdup(soap_, userName ? userName : "");
    encodedNonce->__item = soap_strdup(soap_, nonceText.c_str());
    encodedNonce->EncodingType = soap_strdup(soap_, kBase64EncodingType);
    token->Nonce = encodedNonce;
    token->wsu__Created = soap_strdup(soap_, created.c_str());
    pass->__item = soap_strdup(soap_, digest.c_str());
    pass->Type = soap_strdup(soap_, kPasswordDigestType);
    token->Password = pass;
    security->UsernameToken = token;
    header_.wsse__Security = security;
}

// Microseconds left of the current call. A call starts with the first byte of its request: a
// send after an answer was read is the next call's request.
long long OnvifSession::callLeftUs(bool sending)
{
    const auto now = std::chrono::steady_clock::now();
    if (!callStarted_ || (sending && answerRead_)) {
        callStarted_ = true;
        answerRead_ = false;
        callStart_ = now;
    }
    if (!sending)
        answerRead_ = true;
    const long long spentUs = std::chrono::duration_cast<std::chrono::microseconds>(now - callStart_).count();
    return callLimitUs_ - spentUs;
}

// The runtime's send and receive with each wait cut to what is left of the whole call, so a
// peer that trickles its bytes ends the call at the limit, not one idle wait later.
int OnvifSession::boundedSend(struct soap *soap, const char *data, size_t length)
{
    OnvifSession *self = static_cast<OnvifSession *>(soap->user);
    if (self->callLimitUs_ <= 0 || (soap->omode & SOAP_IO_UDP))
        return self->runtimeSend_(soap, data, length);
    const long long left = self->callLeftUs(true);
    if (left <= 0)
        return SOAP_EOF;
    const int idle = soap->send_timeout;
    soap->send_timeout = clampedTimeout(idle, left);
    const int r = self->runtimeSend_(soap, data, length);
    soap->send_timeout = idle;
    return r;
}

size_t OnvifSession::boundedRecv(struct soap *soap, char *data, size_t length)
{
    OnvifSession *self = static_cast<OnvifSession *>(soap->user);
    if (self->callLimitUs_ <= 0 || (soap->omode & SOAP_IO_UDP))
        return self->runtimeRecv_(soap, data, length);
    const long long left = self->callLeftUs(false);
    if (left <= 0)
        return 0;
    const int idle = soap->recv_timeout;
    soap->recv_timeout = clampedTimeout(idle, left);
    const size_t r = self->runtimeRecv_(soap, data, length);
    soap->recv_timeout = idle;
    return r;
}

// The runtime's connect routine, with the discovery socket bound to the chosen interface
// before the probe is sent.
SOAP_SOCKET OnvifSession::connectHook(struct soap *soap, const char *endpoint, const char *host, int port)
{
    OnvifSession *self = static_cast<OnvifSession *>(soap->user);
    if (!(soap->omode & SOAP_IO_UDP) || !self->bindToNic_)
        return self->runtimeConnect_(soap, endpoint, host, port);

    // Let the runtime create the datagram socket and resolve the peer; the multicast
    // interface is set here, after the bind, so that both outcomes of the bind are logged.
    char *multicastIf = soap->ipv4_multicast_if;
    soap->ipv4_multicast_if = nullptr;
    SOAP_SOCKET sock = self->runtimeConnect_(soap, endpoint, host, port);
    soap->ipv4_multicast_if = multicastIf;
    if (!soap_valid_socket(sock))
        return sock;

    struct sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = 0;
    local.sin_addr = self->nicInAddr_;
    const bool bound = bind(sock, reinterpret_cast<struct sockaddr *>(&local), sizeof local) == 0;
    debugOut(bound ? "DUZ-Onvif: Bind Success NIC:" : "DUZ-Onvif: Bind Failure NIC:");
    debugOut("%s", self->nicAddress_);
    debugOut("\n");

    if (setsockopt(sock, IPPROTO_IP, IP_MULTICAST_IF, &self->nicInAddr_, sizeof self->nicInAddr_) != 0) {
        soap->errnum = errno;
        close(sock);
        soap->socket = SOAP_INVALID_SOCKET;
        soap_set_receiver_error(soap, "setsockopt IP_MULTICAST_IF failed", "the interface address is not local",
                                SOAP_TCP_ERROR);
        return SOAP_INVALID_SOCKET;
    }
    return sock;
}

} // namespace onvif
