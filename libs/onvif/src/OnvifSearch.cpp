// WS-Discovery search: one probe, then every ProbeMatches answer into the search table.
#include "OnvifDebug.h"
#include "OnvifRecord.h"
#include "OnvifSession.h"
#include "OnvifText.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace onvif;

namespace {

const char kMulticastEndpoint[] = "soap.udp://239.255.255.250:3702";
const char kScopePrefix[] = "onvif://www.onvif.org/";

// What the search keeps of one answer's first ProbeMatch.
struct ProbeAnswer {
    // The flags tell an absent element from an empty one. The texts are std::string copies because
    // the runtime's memory is released after each answer.
    bool hasMatch = false;
    std::string endpointReference;
    bool hasXAddrs = false;
    std::string xaddrs;
    bool hasScopes = false;
    std::string scopes;
};

// Sends the probe once and gathers answers until a receive fails or the table size is reached. A
// failed send gives an empty list, which the caller sees as no devices.
std::vector<ProbeAnswer> onvifProbe(OnvifSession &session)
{
    std::vector<ProbeAnswer> answers;
    struct soap *soap = session.soap();
    wsdd__ScopesType scopes;
    wsdd__ProbeType probe;
    soap_default_wsdd__ScopesType(soap, &scopes);
    soap_default_wsdd__ProbeType(soap, &probe);
    scopes.__item = soap_strdup(soap, "");
    // Without Types the probe is not limited to one kind of device.
    probe.Types = nullptr;
    probe.Scopes = &scopes;
    session.attachHeader();
    const int sent = soap_send___wsdd__Probe(soap, kMulticastEndpoint, nullptr, &probe);
    if (sent != SOAP_OK) {
        debugOut("DUZ-Onvif: soap_send___wsdd__Probe result  result = %d\n", soap->error);
        return answers;
    }
    debugOut("DUZ-Onvif: soap_send___wsdd__Probe result  result = %d\n", 0);
    // A receive error is the normal way out: once no datagram arrives within the session's search
    // time-out, the receive fails and the answers so far are returned.
    while (answers.size() < DUZ_ONVIF_TABLE_SIZE) {
        __wsdd__ProbeMatches matches;
        soap_default___wsdd__ProbeMatches(soap, &matches);
        // Detaches the session's own header, so the runtime does not read the answer's header into
        // it.
        soap->header = nullptr;
        if (soap_recv___wsdd__ProbeMatches(soap, &matches) != SOAP_OK) {
            debugOut("DUZ-Onvif: soap->error = %d\n", soap->error);
            break;
        }
        ProbeAnswer a;
        const wsdd__ProbeMatchesType *m = matches.wsdd__ProbeMatches;
        if (m && m->__sizeProbeMatch > 0 && m->ProbeMatch) {
            const wsdd__ProbeMatchType &first = m->ProbeMatch[0];
            a.hasMatch = true;
            if (first.wsa__EndpointReference.Address)
                a.endpointReference = first.wsa__EndpointReference.Address;
            if (first.XAddrs) {
                a.hasXAddrs = true;
                a.xaddrs = first.XAddrs;
            }
            if (first.Scopes && first.Scopes->__item) {
                a.hasScopes = true;
                a.scopes = first.Scopes->__item;
            }
        }
        // An answer without a match is stored too and counts towards the limit; DUZ_Onvif_Search
        // skips it later.
        answers.push_back(a);
        // Free this answer's data before the next datagram.
        soap->header = nullptr;
        // Must follow the copy into a, as the matches point into memory released here. The probe's
        // scope text goes with it, but it has already been sent.
        soap_destroy(soap);
        soap_end(soap);
    }
    return answers;
}

// Expects a record cleared by DUZ_Onvif_Reset: a missing or refused value writes nothing, so the
// field stays empty or zero.
void fillEntry(OnvifDeviceRecord *rec, const ProbeAnswer &a)
{
    storeText(rec->endpointReference, a.endpointReference);
    if (a.hasXAddrs) {
        // XAddrs may list several addresses separated by blanks, and the first is used. Without a
        // blank, find returns npos and substr takes the whole text.
        const std::string first = a.xaddrs.substr(0, a.xaddrs.find(' '));
        storeText(rec->deviceServerAddr, first);
        std::string ip;
        uint8_t bytes[4];
        int port = 0;
        // An address with a host name fails here: deviceServerAddr keeps it, while deviceIp, ipV4
        // and onvifPort stay cleared.
        if (parseHttpAddress(first.c_str(), &ip, bytes, &port)) {
            rec->onvifPort = port;
            storeText(rec->deviceIp, ip);
            memcpy(rec->ipV4, bytes, sizeof bytes);
        }
    }
    if (!a.hasScopes)
        return;
    const std::string prefix = kScopePrefix;
    const std::string cmdPrefix = prefix + "CmdServerPort/";
    const std::string namePrefix = prefix + "name/";
    const std::string hardwarePrefix = prefix + "hardware/";
    for (const std::string &item : splitString(a.scopes, " ")) {
        // For a scope ending in CmdServerPort/8000 the number 8000 goes to cmdServerPort, while
        // cmdServerPortText receives the whole scope, prefix included. If no number follows the
        // prefix, the text is still stored.
        if (item.compare(0, cmdPrefix.size(), cmdPrefix) == 0) {
            int port = 0;
            if (readDecimal(item.c_str() + cmdPrefix.size(), &port))
                rec->cmdServerPort = port;
            storeText(rec->cmdServerPortText, item);
            continue;
        }
        const std::string *p = nullptr;
        char *field = nullptr;
        if (item.compare(0, namePrefix.size(), namePrefix) == 0) {
            p = &namePrefix;
            field = rec->name;
        } else if (item.compare(0, hardwarePrefix.size(), hardwarePrefix) == 0) {
            p = &hardwarePrefix;
            field = rec->hardware;
        }
        // Drops scopes that are neither name nor hardware. The length test covers the whole scope,
        // prefix included, not just its value.
        if (!p || item.size() >= DUZ_ONVIF_TEXT_SIZE)
            continue;
        std::string value = item.substr(p->size());
        // The cut must come before the decoding. Otherwise Front%20Door would become "Front Door"
        // and then lose everything after the blank.
        value = value.substr(0, value.find_first_of(" \t\r\n"));
        // Decodes the first %20 only: Front%20Door%201 is stored as "Front Door%201". If a scope
        // kind occurs twice, the later stored value replaces the earlier.
        decodeBlanks(&value, false);
        storeText(field, value);
    }
}

} // namespace

// Needs DUZ_Onvif_Ini first. Returns the number of entries filled, and 0 also when the library is
// not initialised or the session cannot be opened. In that last case the previous results are
// already gone.
extern "C" DUZ_ONVIF_API int DUZ_Onvif_Search(const char *nic)
{
    if (!isInitialised())
        return 0;
    DUZ_Onvif_Reset();
    OnvifSession session;
    if (!session.openSearch(nic))
        return 0;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ProbeAnswer> answers = onvifProbe(session);
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    debugOut("DUZ-Onvif: RemoteDiscovery_Probe   Recv_timeout:  %.2f s\n", elapsedMs / 1000.0);
    for (const ProbeAnswer &a : answers) {
        // Entries are not compared with each other, so a device that answers twice takes two.
        if (!a.hasMatch || tableCount() >= DUZ_ONVIF_TABLE_SIZE)
            continue;
        fillEntry(&table()[tableCount()], a);
        // tableCount returns a reference, so this raises the count that DUZ_Onvif_GetDeviceList
        // reports.
        ++tableCount();
    }
    return tableCount();
}
