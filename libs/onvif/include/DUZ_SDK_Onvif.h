/* DUZ_SDK_Onvif: ONVIF client library.
 *
 * Every ONVIF operation is one exported C function taking a pointer to an OnvifDeviceRecord:
 * it reads its inputs from the record, performs one SOAP exchange with the camera and writes
 * the result back into the same record. Results: 1 = success, 0 = failure.
 * Text fields point to 1024-byte buffers owned by the library; a text from a device is stored
 * only when it is shorter than 1024 characters.
 */
#ifndef DUZ_SDK_ONVIF_H
#define DUZ_SDK_ONVIF_H

#include <stdint.h>

#if defined(DUZ_ONVIF_BUILD)
#define DUZ_ONVIF_API __attribute__((visibility("default")))
#else
#define DUZ_ONVIF_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define DUZ_ONVIF_TEXT_SIZE 1024
#define DUZ_ONVIF_PROFILE_COUNT 3
#define DUZ_ONVIF_PRESET_COUNT 256
#define DUZ_ONVIF_TABLE_SIZE 128

/* Codes noted in lastError. */
#define DUZ_ONVIF_ERR_AUTH 1     /* the device rejected the user name or password */
#define DUZ_ONVIF_ERR_OFFLINE 28 /* the device could not be reached */

typedef struct OnvifProfileEntry {
    char *streamUri;
    char *profileToken;
    char *videoSourceToken;
} OnvifProfileEntry;

typedef struct OnvifPresetEntry {
    int32_t used;
    char *name;
    char *token;
} OnvifPresetEntry;

/* Field order is part of the library's interface; do not reorder. */
typedef struct OnvifDeviceRecord {
    char *endpointReference;
    char *deviceServerAddr;
    char *mediaServerAddr;
    char *ptzServerAddr;
    char *imagingServerAddr;
    OnvifProfileEntry profiles[DUZ_ONVIF_PROFILE_COUNT];
    char *hardware;
    char *name;
    char *firmwareVersion;
    char *location;
    char *serialNumber;
    char *cmdServerPortText;
    char *deviceIp;
    uint8_t ipV4[4];
    char *userName;
    char *password;
    uint8_t mac[6];
    int32_t onvifPort;
    int32_t cmdServerPort;
    float panMax, panMin, tiltMax, tiltMin, zoomMax, zoomMin;
    OnvifPresetEntry presets[DUZ_ONVIF_PRESET_COUNT];
    int32_t lastError;
    int32_t profileIndex;
    int32_t focusMode;
    int32_t moveMode;
    float panSpeed, tiltSpeed, zoomSpeed;
    const char *presetName;       /* owned by the caller */
    const char *presetToken;      /* owned by the caller */
    const char *auxiliaryCommand; /* owned by the caller */
} OnvifDeviceRecord;

#if UINTPTR_MAX == 0xFFFFFFFFu
/* With 4-byte pointers the record has the fixed layout shared with other builds of the client. */
#ifdef __cplusplus
static_assert(sizeof(OnvifDeviceRecord) == 3248, "OnvifDeviceRecord layout");
#else
_Static_assert(sizeof(OnvifDeviceRecord) == 3248, "OnvifDeviceRecord layout");
#endif
#endif

/* Life cycle and the search table. */
DUZ_ONVIF_API const char *DUZ_Onvif_Version(void);
DUZ_ONVIF_API void DUZ_Onvif_Ini(void);
DUZ_ONVIF_API void DUZ_Onvif_Quit(void);
DUZ_ONVIF_API OnvifDeviceRecord *DUZ_Onvif_GetDeviceList(int32_t *count);
DUZ_ONVIF_API int DUZ_Onvif_CopyTo(OnvifDeviceRecord *dst, const OnvifDeviceRecord *src);
DUZ_ONVIF_API int DUZ_Onvif_Zero(OnvifDeviceRecord *rec);
DUZ_ONVIF_API void DUZ_Onvif_Reset(void);
DUZ_ONVIF_API OnvifDeviceRecord *DUZ_Onvif_CreateDevice(void);
DUZ_ONVIF_API void DUZ_Onvif_DestoryDevice(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Search(const char *nic);

/* Device management. */
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetCapabilities(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetScopes(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetDeviceInformation(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(OnvifDeviceRecord *rec, int32_t kind);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SystemReboot(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand(OnvifDeviceRecord *rec);

/* Media and imaging. */
DUZ_ONVIF_API int DUZ_Onvif_Media_GetProfiles(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Media_GetStreamUri(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Image_Move(OnvifDeviceRecord *rec, float speed);
DUZ_ONVIF_API int DUZ_Onvif_Image_Stop(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Image_GetImagingSettings(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Image_SetImagingSettings(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_Image_GetOptions(OnvifDeviceRecord *rec);

/* PTZ. */
DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetConfigurations(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetNodes(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_GetPresets(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_SetPreset(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_RemovePreset(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoPreset(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_ContinuousMove(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_Stop(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_SetHomePosition(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_GotoHomePosition(OnvifDeviceRecord *rec);
DUZ_ONVIF_API int DUZ_Onvif_PTZ_SendAuxiliaryCommand(OnvifDeviceRecord *rec);

#ifdef __cplusplus
}
#endif

#endif
