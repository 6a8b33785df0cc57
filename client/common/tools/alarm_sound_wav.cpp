// Writes the built-in alarm sounds into the folder given as the only argument: one tone
// burst ("alarmSound.wav") and the same burst three times ("alarmSoundThreeTimes.wav"),
// 16-bit mono PCM WAV files, and "alarm_sound.qrc" listing them under ":/res/".

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A burst alternating two pitches, with short ramps so it starts and ends without a click.
void appendBurst(std::vector<int16_t> &samples)
{
    const double pitches[] = {988.0, 784.0};
    const uint32_t segment = kRate * 12 / 100; // 120 ms per pitch
    const uint32_t ramp = kRate * 5 / 1000;    // 5 ms
    for (double pitch : pitches)
        for (uint32_t i = 0; i < segment; ++i) {
            double gain = 1.0;
            if (i < ramp)
                gain = double(i) / ramp;
            else if (segment - i < ramp)
                gain = double(segment - i) / ramp;
            const double v = 0.6 * gain * std::sin(2.0 * kPi * pitch * i / kRate);
            samples.push_back(int16_t(std::lround(v * 32767.0)));
        }
}

void appendSilence(std::vector<int16_t> &samples, uint32_t ms)
{
    samples.insert(samples.end(), kRate * ms / 1000, 0);
}

void putU32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

void putU16(std::string &out, uint16_t v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

bool writeWav(const std::string &path, const std::vector<int16_t> &samples)
{
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    std::string out;
    out += "RIFF";
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, kRate);
    putU32(out, kRate * 2);
    putU16(out, 2);
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (int16_t s : samples)
        putU16(out, uint16_t(s));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<int16_t> once;
    appendBurst(once);
    appendSilence(once, 60);
    std::vector<int16_t> thrice;
    for (int i = 0; i < 3; ++i) {
        appendBurst(thrice);
        appendSilence(thrice, 150);
    }
    if (!writeWav(dir + "/alarmSound.wav", once) || !writeWav(dir + "/alarmSoundThreeTimes.wav", thrice)) {
        std::fprintf(stderr, "cannot write the alarm sounds into %s\n", dir.c_str());
        return 1;
    }
    std::ofstream qrc(dir + "/alarm_sound.qrc", std::ios::trunc);
    qrc << "<RCC>\n  <qresource prefix=\"/res\">\n"
           "    <file>alarmSound.wav</file>\n"
           "    <file>alarmSoundThreeTimes.wav</file>\n"
           "  </qresource>\n</RCC>\n";
    return qrc ? 0 : 1;
}
