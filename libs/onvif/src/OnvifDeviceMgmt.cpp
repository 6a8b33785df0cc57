// Device service (tds) operations.
#include "OnvifCall.h"
#include "OnvifDebug.h"
#include "OnvifSession.h"
#include "OnvifText.h"

#include <cstdio>
#include <cstring>
#include <ctime>

using namespace onvif;

namespace {

const char kScopePrefix[] = "onvif://www.onvif.org/";

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Fills deviceIp, ipV4 and onvifPort from deviceServerAddr when they are missing.
void repairAddress(OnvifDeviceRecord *rec)
{
    if (!rec->deviceServerAddr[0] || (rec->deviceIp[0] && rec->onvifPort > 0))
        return;
    debugOut("SDK-Onvif:  deviceServerAddr update to deviceIp,ipV4,onvifPort\n");
    std::string ip;
    uint8_t bytes[4];
    int port = 0;
    const std::string addr = recordText(rec->deviceServerAddr);
    if (!parseHttpAddress(addr.c_str(), &ip, bytes, &port))
        return;
    rec->onvifPort = port;
    storeText(rec->deviceIp, ip);
    memcpy(rec->ipV4, bytes, sizeof bytes);
    debugOut("SDK-Onvif:  Ip: %s ,  Port : %d\n", rec->deviceIp, rec->onvifPort);
}

} // namespace

extern "C" {

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetCapabilities(OnvifDeviceRecord *rec)
{
    if (!usableRecord(rec))
        return 0;
    repairAddress(rec);
    OnvifSession session;
    if (!openSigned(session, rec))
        return 0;
    _tds__GetCapabilities req;
    _tds__GetCapabilitiesResponse resp;
    soap_default__tds__GetCapabilities(session.soap(), &req);
    soap_default__tds__GetCapabilitiesResponse(session.soap(), &resp);
    enum tt__CapabilityCategory all = tt__CapabilityCategory__All;
    req.__sizeCategory = 1;
    req.Category = &all;
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__GetCapabilities, req, resp);
    debugOut("DUZ-Onvif:  GetCapabilities\n");
    if (err == SOAP_CLI_FAULT) {
        rec->lastError = DUZ_ONVIF_ERR_AUTH;
        debugOut("Onvif Error:  Error  UseName or Password\n");
        return 0;
    }
    if (err == SOAP_TCP_ERROR) {
        rec->lastError = DUZ_ONVIF_ERR_OFFLINE;
        debugOut("Onvif Device is not online!\n");
        return 0;
    }
    if (err != SOAP_OK) {
        debugOut("Onvif Error:  soap->error == %d\n", err);
        return 0;
    }
    const tt__Capabilities *caps = resp.Capabilities;
    if (!caps)
        return 0;
    if (caps->Media)
        storeText(rec->mediaServerAddr, caps->Media->XAddr);
    if (caps->PTZ)
        storeText(rec->ptzServerAddr, caps->PTZ->XAddr);
    if (caps->Imaging)
        storeText(rec->imagingServerAddr, caps->Imaging->XAddr);
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetScopes(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__GetScopes req;
    _tds__GetScopesResponse resp;
    soap_default__tds__GetScopes(session.soap(), &req);
    soap_default__tds__GetScopesResponse(session.soap(), &resp);
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__GetScopes, req, resp);
    if (!checkOutcome("DeviceMgmt_GetScopes", err))
        return 0;
    const std::string prefix = kScopePrefix;
    for (int i = 0; i < resp.__sizeScopes && resp.Scopes; ++i) {
        if (!resp.Scopes[i].ScopeItem)
            continue;
        const std::string item = resp.Scopes[i].ScopeItem;
        const struct {
            const char *category;
            char *field;
        } categories[] = {{"location/", rec->location}, {"name/", rec->name}, {"hardware/", rec->hardware},
                          {"CmdServerPort/", rec->cmdServerPortText}};
        for (const auto &c : categories) {
            const std::string p = prefix + c.category;
            if (!startsWith(item, p) || item.size() <= p.size())
                continue;
            const std::string rest = item.substr(p.size());
            if (storeText(c.field, rest) && c.field == rec->cmdServerPortText) {
                int port = 0;
                if (readDecimal(rec->cmdServerPortText, &port)) {
                    rec->cmdServerPort = port;
                    debugOut("DUZ-Onvif:  Camera Server Port =%d\n", port);
                }
            }
            break;
        }
    }
    for (char *field : {rec->name, rec->hardware}) {
        std::string text = recordText(field);
        if (decodeBlanks(&text, true) > 0)
            storeText(field, text);
    }
    reportSuccess("DeviceMgmt_GetScopes");
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__GetNetworkInterfaces req;
    _tds__GetNetworkInterfacesResponse resp;
    soap_default__tds__GetNetworkInterfaces(session.soap(), &req);
    soap_default__tds__GetNetworkInterfacesResponse(session.soap(), &resp);
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__GetNetworkInterfaces, req, resp);
    if (!checkSdkOutcome("GetNetworkInterfaces", err))
        return 0;
    if (resp.__sizeNetworkInterfaces <= 0 || !resp.NetworkInterfaces)
        return 0;
    debugOut("SDK-Onvif: GetNetworkInterfaces Success __sizeNetworkInterfaces = %d\n", resp.__sizeNetworkInterfaces);
    const tt__NetworkInterface &first = resp.NetworkInterfaces[0];
    if (first.Info && first.Info->HwAddress) {
        unsigned int m[6];
        if (sscanf(first.Info->HwAddress, "%x:%x:%x:%x:%x:%x", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]) == 6) {
            for (int k = 0; k < 6; ++k)
                rec->mac[k] = static_cast<uint8_t>(m[k]);
        }
    }
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetDeviceInformation(OnvifDeviceRecord *rec)
{
    // Works also while the library is not initialised.
    if (!rec)
        return 0;
    OnvifSession session;
    if (!openSigned(session, rec))
        return 0;
    _tds__GetDeviceInformation req;
    _tds__GetDeviceInformationResponse resp;
    soap_default__tds__GetDeviceInformation(session.soap(), &req);
    soap_default__tds__GetDeviceInformationResponse(session.soap(), &resp);
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__GetDeviceInformation, req, resp);
    if (err != SOAP_OK) {
        debugOut("DUZ-Onvif: GetDeviceInformation soap->error = %d\n", err);
        return 0;
    }
    storeText(rec->firmwareVersion, resp.FirmwareVersion);
    storeText(rec->serialNumber, resp.SerialNumber);
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(OnvifDeviceRecord *rec, int32_t kind)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__SetSystemFactoryDefault req;
    _tds__SetSystemFactoryDefaultResponse resp;
    soap_default__tds__SetSystemFactoryDefault(session.soap(), &req);
    soap_default__tds__SetSystemFactoryDefaultResponse(session.soap(), &resp);
    req.FactoryDefault = kind == 1 ? tt__FactoryDefaultType__Hard : tt__FactoryDefaultType__Soft;
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__SetSystemFactoryDefault, req, resp);
    return reportSdkOutcome("SetSystemFactoryDefault", err);
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SystemReboot(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__SystemReboot req;
    _tds__SystemRebootResponse resp;
    soap_default__tds__SystemReboot(session.soap(), &req);
    soap_default__tds__SystemRebootResponse(session.soap(), &resp);
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__SystemReboot, req, resp);
    return reportSdkOutcome("SystemReboot", err);
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__GetSystemDateAndTime req;
    _tds__GetSystemDateAndTimeResponse resp;
    soap_default__tds__GetSystemDateAndTime(session.soap(), &req);
    soap_default__tds__GetSystemDateAndTimeResponse(session.soap(), &resp);
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__GetSystemDateAndTime, req, resp);
    return reportSdkOutcome("GetSystemDateAndTime", err);
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    struct soap *soap = session.soap();
    _tds__SetSystemDateAndTime req;
    _tds__SetSystemDateAndTimeResponse resp;
    soap_default__tds__SetSystemDateAndTime(soap, &req);
    soap_default__tds__SetSystemDateAndTimeResponse(soap, &resp);
    // The computer's local time converted to UTC with the time-zone rules in force.
    const time_t now = time(nullptr);
    struct tm utc;
    memset(&utc, 0, sizeof utc);
    gmtime_r(&now, &utc);
    tt__Date date;
    tt__Time clock;
    tt__DateTime when;
    soap_default_tt__Date(soap, &date);
    soap_default_tt__Time(soap, &clock);
    soap_default_tt__DateTime(soap, &when);
    date.Year = utc.tm_year + 1900;
    date.Month = utc.tm_mon + 1;
    date.Day = utc.tm_mday;
    clock.Hour = utc.tm_hour;
    clock.Minute = utc.tm_min;
    clock.Second = utc.tm_sec;
    when.Date = &date;
    when.Time = &clock;
    req.DateTimeType = tt__SetDateTimeType__Manual;
    req.DaylightSavings = false;
    req.TimeZone = nullptr;
    req.UTCDateTime = &when;
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__SetSystemDateAndTime, req, resp);
    return reportSdkOutcome("SetSystemDateAndTime", err);
}

DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tds__SendAuxiliaryCommand req;
    _tds__SendAuxiliaryCommandResponse resp;
    soap_default__tds__SendAuxiliaryCommand(session.soap(), &req);
    soap_default__tds__SendAuxiliaryCommandResponse(session.soap(), &resp);
    // A missing command sends an empty element.
    req.AuxiliaryCommand = soap_strdup(session.soap(), rec->auxiliaryCommand ? rec->auxiliaryCommand : "");
    const int err = callService(session, rec->deviceServerAddr, soap_call___tds__SendAuxiliaryCommand, req, resp);
    return reportOutcome("DeviceMgmt_SendAuxiliaryCommand", err);
}

} // extern "C"
