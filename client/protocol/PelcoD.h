#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Pelco-D frames as the camera tunnels them to the pan-tilt heads and rail units on its
// serial ports: FF | address | command 1 | command 2 | data 1 | data 2 | sum of bytes 1..5.
namespace PelcoD {

constexpr size_t kFrameSize = 7;

struct Frame
{
    uint8_t bytes[kFrameSize];
};
static_assert(sizeof(Frame) == kFrameSize, "a Pelco-D frame is 7 bytes");

Frame make(uint8_t address, uint8_t command1, uint8_t command2, uint8_t data1, uint8_t data2);

// The head move of a PTZ_Move value (stop, directions, zoom, focus, iris, zone scan);
// false for a value that has no move frame. Speeds are taken as their low byte.
bool moveFrame(int ptzMove, uint8_t address, int speed, Frame *out);

// Go to (18), set (19) or clear (20) preset; the zero-based preset becomes the head's
// one-based preset number. False for other values.
bool presetFrame(int ptzMove, uint8_t address, int preset, Frame *out);

// Serial-port preset of a rail unit: op '!' go to, '"' set, '#' clear.
bool railUnitPresetFrame(int op, uint8_t address, int preset, Frame *out);

// Rail-unit auxiliary on and off (types 21 .. 32).
bool railUnitAuxFrame(int type, uint8_t address, Frame *out);

// The 7 bytes as 14 lower-case hex digits.
QByteArray hex(const Frame &frame);

} // namespace PelcoD
