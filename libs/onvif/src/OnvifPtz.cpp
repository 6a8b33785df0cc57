// PTZ service (tptz) operations.
#include "OnvifCall.h"
#include "OnvifDebug.h"
#include "OnvifRecord.h"
#include "OnvifSession.h"
#include "OnvifText.h"

using namespace onvif;

namespace {

const char kZoomVelocityGenericSpace[] = "http://www.onvif.org/ver10/tptz/ZoomSpaces/VelocityGenericSpace";

char *selectedProfileToken(struct soap *soap, const OnvifDeviceRecord *rec)
{
    return soap_strdup(soap, recordText(rec->profiles[selectedProfile(rec)].profileToken).c_str());
}

char *callerText(struct soap *soap, const char *text)
{
    return text ? soap_strdup(soap, text) : nullptr;
}

// Runs one PTZ request with the common pattern: session, digest, call, lines.
template <typename Req, typename Resp, typename Call>
int ptzCall(OnvifDeviceRecord *rec, const char *name, bool lines, Req &req, Resp &resp, Call call,
            OnvifSession &session)
{
    const std::string endpoint = recordText(rec->ptzServerAddr);
    const int err = session.result(call(session.soap(), endpoint.c_str(), nullptr, &req, &resp));
    if (err != SOAP_OK) {
        if (lines)
            debugOut("DUZ-Onvif: PTZ_%s Error = %d\n", name, err);
        return 0;
    }
    if (lines)
        debugOut("DUZ-Onvif: PTZ_%s Success\n", name);
    return 1;
}

bool begin(OnvifDeviceRecord *rec, OnvifSession &session)
{
    if (!isInitialised() || !rec || !session.open())
        return false;
    session.addUsernameToken(rec->userName, rec->password);
    return true;
}

} // namespace

extern "C" {

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetConfigurations(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__GetConfigurations req;
    _tptz__GetConfigurationsResponse resp;
    soap_default__tptz__GetConfigurations(session.soap(), &req);
    soap_default__tptz__GetConfigurationsResponse(session.soap(), &resp);
    if (!ptzCall(rec, "GetConfigurations", true, req, resp, soap_call___tptz__GetConfigurations, session))
        return 0;
    if (resp.__sizePTZConfiguration <= 0 || !resp.PTZConfiguration)
        return 1;
    const tt__PTZConfiguration &c = resp.PTZConfiguration[0];
    const tt__Space2DDescription *pt = c.PanTiltLimits ? c.PanTiltLimits->Range : nullptr;
    const tt__Space1DDescription *z = c.ZoomLimits ? c.ZoomLimits->Range : nullptr;
    if (!pt || !z || !pt->XRange || !pt->YRange || !z->XRange)
        return 1; // a fixed camera: limits stay as they were
    rec->panMax = pt->XRange->Max;
    rec->panMin = pt->XRange->Min;
    rec->tiltMax = pt->YRange->Max;
    rec->tiltMin = pt->YRange->Min;
    rec->zoomMax = z->XRange->Max;
    rec->zoomMin = z->XRange->Min;
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetNodes(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__GetNodes req;
    _tptz__GetNodesResponse resp;
    soap_default__tptz__GetNodes(session.soap(), &req);
    soap_default__tptz__GetNodesResponse(session.soap(), &resp);
    return ptzCall(rec, "GetNodes", true, req, resp, soap_call___tptz__GetNodes, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetPresets(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__GetPresets req;
    _tptz__GetPresetsResponse resp;
    soap_default__tptz__GetPresets(session.soap(), &req);
    soap_default__tptz__GetPresetsResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    if (!ptzCall(rec, "GetPresets", true, req, resp, soap_call___tptz__GetPresets, session))
        return 0;
    const int n = resp.Preset ? resp.__sizePreset : 0;
    for (int i = 0; i < DUZ_ONVIF_PRESET_COUNT; ++i) {
        OnvifPresetEntry &slot = rec->presets[i];
        if (i < n) {
            if (resp.Preset[i].Name)
                storeText(slot.name, resp.Preset[i].Name);
            if (resp.Preset[i].token)
                storeText(slot.token, resp.Preset[i].token);
            slot.used = 1;
        } else {
            slot.used = 0;
        }
    }
    return 1;
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_SetPreset(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__SetPreset req;
    _tptz__SetPresetResponse resp;
    soap_default__tptz__SetPreset(session.soap(), &req);
    soap_default__tptz__SetPresetResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.PresetName = callerText(session.soap(), rec->presetName);
    req.PresetToken = callerText(session.soap(), rec->presetToken);
    return ptzCall(rec, "SetPreset", true, req, resp, soap_call___tptz__SetPreset, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_RemovePreset(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__RemovePreset req;
    _tptz__RemovePresetResponse resp;
    soap_default__tptz__RemovePreset(session.soap(), &req);
    soap_default__tptz__RemovePresetResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.PresetToken = callerText(session.soap(), rec->presetToken);
    return ptzCall(rec, "RemovePreset", true, req, resp, soap_call___tptz__RemovePreset, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoPreset(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    struct soap *soap = session.soap();
    tt__Vector2D panTilt;
    tt__Vector1D zoom;
    tt__PTZSpeed speed;
    _tptz__GotoPreset req;
    _tptz__GotoPresetResponse resp;
    soap_default_tt__Vector2D(soap, &panTilt);
    soap_default_tt__Vector1D(soap, &zoom);
    soap_default_tt__PTZSpeed(soap, &speed);
    soap_default__tptz__GotoPreset(soap, &req);
    soap_default__tptz__GotoPresetResponse(soap, &resp);
    panTilt.x = rec->panSpeed;
    panTilt.y = rec->tiltSpeed;
    zoom.x = rec->zoomSpeed;
    speed.PanTilt = &panTilt;
    speed.Zoom = &zoom;
    req.ProfileToken = selectedProfileToken(soap, rec);
    req.PresetToken = callerText(soap, rec->presetToken);
    req.Speed = &speed;
    return ptzCall(rec, "GotoPreset", true, req, resp, soap_call___tptz__GotoPreset, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_ContinuousMove(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    struct soap *soap = session.soap();
    tt__Vector2D panTilt;
    tt__Vector1D zoom;
    tt__PTZSpeed velocity;
    _tptz__ContinuousMove req;
    _tptz__ContinuousMoveResponse resp;
    soap_default_tt__Vector2D(soap, &panTilt);
    soap_default_tt__Vector1D(soap, &zoom);
    soap_default_tt__PTZSpeed(soap, &velocity);
    soap_default__tptz__ContinuousMove(soap, &req);
    soap_default__tptz__ContinuousMoveResponse(soap, &resp);
    if (rec->moveMode == 1) {
        zoom.x = rec->zoomSpeed;
        zoom.space = const_cast<char *>(kZoomVelocityGenericSpace);
        velocity.Zoom = &zoom;
    } else {
        panTilt.x = rec->panSpeed;
        panTilt.y = rec->tiltSpeed;
        velocity.PanTilt = &panTilt;
    }
    req.ProfileToken = selectedProfileToken(soap, rec);
    req.Velocity = &velocity;
    req.Timeout = nullptr;
    return ptzCall(rec, "ContinuousMove", true, req, resp, soap_call___tptz__ContinuousMove, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_Stop(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    struct soap *soap = session.soap();
    _tptz__Stop req;
    _tptz__StopResponse resp;
    soap_default__tptz__Stop(soap, &req);
    soap_default__tptz__StopResponse(soap, &resp);
    bool yes = true, no = false;
    if (rec->moveMode == 0) {
        req.PanTilt = &yes;
        req.Zoom = &no;
    } else if (rec->moveMode == 1) {
        req.PanTilt = &no;
        req.Zoom = &yes;
    } // any other mode: neither flag, the device stops everything
    req.ProfileToken = selectedProfileToken(soap, rec);
    return ptzCall(rec, "Stop", false, req, resp, soap_call___tptz__Stop, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_SetHomePosition(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__SetHomePosition req;
    _tptz__SetHomePositionResponse resp;
    soap_default__tptz__SetHomePosition(session.soap(), &req);
    soap_default__tptz__SetHomePositionResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    return ptzCall(rec, "SetHomePosition", true, req, resp, soap_call___tptz__SetHomePosition, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoHomePosition(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__GotoHomePosition req;
    _tptz__GotoHomePositionResponse resp;
    soap_default__tptz__GotoHomePosition(session.soap(), &req);
    soap_default__tptz__GotoHomePositionResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.Speed = nullptr;
    return ptzCall(rec, "GotoHomePosition", true, req, resp, soap_call___tptz__GotoHomePosition, session);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_SendAuxiliaryCommand(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!begin(rec, session))
        return 0;
    _tptz__SendAuxiliaryCommand req;
    _tptz__SendAuxiliaryCommandResponse resp;
    soap_default__tptz__SendAuxiliaryCommand(session.soap(), &req);
    soap_default__tptz__SendAuxiliaryCommandResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.AuxiliaryData = callerText(session.soap(), rec->auxiliaryCommand);
    return ptzCall(rec, "SendAuxiliaryCommand", true, req, resp, soap_call___tptz__SendAuxiliaryCommand, session);
}

} // extern "C"
