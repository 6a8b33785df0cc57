#pragma once

#include "DspRecords.h"
#include "Request.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// Requests for intelligent events, alarm outputs, measurement-limit polygons, sensing
// rectangles and the parts of the DSP configuration. None: a request the camera would
// refuse.
class EventRequests
{
public:
    EventRequests() = delete;

    static constexpr int kMaxIntelligentAnalysis = 246;
    static constexpr int kMaxIntelligentNames = 502;
    static constexpr int kMaxSenseRects = 30;

    // Intelligent events.
    static std::optional<Request> setIntelligentAnalysis(const char *data, int length);
    static Request enableEvent(bool enable);
    static Request saveEventToFlash();
    static Request getIntelligentAnalysis();
    static Request showEventMarkers(bool show);
    static std::optional<Request> saveIntelligentNames(const char *names, int length);
    static Request enableGlobalPolyMotion(bool enable);
    static Request eventSensitivity(int sensitivity);

    // Alarm outputs.
    static Request manualAlarmOut(int value);
    static Request eventManualAlarmOut(int value);
    static Request dspAlarmIo(char value);

    // Measurement limits and sensing rectangles.
    static Request limitPoly(uint8_t index, const MT_POLYGON &polygon);
    static Request clearPolyLimit();
    static Request senseRectRatio(float a1, float b1, float a2, float b2);
    static std::optional<Request> senseRects(const QJ_SENSE_RECT *rects, int count);

    // DSP configuration: each section goes unchanged.
    static Request dspLanguage(char language);
    static Request dspAccuracy(float accuracy);
    static Request dspImage(const DSP_CONFIG_PARA_IMAGE &section);
    static Request dspFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS &section);
    static Request dspZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS &section);
    static Request dspHtProtect(const DSP_CONFIG_PARA_HT_PROTECT &section);
    static Request setDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static Request gotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static Request removeDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static Request dspCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO &section);
    static Request dspHtAlarm(const DSP_CONFIG_PARA_HT_ALARM &section);
    static Request specialGrayAlarm(const QJ_PACKET_CMD_PARA &para);
};
