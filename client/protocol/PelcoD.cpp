#include "PelcoD.h"

namespace PelcoD {

namespace {

// Command 2 bits of the standard Pelco-D command word.
constexpr uint8_t kRight = 0x02;
constexpr uint8_t kLeft = 0x04;
constexpr uint8_t kUp = 0x08;
constexpr uint8_t kDown = 0x10;
constexpr uint8_t kZoomTele = 0x20;
constexpr uint8_t kZoomWide = 0x40;
constexpr uint8_t kFocusFar = 0x80;
// Command 1 bits.
constexpr uint8_t kFocusNear = 0x01;
constexpr uint8_t kIrisOpen = 0x02;
constexpr uint8_t kIrisClose = 0x04;
// Extended commands (command 2 with command 1 zero).
constexpr uint8_t kSetPreset = 0x03;
constexpr uint8_t kClearPreset = 0x05;
constexpr uint8_t kGotoPreset = 0x07;
constexpr uint8_t kSetAux = 0x09;
constexpr uint8_t kClearAux = 0x0B;

struct Move
{
    int value;
    uint8_t command1;
    uint8_t command2;
    bool panSpeed;
    bool tiltSpeed;
};

const Move kMoves[] = {
    {0, 0, 0, false, false},
    {1, 0, kLeft | kUp, true, true},
    {2, 0, kLeft, true, false},
    {3, 0, kLeft | kDown, true, true},
    {4, 0, kRight | kUp, true, true},
    {5, 0, kRight, true, false},
    {6, 0, kRight | kDown, true, true},
    {7, 0, kUp, false, true},
    {8, 0, kDown, false, true},
    {9, 0, kZoomTele, false, false},
    {10, 0, kZoomWide, false, false},
    {12, kFocusNear, 0, false, false},
    {13, kIrisOpen, 0, false, false},
    {14, 0, kFocusFar, false, false},
    {15, kIrisClose, 0, false, false},
    {36, 0, 0x1B, false, false},
    {37, 0, 0x1D, false, false},
};

// Rail-unit type -> (command, auxiliary number).
struct Aux
{
    int type;
    uint8_t command;
    uint8_t aux;
};

const Aux kAux[] = {
    {21, kSetAux, 1}, {22, kClearAux, 1}, {23, kSetAux, 2}, {24, kClearAux, 2},
    {25, kSetAux, 6}, {26, kClearAux, 6}, {27, kSetAux, 5}, {28, kClearAux, 5},
    {29, kSetAux, 4}, {30, kClearAux, 4}, {31, kSetAux, 3}, {32, kClearAux, 3},
};

} // namespace

Frame make(uint8_t address, uint8_t command1, uint8_t command2, uint8_t data1, uint8_t data2)
{
    Frame f{{0xFF, address, command1, command2, data1, data2, 0}};
    f.bytes[6] = uint8_t(address + command1 + command2 + data1 + data2);
    return f;
}

bool moveFrame(int ptzMove, uint8_t address, int speed, Frame *out)
{
    for (const Move &m : kMoves) {
        if (m.value != ptzMove)
            continue;
        if (out)
            *out = make(address, m.command1, m.command2, m.panSpeed ? uint8_t(speed) : 0,
                        m.tiltSpeed ? uint8_t(speed) : 0);
        return true;
    }
    return false;
}

bool presetFrame(int ptzMove, uint8_t address, int preset, Frame *out)
{
    uint8_t command;
    switch (ptzMove) {
    case 18: command = kGotoPreset; break;
    case 19: command = kSetPreset; break;
    case 20: command = kClearPreset; break;
    default: return false;
    }
    if (out)
        *out = make(address, 0, command, 0, uint8_t(unsigned(preset) + 1u));
    return true;
}

bool railUnitPresetFrame(int op, uint8_t address, int preset, Frame *out)
{
    uint8_t command;
    switch (op) {
    case '!': command = kGotoPreset; break;
    case '"': command = kSetPreset; break;
    case '#': command = kClearPreset; break;
    default: return false;
    }
    if (out)
        *out = make(address, 0, command, 0, uint8_t(unsigned(preset) + 1u));
    return true;
}

bool railUnitAuxFrame(int type, uint8_t address, Frame *out)
{
    for (const Aux &a : kAux) {
        if (a.type != type)
            continue;
        if (out)
            *out = make(address, 0, a.command, 0, a.aux);
        return true;
    }
    return false;
}

QByteArray hex(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.bytes), int(kFrameSize)).toHex();
}

} // namespace PelcoD
