// PTZ service (tptz) operations.
#include "OnvifCall.h"
#include "OnvifSession.h"
#include "OnvifText.h"

using namespace onvif;

namespace {

const char kZoomVelocityGenericSpace[] = "http://www.onvif.org/ver10/tptz/ZoomSpaces/VelocityGenericSpace";

char *selectedProfileToken(struct soap *soap, const OnvifDeviceRecord *rec)
{
    return requestText(soap, rec->profiles[selectedProfile(rec)].profileToken);
}

char *callerText(struct soap *soap, const char *text)
{
    return text ? soap_strdup(soap, text) : nullptr;
}

} // namespace

extern "C" {

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetConfigurations(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__GetConfigurations req;
    _tptz__GetConfigurationsResponse resp;
    soap_default__tptz__GetConfigurations(session.soap(), &req);
    soap_default__tptz__GetConfigurationsResponse(session.soap(), &resp);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__GetConfigurations, req, resp);
    if (!reportOutcome("PTZ_GetConfigurations", err))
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
    if (!beginRequest(session, rec))
        return 0;
    _tptz__GetNodes req;
    _tptz__GetNodesResponse resp;
    soap_default__tptz__GetNodes(session.soap(), &req);
    soap_default__tptz__GetNodesResponse(session.soap(), &resp);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__GetNodes, req, resp);
    return reportOutcome("PTZ_GetNodes", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetPresets(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__GetPresets req;
    _tptz__GetPresetsResponse resp;
    soap_default__tptz__GetPresets(session.soap(), &req);
    soap_default__tptz__GetPresetsResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__GetPresets, req, resp);
    if (!reportOutcome("PTZ_GetPresets", err))
        return 0;
    const int n = resp.Preset ? resp.__sizePreset : 0;
    for (int i = 0; i < DUZ_ONVIF_PRESET_COUNT; ++i) {
        OnvifPresetEntry &slot = rec->presets[i];
        if (i < n) {
            storeText(slot.name, resp.Preset[i].Name);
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
    if (!beginRequest(session, rec))
        return 0;
    _tptz__SetPreset req;
    _tptz__SetPresetResponse resp;
    soap_default__tptz__SetPreset(session.soap(), &req);
    soap_default__tptz__SetPresetResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.PresetName = callerText(session.soap(), rec->presetName);
    req.PresetToken = callerText(session.soap(), rec->presetToken);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__SetPreset, req, resp);
    return reportOutcome("PTZ_SetPreset", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_RemovePreset(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__RemovePreset req;
    _tptz__RemovePresetResponse resp;
    soap_default__tptz__RemovePreset(session.soap(), &req);
    soap_default__tptz__RemovePresetResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.PresetToken = callerText(session.soap(), rec->presetToken);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__RemovePreset, req, resp);
    return reportOutcome("PTZ_RemovePreset", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoPreset(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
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
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__GotoPreset, req, resp);
    return reportOutcome("PTZ_GotoPreset", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_ContinuousMove(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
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
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__ContinuousMove, req, resp);
    return reportOutcome("PTZ_ContinuousMove", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_Stop(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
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
    return callService(session, rec->ptzServerAddr, soap_call___tptz__Stop, req, resp) == SOAP_OK ? 1 : 0;
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_SetHomePosition(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__SetHomePosition req;
    _tptz__SetHomePositionResponse resp;
    soap_default__tptz__SetHomePosition(session.soap(), &req);
    soap_default__tptz__SetHomePositionResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__SetHomePosition, req, resp);
    return reportOutcome("PTZ_SetHomePosition", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoHomePosition(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__GotoHomePosition req;
    _tptz__GotoHomePositionResponse resp;
    soap_default__tptz__GotoHomePosition(session.soap(), &req);
    soap_default__tptz__GotoHomePositionResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.Speed = nullptr;
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__GotoHomePosition, req, resp);
    return reportOutcome("PTZ_GotoHomePosition", err);
}

DUZ_ONVIF_API int DUZ_Onvif_PTZ_SendAuxiliaryCommand(OnvifDeviceRecord *rec)
{
    OnvifSession session;
    if (!beginRequest(session, rec))
        return 0;
    _tptz__SendAuxiliaryCommand req;
    _tptz__SendAuxiliaryCommandResponse resp;
    soap_default__tptz__SendAuxiliaryCommand(session.soap(), &req);
    soap_default__tptz__SendAuxiliaryCommandResponse(session.soap(), &resp);
    req.ProfileToken = selectedProfileToken(session.soap(), rec);
    req.AuxiliaryData = callerText(session.soap(), rec->auxiliaryCommand);
    const int err = callService(session, rec->ptzServerAddr, soap_call___tptz__SendAuxiliaryCommand, req, resp);
    return reportOutcome("PTZ_SendAuxiliaryCommand", err);
}

} // extern "C"
