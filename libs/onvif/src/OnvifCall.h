// Helpers shared by the device, media, imaging and PTZ operations: the start of a request, the
// call to a service address held in the record and the lines that report the outcome.
#pragma once

#include "DUZ_SDK_Onvif.h"
#include "OnvifSession.h"
#include "OnvifText.h"

#include <string>

namespace onvif {

// A record buffer as text, never reading past the buffer (at most 1023 characters).
std::string recordText(const char *buffer);

// A record buffer copied into the request's memory: a token of any length the record can hold
// is sent in full, never cut or copied into a fixed buffer.
char *requestText(struct soap *soap, const char *buffer);

// Whether an operation may work on rec: the library is initialised and rec is given.
bool usableRecord(const OnvifDeviceRecord *rec);

// Opens the session of one request and attaches a fresh UsernameToken digest for the record's
// user; false when the context cannot be allocated.
bool openSigned(OnvifSession &session, const OnvifDeviceRecord *rec);

// The start of most operations: usableRecord(rec) and openSigned(session, rec).
bool beginRequest(OnvifSession &session, const OnvifDeviceRecord *rec);

// Sends req to the service address held in a record buffer and gives the session's result
// (a device fault classified as SOAP_CLI_FAULT or SOAP_SVR_FAULT). An empty or malformed address
// is refused before anything is sent, with the code of an unreachable device.
template <typename Req, typename Resp>
int callService(OnvifSession &session, const char *address,
                int (*call)(struct soap *, const char *, const char *, Req *, Resp *), Req &req, Resp &resp)
{
    const std::string endpoint = recordText(address);
    if (!isUsableServiceAddress(endpoint))
        return session.refuseAddress();
    return session.result(call(session.soap(), endpoint.c_str(), nullptr, &req, &resp));
}

// Outcome lines "DUZ-Onvif: <name> Error = <err>" and "DUZ-Onvif: <name> Success".
// checkOutcome writes the error line when err is not SOAP_OK and returns whether it is;
// reportOutcome writes the one that applies and returns 1 on success, 0 on failure.
bool checkOutcome(const char *name, int err);
void reportSuccess(const char *name);
int reportOutcome(const char *name, int err);

// Outcome lines of the device maintenance calls: "SDK-Onvif: <name> failure, soap->error = <err>"
// and "SDK-Onvif: <name> success", used the same way.
bool checkSdkOutcome(const char *name, int err);
int reportSdkOutcome(const char *name, int err);

} // namespace onvif
