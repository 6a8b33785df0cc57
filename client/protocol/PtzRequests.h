#pragma once

#include "Request.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

struct PORT_CONFIG;
struct PTZ_NET_CRUISEPOINT_t;

// Requests that steer the lens, move pan-tilt heads on the camera's serial ports (Pelco-D
// frames tunnelled through the camera under the caller's code), set those ports and manage
// cruise paths and timed tours. None: a request the camera would refuse.
class PtzRequests
{
public:
    PtzRequests() = delete;

    // Pass-through bytes for the camera's serial ports and customer commands.
    static constexpr int kMaxPassThrough = 246;
    // A weekly timed-tour table of this size or more is not sent.
    static constexpr int kMaxPtzSchedule = 10240;

    // Lens.
    static Request autoFocus();
    static Request focusNear();
    static Request focusFar();
    static Request absoluteFocus(uint16_t value);
    static Request dspZoomType(char type);
    static Request switchView(char view);
    static Request enableBestPosition(char on);
    // The camera stores the current view on 1 only.
    static Request memoryCurrentView();
    static Request saveViewParameters();

    // Pan-tilt heads: moves and presets as Pelco-D frames.
    static std::optional<Request> pelcoMove(uint32_t code, int move, uint8_t address, int speed);
    static std::optional<Request> pelcoPreset(uint32_t code, int op, uint8_t address, int preset);

    // Serial ports.
    static std::optional<Request> passThrough(uint32_t code, const char *data, int length);
    static Request uart1Baud(int baud);
    static Request uart2Baud(int baudCode);
    static Request rs485Attributes(const PORT_CONFIG &port);
    static Request rs232Attributes(const PORT_CONFIG &port);

    // Cruise paths (ids 1 to 8) and timed tours.
    static Request getCruisePath(int path);
    static std::optional<Request> setCruisePath(const PTZ_NET_CRUISEPOINT_t &cruise);
    // Zero-based; -1 stops the cruise.
    static Request doCruisePath(int index);
    static Request getCruiseState();
    static Request getPcData();
    static Request getPtzSchedule();
    static std::optional<Request> setPtzSchedule(const QByteArray &table);

    // The preset-marker document of one preset, after the preset's number; none when the
    // frame would not fit the channel's 61,440-byte write buffer.
    static std::optional<Request> presetMarker(int preset, const QByteArray &document);
    static Request deletePresetMarker(int preset);
};
