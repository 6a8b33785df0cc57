// Fuzz target: SOAP answers of a device, parsed by the library's operations and stored into a
// device record. The network is replaced by memory: requests are discarded and the input is
// the device's answer (HTTP response, or one datagram for the discovery search).
// Input: byte 0 picks the operation, bit 0 of byte 1 prepends an HTTP 200 header, bit 1 picks
// the hard factory default, the rest is the answer. The operations after the search were
// added later, so that the older seeds keep their operation.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSession.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string g_answer;
size_t g_pos = 0;
int32_t g_factoryKind = 0;

SOAP_SOCKET fakeOpen(struct soap *, const char *, const char *, int)
{
    return open("/dev/null", O_RDONLY);
}

int fakeClose(struct soap *soap)
{
    if (soap_valid_socket(soap->socket))
        close(soap->socket);
    soap->socket = SOAP_INVALID_SOCKET;
    return SOAP_OK;
}

int fakeSend(struct soap *, const char *, size_t)
{
    return SOAP_OK;
}

size_t fakeRecv(struct soap *, char *buf, size_t len)
{
    const size_t n = std::min(len, g_answer.size() - g_pos);
    memcpy(buf, g_answer.data() + g_pos, n);
    g_pos += n;
    return n;
}

OnvifDeviceRecord *setUp()
{
    onvif::OnvifTransportOverride &o = onvif::transportOverride();
    o.open = fakeOpen;
    o.close = fakeClose;
    o.send = fakeSend;
    o.recv = fakeRecv;
    DUZ_Onvif_Ini();
    OnvifDeviceRecord *rec = DUZ_Onvif_CreateDevice();
    return rec;
}

void prepare(OnvifDeviceRecord *rec)
{
    DUZ_Onvif_Zero(rec);
    strcpy(rec->deviceServerAddr, "http://192.0.2.2:8080/onvif/device_service");
    strcpy(rec->deviceIp, "192.0.2.2");
    rec->onvifPort = 8080;
    strcpy(rec->mediaServerAddr, "http://192.0.2.2:8080/onvif/media_service");
    strcpy(rec->ptzServerAddr, "http://192.0.2.2:8080/onvif/ptz_service");
    strcpy(rec->imagingServerAddr, "http://192.0.2.2:8080/onvif/imaging_service");
    strcpy(rec->userName, "admin");
    strcpy(rec->password, "admin123");
    for (int k = 0; k < 3; ++k)
        strcpy(rec->profiles[k].profileToken, "Profile");
    rec->presetToken = "Preset_1";
}

int factoryDefault(OnvifDeviceRecord *rec)
{
    return DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(rec, g_factoryKind);
}

int imageMove(OnvifDeviceRecord *rec)
{
    return DUZ_Onvif_Image_Move(rec, 0.5f);
}

void checkTerminated(const char *text)
{
    if (text && !memchr(text, 0, DUZ_ONVIF_TEXT_SIZE))
        abort();
}

void checkRecord(const OnvifDeviceRecord *r)
{
    for (const char *t : {r->endpointReference, r->deviceServerAddr, r->mediaServerAddr, r->ptzServerAddr,
                          r->imagingServerAddr, r->hardware, r->name, r->firmwareVersion, r->location,
                          r->serialNumber, r->cmdServerPortText, r->deviceIp})
        checkTerminated(t);
    for (const OnvifProfileEntry &p : r->profiles) {
        checkTerminated(p.streamUri);
        checkTerminated(p.profileToken);
        checkTerminated(p.videoSourceToken);
    }
    for (const OnvifPresetEntry &p : r->presets) {
        checkTerminated(p.name);
        checkTerminated(p.token);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static OnvifDeviceRecord *rec = setUp();
    if (!rec || size < 2)
        return 0;
    g_answer.clear();
    if (data[1] & 1)
        g_answer = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n\r\n";
    g_answer.append(reinterpret_cast<const char *>(data + 2), size - 2);
    g_pos = 0;
    prepare(rec);
    int (*const ops[])(OnvifDeviceRecord *) = {
        DUZ_Onvif_DeviceMgmt_GetCapabilities, DUZ_Onvif_DeviceMgmt_GetScopes,
        DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces, DUZ_Onvif_DeviceMgmt_GetDeviceInformation,
        DUZ_Onvif_DeviceMgmt_SystemReboot, DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime,
        DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime, DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand,
        DUZ_Onvif_Media_GetProfiles, DUZ_Onvif_Media_GetStreamUri, DUZ_Onvif_Image_Stop,
        DUZ_Onvif_Image_GetImagingSettings, DUZ_Onvif_Image_SetImagingSettings, DUZ_Onvif_Image_GetOptions,
        DUZ_Onvif_PTZ_GetConfigurations, DUZ_Onvif_PTZ_GetNodes, DUZ_Onvif_PTZ_GetPresets,
        DUZ_Onvif_PTZ_SetPreset, DUZ_Onvif_PTZ_ContinuousMove, DUZ_Onvif_PTZ_Stop,
        DUZ_Onvif_PTZ_SendAuxiliaryCommand,
        nullptr, // the discovery search
        factoryDefault, imageMove, DUZ_Onvif_PTZ_GotoHomePosition, DUZ_Onvif_PTZ_GotoPreset,
        DUZ_Onvif_PTZ_RemovePreset, DUZ_Onvif_PTZ_SetHomePosition};
    const size_t count = sizeof ops / sizeof ops[0];
    const size_t pick = data[0] % count;
    g_factoryKind = (data[1] >> 1) & 1;
    if (!ops[pick]) {
        // One datagram for the discovery search (UDP: no HTTP header).
        g_answer.assign(reinterpret_cast<const char *>(data + 2), size - 2);
        DUZ_Onvif_Search(nullptr);
        int32_t n = 0;
        OnvifDeviceRecord *table = DUZ_Onvif_GetDeviceList(&n);
        if (n < 0 || n > DUZ_ONVIF_TABLE_SIZE)
            abort();
        for (int32_t i = 0; i < n; ++i)
            checkRecord(&table[i]);
    } else {
        const int result = ops[pick](rec);
        if (result != 0 && result != 1)
            abort();
    }
    checkRecord(rec);
    return 0;
}
