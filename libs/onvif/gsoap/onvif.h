/*
    gSOAP interface for the ONVIF client library.

    Declares only the ONVIF elements and operations the library sends or reads:
    device (tds), media (trt), imaging (timg), PTZ (tptz) and their schema types (tt).
    Elements of an answer that are not declared here are skipped by the runtime.
    soapcpp2 compiles this file at build time together with the WS-Discovery 2005/04,
    WS-Addressing 2004/08 and WS-Security imports shipped with gSOAP.
*/

#import "wsdd10.h"
#import "wsse.h"

//gsoap tt   schema namespace: http://www.onvif.org/ver10/schema
//gsoap tt   schema elementForm: qualified
//gsoap tt   schema attributeForm: unqualified
//gsoap tds  schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds  schema elementForm: qualified
//gsoap tds  schema attributeForm: unqualified
//gsoap trt  schema namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt  schema elementForm: qualified
//gsoap trt  schema attributeForm: unqualified
//gsoap timg schema namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap timg schema elementForm: qualified
//gsoap timg schema attributeForm: unqualified
//gsoap tptz schema namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap tptz schema elementForm: qualified
//gsoap tptz schema attributeForm: unqualified

/* ---------------------------------------------------------------- schema types (tt) */

enum tt__CapabilityCategory { tt__CapabilityCategory__All, tt__CapabilityCategory__Analytics,
    tt__CapabilityCategory__Device, tt__CapabilityCategory__Events,
    tt__CapabilityCategory__Imaging, tt__CapabilityCategory__Media, tt__CapabilityCategory__PTZ };

enum tt__FactoryDefaultType { tt__FactoryDefaultType__Hard, tt__FactoryDefaultType__Soft };

enum tt__SetDateTimeType { tt__SetDateTimeType__Manual, tt__SetDateTimeType__NTP };

enum tt__StreamType { tt__StreamType__RTP_Unicast, tt__StreamType__RTP_Multicast };

enum tt__TransportProtocol { tt__TransportProtocol__UDP, tt__TransportProtocol__TCP,
    tt__TransportProtocol__RTSP, tt__TransportProtocol__HTTP };

enum tt__AutoFocusMode { tt__AutoFocusMode__AUTO, tt__AutoFocusMode__MANUAL };

struct tt__ServiceXAddr { char *XAddr 1; };

struct tt__Capabilities
{
    struct tt__ServiceXAddr *Analytics 0;
    struct tt__ServiceXAddr *Device 0;
    struct tt__ServiceXAddr *Events 0;
    struct tt__ServiceXAddr *Imaging 0;
    struct tt__ServiceXAddr *Media 0;
    struct tt__ServiceXAddr *PTZ 0;
};

struct tt__Scope
{
    char *ScopeDef 1;
    char *ScopeItem 1;
};

struct tt__NetworkInterfaceInfo
{
    char *Name 0;
    char *HwAddress 1;
    int *MTU 0;
};

struct tt__NetworkInterface
{
    @char *token 1;
    bool Enabled 1;
    struct tt__NetworkInterfaceInfo *Info 0;
};


struct tt__Date { int Year 1; int Month 1; int Day 1; };
struct tt__Time { int Hour 1; int Minute 1; int Second 1; };
struct tt__DateTime { struct tt__Time *Time 1; struct tt__Date *Date 1; };
struct tt__TimeZone { char *TZ 1; };

struct tt__SystemDateTime
{
    enum tt__SetDateTimeType DateTimeType 1;
    bool DaylightSavings 1;
    struct tt__TimeZone *TimeZone 0;
    struct tt__DateTime *UTCDateTime 0;
    struct tt__DateTime *LocalDateTime 0;
};

struct tt__VideoSourceConfiguration
{
    @char *token 1;
    char *Name 0;
    int UseCount 0;
    char *SourceToken 0;
};

struct tt__Profile
{
    @char *token 1;
    char *Name 0;
    struct tt__VideoSourceConfiguration *VideoSourceConfiguration 0;
};

struct tt__Transport
{
    enum tt__TransportProtocol Protocol 1;
    struct tt__Transport *Tunnel 0;
};

struct tt__StreamSetup
{
    enum tt__StreamType Stream 1;
    struct tt__Transport *Transport 1;
};

struct tt__MediaUri
{
    char *Uri 1;
    bool InvalidAfterConnect 0;
    bool InvalidAfterReboot 0;
    char *Timeout 0;
};

struct tt__ContinuousFocus { float Speed 1; };

struct tt__FocusMove
{
    struct tt__ContinuousFocus *Continuous 0;
};

struct tt__FocusConfiguration20
{
    enum tt__AutoFocusMode AutoFocusMode 1;
    float *DefaultSpeed 0;
    float *NearLimit 0;
    float *FarLimit 0;
};

struct tt__ImagingSettings20
{
    struct tt__FocusConfiguration20 *Focus 0;
};

struct tt__FloatRange { float Min 1; float Max 1; };

struct tt__Space2DDescription
{
    char *URI 1;
    struct tt__FloatRange *XRange 1;
    struct tt__FloatRange *YRange 1;
};

struct tt__Space1DDescription
{
    char *URI 1;
    struct tt__FloatRange *XRange 1;
};

struct tt__PanTiltLimits { struct tt__Space2DDescription *Range 1; };
struct tt__ZoomLimits { struct tt__Space1DDescription *Range 1; };

struct tt__PTZConfiguration
{
    @char *token 1;
    char *Name 0;
    int UseCount 0;
    char *NodeToken 0;
    struct tt__PanTiltLimits *PanTiltLimits 0;
    struct tt__ZoomLimits *ZoomLimits 0;
};

struct tt__PTZNode
{
    @char *token 1;
    char *Name 0;
};

struct tt__PTZPreset
{
    @char *token 0;
    char *Name 0;
};

struct tt__Vector2D { @float x 1; @float y 1; @char *space 0; };
struct tt__Vector1D { @float x 1; @char *space 0; };

struct tt__PTZSpeed
{
    struct tt__Vector2D *PanTilt 0;
    struct tt__Vector1D *Zoom 0;
};

/* ---------------------------------------------------------------- device service (tds) */

struct _tds__GetCapabilities { int __sizeCategory 0; enum tt__CapabilityCategory *Category 0; };
struct _tds__GetCapabilitiesResponse { struct tt__Capabilities *Capabilities 0; };

struct _tds__GetScopes { };
struct _tds__GetScopesResponse { int __sizeScopes 0; struct tt__Scope *Scopes 0; };

struct _tds__GetNetworkInterfaces { };
struct _tds__GetNetworkInterfacesResponse
{
    int __sizeNetworkInterfaces 0;
    struct tt__NetworkInterface *NetworkInterfaces 0;
};

struct _tds__GetDeviceInformation { };
struct _tds__GetDeviceInformationResponse
{
    char *Manufacturer 0;
    char *Model 0;
    char *FirmwareVersion 0;
    char *SerialNumber 0;
    char *HardwareId 0;
};

struct _tds__SetSystemFactoryDefault { enum tt__FactoryDefaultType FactoryDefault 1; };
struct _tds__SetSystemFactoryDefaultResponse { };

struct _tds__SystemReboot { };
struct _tds__SystemRebootResponse { char *Message 0; };

struct _tds__GetSystemDateAndTime { };
struct _tds__GetSystemDateAndTimeResponse { struct tt__SystemDateTime *SystemDateAndTime 0; };

struct _tds__SetSystemDateAndTime
{
    enum tt__SetDateTimeType DateTimeType 1;
    bool DaylightSavings 1;
    struct tt__TimeZone *TimeZone 0;
    struct tt__DateTime *UTCDateTime 0;
};
struct _tds__SetSystemDateAndTimeResponse { };

struct _tds__SendAuxiliaryCommand { char *AuxiliaryCommand 1; };
struct _tds__SendAuxiliaryCommandResponse { char *AuxiliaryCommandResponse 0; };

/* ---------------------------------------------------------------- media service (trt) */

struct _trt__GetProfiles { };
struct _trt__GetProfilesResponse { int __sizeProfiles 0; struct tt__Profile *Profiles 0; };

struct _trt__GetStreamUri { struct tt__StreamSetup *StreamSetup 1; char *ProfileToken 1; };
struct _trt__GetStreamUriResponse { struct tt__MediaUri *MediaUri 0; };

/* ---------------------------------------------------------------- imaging service (timg) */

struct _timg__Move { char *VideoSourceToken 1; struct tt__FocusMove *Focus 1; };
struct _timg__MoveResponse { };

struct _timg__Stop { char *VideoSourceToken 1; };
struct _timg__StopResponse { };

struct _timg__GetImagingSettings { char *VideoSourceToken 1; };
struct _timg__GetImagingSettingsResponse { struct tt__ImagingSettings20 *ImagingSettings 0; };

struct _timg__SetImagingSettings
{
    char *VideoSourceToken 1;
    struct tt__ImagingSettings20 *ImagingSettings 1;
    bool *ForcePersistence 0;
};
struct _timg__SetImagingSettingsResponse { };

struct _timg__GetOptions { char *VideoSourceToken 1; };
struct _timg__GetOptionsResponse { };

/* ---------------------------------------------------------------- PTZ service (tptz) */

struct _tptz__GetConfigurations { };
struct _tptz__GetConfigurationsResponse
{
    int __sizePTZConfiguration 0;
    struct tt__PTZConfiguration *PTZConfiguration 0;
};

struct _tptz__GetNodes { };
struct _tptz__GetNodesResponse { int __sizePTZNode 0; struct tt__PTZNode *PTZNode 0; };

struct _tptz__GetPresets { char *ProfileToken 1; };
struct _tptz__GetPresetsResponse { int __sizePreset 0; struct tt__PTZPreset *Preset 0; };

struct _tptz__SetPreset { char *ProfileToken 1; char *PresetName 0; char *PresetToken 0; };
struct _tptz__SetPresetResponse { char *PresetToken 0; };

struct _tptz__RemovePreset { char *ProfileToken 1; char *PresetToken 1; };
struct _tptz__RemovePresetResponse { };

struct _tptz__GotoPreset { char *ProfileToken 1; char *PresetToken 1; struct tt__PTZSpeed *Speed 0; };
struct _tptz__GotoPresetResponse { };

struct _tptz__ContinuousMove
{
    char *ProfileToken 1;
    struct tt__PTZSpeed *Velocity 1;
    char *Timeout 0;
};
struct _tptz__ContinuousMoveResponse { };

struct _tptz__Stop { char *ProfileToken 1; bool *PanTilt 0; bool *Zoom 0; };
struct _tptz__StopResponse { };

struct _tptz__SetHomePosition { char *ProfileToken 1; };
struct _tptz__SetHomePositionResponse { };

struct _tptz__GotoHomePosition { char *ProfileToken 1; struct tt__PTZSpeed *Speed 0; };
struct _tptz__GotoHomePositionResponse { };

struct _tptz__SendAuxiliaryCommand { char *ProfileToken 1; char *AuxiliaryData 1; };
struct _tptz__SendAuxiliaryCommandResponse { char *AuxiliaryResponse 0; };

/* ---------------------------------------------------------------- operations */

//gsoap tds  service name: Device
//gsoap tds  service style: document
//gsoap tds  service encoding: literal
//gsoap tds  service namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap trt  service name: Media
//gsoap trt  service style: document
//gsoap trt  service encoding: literal
//gsoap trt  service namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap timg service name: Imaging
//gsoap timg service style: document
//gsoap timg service encoding: literal
//gsoap timg service namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap tptz service name: PTZ
//gsoap tptz service style: document
//gsoap tptz service encoding: literal
//gsoap tptz service namespace: http://www.onvif.org/ver20/ptz/wsdl

//gsoap tds service method-action: GetCapabilities http://www.onvif.org/ver10/device/wsdl/GetCapabilities
int __tds__GetCapabilities(struct _tds__GetCapabilities *tds__GetCapabilities, struct _tds__GetCapabilitiesResponse *tds__GetCapabilitiesResponse);
//gsoap tds service method-action: GetScopes http://www.onvif.org/ver10/device/wsdl/GetScopes
int __tds__GetScopes(struct _tds__GetScopes *tds__GetScopes, struct _tds__GetScopesResponse *tds__GetScopesResponse);
//gsoap tds service method-action: GetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/GetNetworkInterfaces
int __tds__GetNetworkInterfaces(struct _tds__GetNetworkInterfaces *tds__GetNetworkInterfaces, struct _tds__GetNetworkInterfacesResponse *tds__GetNetworkInterfacesResponse);
//gsoap tds service method-action: GetDeviceInformation http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation
int __tds__GetDeviceInformation(struct _tds__GetDeviceInformation *tds__GetDeviceInformation, struct _tds__GetDeviceInformationResponse *tds__GetDeviceInformationResponse);
//gsoap tds service method-action: SetSystemFactoryDefault http://www.onvif.org/ver10/device/wsdl/SetSystemFactoryDefault
int __tds__SetSystemFactoryDefault(struct _tds__SetSystemFactoryDefault *tds__SetSystemFactoryDefault, struct _tds__SetSystemFactoryDefaultResponse *tds__SetSystemFactoryDefaultResponse);
//gsoap tds service method-action: SystemReboot http://www.onvif.org/ver10/device/wsdl/SystemReboot
int __tds__SystemReboot(struct _tds__SystemReboot *tds__SystemReboot, struct _tds__SystemRebootResponse *tds__SystemRebootResponse);
//gsoap tds service method-action: GetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/GetSystemDateAndTime
int __tds__GetSystemDateAndTime(struct _tds__GetSystemDateAndTime *tds__GetSystemDateAndTime, struct _tds__GetSystemDateAndTimeResponse *tds__GetSystemDateAndTimeResponse);
//gsoap tds service method-action: SetSystemDateAndTime http://www.onvif.org/ver10/device/wsdl/SetSystemDateAndTime
int __tds__SetSystemDateAndTime(struct _tds__SetSystemDateAndTime *tds__SetSystemDateAndTime, struct _tds__SetSystemDateAndTimeResponse *tds__SetSystemDateAndTimeResponse);
//gsoap tds service method-action: SendAuxiliaryCommand http://www.onvif.org/ver10/device/wsdl/SendAuxiliaryCommand
int __tds__SendAuxiliaryCommand(struct _tds__SendAuxiliaryCommand *tds__SendAuxiliaryCommand, struct _tds__SendAuxiliaryCommandResponse *tds__SendAuxiliaryCommandResponse);

//gsoap trt service method-action: GetProfiles http://www.onvif.org/ver10/media/wsdl/GetProfiles
int __trt__GetProfiles(struct _trt__GetProfiles *trt__GetProfiles, struct _trt__GetProfilesResponse *trt__GetProfilesResponse);
//gsoap trt service method-action: GetStreamUri http://www.onvif.org/ver10/media/wsdl/GetStreamUri
int __trt__GetStreamUri(struct _trt__GetStreamUri *trt__GetStreamUri, struct _trt__GetStreamUriResponse *trt__GetStreamUriResponse);

//gsoap timg service method-action: Move http://www.onvif.org/ver20/imaging/wsdl/FocusMove
int __timg__Move(struct _timg__Move *timg__Move, struct _timg__MoveResponse *timg__MoveResponse);
//gsoap timg service method-action: Stop http://www.onvif.org/ver20/imaging/wsdl/FocusStop
int __timg__Stop(struct _timg__Stop *timg__Stop, struct _timg__StopResponse *timg__StopResponse);
//gsoap timg service method-action: GetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/GetImagingSettings
int __timg__GetImagingSettings(struct _timg__GetImagingSettings *timg__GetImagingSettings, struct _timg__GetImagingSettingsResponse *timg__GetImagingSettingsResponse);
//gsoap timg service method-action: SetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/SetImagingSettings
int __timg__SetImagingSettings(struct _timg__SetImagingSettings *timg__SetImagingSettings, struct _timg__SetImagingSettingsResponse *timg__SetImagingSettingsResponse);
//gsoap timg service method-action: GetOptions http://www.onvif.org/ver20/imaging/wsdl/GetOptions
int __timg__GetOptions(struct _timg__GetOptions *timg__GetOptions, struct _timg__GetOptionsResponse *timg__GetOptionsResponse);

//gsoap tptz service method-action: GetConfigurations http://www.onvif.org/ver20/ptz/wsdl/GetConfigurations
int __tptz__GetConfigurations(struct _tptz__GetConfigurations *tptz__GetConfigurations, struct _tptz__GetConfigurationsResponse *tptz__GetConfigurationsResponse);
//gsoap tptz service method-action: GetNodes http://www.onvif.org/ver20/ptz/wsdl/GetNodes
int __tptz__GetNodes(struct _tptz__GetNodes *tptz__GetNodes, struct _tptz__GetNodesResponse *tptz__GetNodesResponse);
//gsoap tptz service method-action: GetPresets http://www.onvif.org/ver20/ptz/wsdl/GetPresets
int __tptz__GetPresets(struct _tptz__GetPresets *tptz__GetPresets, struct _tptz__GetPresetsResponse *tptz__GetPresetsResponse);
//gsoap tptz service method-action: SetPreset http://www.onvif.org/ver20/ptz/wsdl/SetPreset
int __tptz__SetPreset(struct _tptz__SetPreset *tptz__SetPreset, struct _tptz__SetPresetResponse *tptz__SetPresetResponse);
//gsoap tptz service method-action: RemovePreset http://www.onvif.org/ver20/ptz/wsdl/RemovePreset
int __tptz__RemovePreset(struct _tptz__RemovePreset *tptz__RemovePreset, struct _tptz__RemovePresetResponse *tptz__RemovePresetResponse);
//gsoap tptz service method-action: GotoPreset http://www.onvif.org/ver20/ptz/wsdl/GotoPreset
int __tptz__GotoPreset(struct _tptz__GotoPreset *tptz__GotoPreset, struct _tptz__GotoPresetResponse *tptz__GotoPresetResponse);
//gsoap tptz service method-action: ContinuousMove http://www.onvif.org/ver20/ptz/wsdl/ContinuousMove
int __tptz__ContinuousMove(struct _tptz__ContinuousMove *tptz__ContinuousMove, struct _tptz__ContinuousMoveResponse *tptz__ContinuousMoveResponse);
//gsoap tptz service method-action: Stop http://www.onvif.org/ver20/ptz/wsdl/Stop
int __tptz__Stop(struct _tptz__Stop *tptz__Stop, struct _tptz__StopResponse *tptz__StopResponse);
//gsoap tptz service method-action: SetHomePosition http://www.onvif.org/ver20/ptz/wsdl/SetHomePosition
int __tptz__SetHomePosition(struct _tptz__SetHomePosition *tptz__SetHomePosition, struct _tptz__SetHomePositionResponse *tptz__SetHomePositionResponse);
//gsoap tptz service method-action: GotoHomePosition http://www.onvif.org/ver20/ptz/wsdl/GotoHomePosition
int __tptz__GotoHomePosition(struct _tptz__GotoHomePosition *tptz__GotoHomePosition, struct _tptz__GotoHomePositionResponse *tptz__GotoHomePositionResponse);
//gsoap tptz service method-action: SendAuxiliaryCommand http://www.onvif.org/ver20/ptz/wsdl/SendAuxiliaryCommand
int __tptz__SendAuxiliaryCommand(struct _tptz__SendAuxiliaryCommand *tptz__SendAuxiliaryCommand, struct _tptz__SendAuxiliaryCommandResponse *tptz__SendAuxiliaryCommandResponse);
