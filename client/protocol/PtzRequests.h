#pragma once

#include "ChannelRequest.h"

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
    static ChannelRequest autoFocus();
    static ChannelRequest focusNear();
    static ChannelRequest focusFar();
    static ChannelRequest absoluteFocus(uint16_t value);
    static ChannelRequest dspZoomType(char type);
    static ChannelRequest switchView(char view);
    static ChannelRequest enableBestPosition(char on);
    // The camera stores the current view on 1 only.
    static ChannelRequest memoryCurrentView();
    static ChannelRequest saveViewParameters();

    // Pan-tilt heads: moves and presets as Pelco-D frames.
    static std::optional<ChannelRequest> pelcoMove(uint32_t code, int move, uint8_t address, int speed);
    static std::optional<ChannelRequest> pelcoPreset(uint32_t code, int op, uint8_t address, int preset);

    // Serial ports.
    static std::optional<ChannelRequest> passThrough(uint32_t code, const char *data, int length);
    static ChannelRequest uart1Baud(int baud);
    static ChannelRequest uart2Baud(int baudCode);
    static ChannelRequest rs485Attributes(const PORT_CONFIG &port);
    static ChannelRequest rs232Attributes(const PORT_CONFIG &port);

    // Cruise paths (ids 1 to 8) and timed tours.
    static ChannelRequest getCruisePath(int path);
    static std::optional<ChannelRequest> setCruisePath(const PTZ_NET_CRUISEPOINT_t &cruise);
    // Zero-based; -1 stops the cruise.
    static ChannelRequest doCruisePath(int index);
    static ChannelRequest getCruiseState();
    static ChannelRequest getPcData();
    static ChannelRequest getPtzSchedule();
    static std::optional<ChannelRequest> setPtzSchedule(const QByteArray &table);

    // The preset-marker document of one preset, after the preset's number; none when the
    // frame would not fit the channel's 61,440-byte write buffer.
    static std::optional<ChannelRequest> presetMarker(int preset, const QByteArray &document);
    static ChannelRequest deletePresetMarker(int preset);
};
