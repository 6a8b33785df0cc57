// The SDL audio mixing callback on a real SDL audio device: SDL's "disk" driver writes what
// would be played to a file (there is no sound card here), and the file holds the clip's
// samples followed by silence.
#include "LogCapture.h"
#include "SdlAudioClip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::vector<int16_t> tone(int samples)
{
    std::vector<int16_t> v(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        v[size_t(i)] = int16_t(((i * 37) % 2000) - 1000);
    return v;
}

struct ClipCase
{
    const char *name;
    int samples;   // the clip
    int bufferLen; // samples per callback
};

class FillAudio : public ::testing::TestWithParam<ClipCase>
{
};

TEST_P(FillAudio, DiskDeviceGetsTheClipThenSilence)
{
    const ClipCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("played.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", out.toUtf8());
    qputenv("SDL_DISKAUDIODELAY", "0"); // no pacing: the file fills as fast as it can
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");

    const std::vector<int16_t> samples = tone(c.samples);
    SdlAudioClip clip;
    clip.position = reinterpret_cast<const uint8_t *>(samples.data());
    clip.remaining = uint32_t(samples.size() * 2);
    clip.format = AUDIO_S16LSB;

    SDL_AudioSpec want{};
    want.freq = 8000;
    want.format = AUDIO_S16LSB;
    want.channels = 1;
    want.samples = Uint16(c.bufferLen);
    want.callback = fill_audio;
    want.userdata = &clip;
    SDL_AudioSpec have{};
    LogCapture log;
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    ASSERT_NE(dev, 0u) << SDL_GetError();
    ASSERT_EQ(have.format, AUDIO_S16LSB);
    // Until it is unpaused the device plays silence, which on a busy machine can reach the file
    // before the clip does (the pause here makes sure it does); the clip starts at its first
    // sample, which is not silent.
    QThread::msleep(20);
    SDL_PauseAudioDevice(dev, 0);
    const auto clipStart = [](const QByteArray &b) {
        int i = 0;
        while (i + 1 < b.size() && b[i] == 0 && b[i + 1] == 0)
            i += 2;
        return i;
    };
    // Played through, plus at least one buffer of silence after it.
    const qint64 wanted = qint64(samples.size() * 2) + have.size;
    QByteArray played;
    for (int i = 0; i < 6000; ++i) {
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            played = f.readAll();
        if (played.size() >= clipStart(played) + wanted)
            break;
        QThread::msleep(10);
    }
    SDL_CloseAudioDevice(dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    const int start = clipStart(played);
    ASSERT_GE(played.size(), start + wanted);
    EXPECT_EQ(played.mid(start, int(samples.size() * 2)),
              QByteArray(reinterpret_cast<const char *>(samples.data()), int(samples.size() * 2)));
    const QByteArray after = played.mid(start + int(samples.size() * 2));
    EXPECT_EQ(after.count('\0'), after.size()); // silence once the clip is played
    EXPECT_EQ(clip.remaining, 0u);
    EXPECT_GE(log.count("Reruvere-VID: SDL_MixAudio"), 1);
    EXPECT_EQ(log.count("Reruvere-VID: Error  fill_audio udata ==0"), 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, FillAudio,
                         ::testing::Values(ClipCase{"severalBuffers", 8000, 512},
                                           ClipCase{"shorterThanOneBuffer", 100, 1024},
                                           ClipCase{"wholeBuffers", 2048, 256}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FillAudioDirect, WithoutClipSilenceAndTheLogLine)
{
    LogCapture log;
    std::vector<uint8_t> stream(64, 0xAB);
    fill_audio(nullptr, stream.data(), int(stream.size()));
    EXPECT_EQ(std::count(stream.begin(), stream.end(), 0), 64);
    EXPECT_EQ(log.count("Reruvere-VID: Error  fill_audio udata ==0"), 1);

    SdlAudioClip empty; // played to its end
    std::fill(stream.begin(), stream.end(), 0xCD);
    fill_audio(&empty, stream.data(), int(stream.size()));
    EXPECT_EQ(std::count(stream.begin(), stream.end(), 0), 64);
    EXPECT_EQ(log.count("Reruvere-VID: SDL_MixAudio"), 0);
}

} // namespace
