// Media (trt) and imaging (timg) operations.
#include "OnvifCall.h"
#include "OnvifDebug.h"
#include "OnvifSession.h"
#include "OnvifText.h"

using namespace onvif;

namespace {

// The video-source token of the selected profile, in the request's memory.
char *selectedVideoSource(struct soap *soap, const OnvifDeviceRecord *rec)
{
    return requestText(soap, rec->profiles[selectedProfile(rec)].videoSourceToken);
}

} // namespace

extern "C" {

DUZ_ONVIF_API int DUZ_Onvif_Media_GetProfiles(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _trt__GetProfiles req;
    _trt__GetProfilesResponse resp;
    soap_default__trt__GetProfiles(session.soap(), &req);
    soap_default__trt__GetProfilesResponse(session.soap(), &resp);
    const int err = callService(session, rec->mediaServerAddr, soap_call___trt__GetProfiles, req, resp);
    if (err != SOAP_OK) {
        rec->lastError = err;
        debugOut("DUZ-Onvif:   GetProfiles Error :   soap->error =%d\n", err);
        return 0;
    }
    if (resp.__sizeProfiles <= 0 || !resp.Profiles)
        return 0;
    for (int i = 0; i < resp.__sizeProfiles; ++i) {
        const tt__Profile &p = resp.Profiles[i];
        debugOut("DUZ-Onvif:   Profiles[%d] Name:%s  \n", i, p.Name ? p.Name : "");
        debugOut("DUZ-Onvif:   Profiles[%d] Taken:%s \n", i, p.token ? p.token : "");
        if (i >= DUZ_ONVIF_PROFILE_COUNT)
            continue;
        storeText(rec->profiles[i].profileToken, p.token);
        if (p.VideoSourceConfiguration)
            storeText(rec->profiles[i].videoSourceToken, p.VideoSourceConfiguration->SourceToken);
    }
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_Media_GetStreamUri(OnvifDeviceRecord *rec)
{
    if (!usableRecord(rec))
        return 0;
    OnvifSession session;
    if (!session.open())
        return 0;
    struct soap *soap = session.soap();
    // Success means at least one stream address was read; requests that all fail give 0.
    int read = 0;
    for (int k = 0; k < DUZ_ONVIF_PROFILE_COUNT; ++k) {
        const std::string token = recordText(rec->profiles[k].profileToken);
        if (token.empty())
            continue;
        session.addUsernameToken(rec->userName, rec->password);
        tt__Transport transport;
        tt__StreamSetup setup;
        _trt__GetStreamUri req;
        _trt__GetStreamUriResponse resp;
        soap_default_tt__Transport(soap, &transport);
        soap_default_tt__StreamSetup(soap, &setup);
        soap_default__trt__GetStreamUri(soap, &req);
        soap_default__trt__GetStreamUriResponse(soap, &resp);
        transport.Protocol = tt__TransportProtocol__UDP;
        transport.Tunnel = nullptr;
        setup.Stream = tt__StreamType__RTP_Unicast;
        setup.Transport = &transport;
        req.StreamSetup = &setup;
        req.ProfileToken = soap_strdup(soap, token.c_str());
        const int err = callService(session, rec->mediaServerAddr, soap_call___trt__GetStreamUri, req, resp);
        if (err == SOAP_OK && resp.MediaUri && storeText(rec->profiles[k].streamUri, resp.MediaUri->Uri))
            ++read;
    }
    return read > 0 ? 1 : 0;
}

DUZ_ONVIF_API int DUZ_Onvif_Image_Move(OnvifDeviceRecord *rec, float speed)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    struct soap *soap = session.soap();
    tt__ContinuousFocus continuous;
    tt__FocusMove focus;
    _timg__Move req;
    _timg__MoveResponse resp;
    soap_default_tt__ContinuousFocus(soap, &continuous);
    soap_default_tt__FocusMove(soap, &focus);
    soap_default__timg__Move(soap, &req);
    soap_default__timg__MoveResponse(soap, &resp);
    continuous.Speed = speed;
    focus.Continuous = &continuous;
    req.VideoSourceToken = selectedVideoSource(soap, rec);
    req.Focus = &focus;
    return callService(session, rec->imagingServerAddr, soap_call___timg__Move, req, resp) == SOAP_OK ? 1 : 0;
}

DUZ_ONVIF_API int DUZ_Onvif_Image_Stop(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _timg__Stop req;
    _timg__StopResponse resp;
    soap_default__timg__Stop(session.soap(), &req);
    soap_default__timg__StopResponse(session.soap(), &resp);
    req.VideoSourceToken = selectedVideoSource(session.soap(), rec);
    return callService(session, rec->imagingServerAddr, soap_call___timg__Stop, req, resp) == SOAP_OK ? 1 : 0;
}

DUZ_ONVIF_API int DUZ_Onvif_Image_GetImagingSettings(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _timg__GetImagingSettings req;
    _timg__GetImagingSettingsResponse resp;
    soap_default__timg__GetImagingSettings(session.soap(), &req);
    soap_default__timg__GetImagingSettingsResponse(session.soap(), &resp);
    req.VideoSourceToken = selectedVideoSource(session.soap(), rec);
    const int err = callService(session, rec->imagingServerAddr, soap_call___timg__GetImagingSettings, req, resp);
    if (!checkOutcome("GetImagingSettings", err))
        return 0;
    if (resp.ImagingSettings && resp.ImagingSettings->Focus)
        rec->focusMode = resp.ImagingSettings->Focus->AutoFocusMode == tt__AutoFocusMode__AUTO ? 0 : 1;
    reportSuccess("GetImagingSettings");
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_Image_SetImagingSettings(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    struct soap *soap = session.soap();
    tt__FocusConfiguration20 focus;
    tt__ImagingSettings20 settings;
    _timg__SetImagingSettings req;
    _timg__SetImagingSettingsResponse resp;
    soap_default_tt__FocusConfiguration20(soap, &focus);
    soap_default_tt__ImagingSettings20(soap, &settings);
    soap_default__timg__SetImagingSettings(soap, &req);
    soap_default__timg__SetImagingSettingsResponse(soap, &resp);
    focus.AutoFocusMode = rec->focusMode != 0 ? tt__AutoFocusMode__MANUAL : tt__AutoFocusMode__AUTO;
    settings.Focus = &focus;
    req.VideoSourceToken = selectedVideoSource(soap, rec);
    req.ImagingSettings = &settings;
    req.ForcePersistence = nullptr;
    const int err = callService(session, rec->imagingServerAddr, soap_call___timg__SetImagingSettings, req, resp);
    return reportOutcome("Image_SetImagingSettings", err);
}

DUZ_ONVIF_API int DUZ_Onvif_Image_GetOptions(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _timg__GetOptions req;
    _timg__GetOptionsResponse resp;
    soap_default__timg__GetOptions(session.soap(), &req);
    soap_default__timg__GetOptionsResponse(session.soap(), &resp);
    req.VideoSourceToken = selectedVideoSource(session.soap(), rec);
    const int err = callService(session, rec->imagingServerAddr, soap_call___timg__GetOptions, req, resp);
    return reportOutcome("Image_GetOptions", err);
}

} // extern "C"
