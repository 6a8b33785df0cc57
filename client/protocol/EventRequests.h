/*
 * Declares the stateless builders for event, alarm and DSP commands, which share the
 * ChannelRequest type with the other request classes. Those returning std::optional check a
 * pointer and a length or count first, so callers must test the result before using it; the others
 * always produce a request.
 */
#pragma once

#include "DspRecords.h"
#include "ChannelRequest.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// Requests for intelligent events, alarm outputs, measurement-limit polygons, sensing
// rectangles and the parts of the DSP configuration. None: a request the camera would
// refuse.
class EventRequests
{
public:
    // There is nothing to hold, so the class serves as a scope for static functions and cannot be
    // constructed.
    EventRequests() = delete;

    // Both byte limits are inclusive, and a length of 0 is refused as well.
    static constexpr int kMaxIntelligentAnalysis = 246;
    static constexpr int kMaxIntelligentNames = 502;
    // Also sets the size of the array senseRects fills, so raising it uses more stack there.
    static constexpr int kMaxSenseRects = 30;

    // Intelligent events.
    static std::optional<ChannelRequest> setIntelligentAnalysis(const char *data, int length);
    static ChannelRequest enableEvent(bool enable);
    static ChannelRequest saveEventToFlash();
    static ChannelRequest getIntelligentAnalysis();
    static ChannelRequest showEventMarkers(bool show);
    static std::optional<ChannelRequest> saveIntelligentNames(const char *names, int length);
    static ChannelRequest enableGlobalPolyMotion(bool enable);
    static ChannelRequest eventSensitivity(int sensitivity);

    // Alarm outputs.
    static ChannelRequest manualAlarmOut(int value);
    // Goes out as a 32-bit word, whereas manualAlarmOut and dspAlarmIo send one byte.
    static ChannelRequest eventManualAlarmOut(int value);
    static ChannelRequest dspAlarmIo(char value);

    // Measurement limits and sensing rectangles.
    static ChannelRequest limitPoly(uint8_t index, const MT_POLYGON &polygon);
    static ChannelRequest clearPolyLimit();
    static ChannelRequest senseRectRatio(float a1, float b1, float a2, float b2);
    static std::optional<ChannelRequest> senseRects(const QJ_SENSE_RECT *rects, int count);

    // DSP configuration: each section goes unchanged.
    static ChannelRequest dspLanguage(char language);
    static ChannelRequest dspAccuracy(float accuracy);
    static ChannelRequest dspImage(const DSP_CONFIG_PARA_IMAGE &section);
    static ChannelRequest dspFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS &section);
    static ChannelRequest dspZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS &section);
    static ChannelRequest dspHtProtect(const DSP_CONFIG_PARA_HT_PROTECT &section);
    // The three preset calls take the same record type and differ in the command code alone.
    static ChannelRequest setDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static ChannelRequest gotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static ChannelRequest removeDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset);
    static ChannelRequest dspCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO &section);
    static ChannelRequest dspHtAlarm(const DSP_CONFIG_PARA_HT_ALARM &section);
    static ChannelRequest specialGrayAlarm(const QJ_PACKET_CMD_PARA &para);
};
