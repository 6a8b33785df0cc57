// RTP audio player without any sound device (the test's environment gives ALSA an empty
// configuration and PulseAudio no server): the Qt Multimedia output does not open and the
// player logs its lines and ends by itself.
#include "QtAudioOutput.h"
#include "RtpAudioPackets.h"
#include "RtpAudioPlayThread.h"
#include "RtpTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

// Index of the first line that holds every fragment, -1 when none does.
int lineWith(const QStringList &lines, std::initializer_list<const char *> fragments)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (std::all_of(fragments.begin(), fragments.end(), [&](const char *f) { return lines[i].contains(f); }))
            return i;
    }
    return -1;
}

TEST(AudioNoDevice, OutputDoesNotOpen)
{
    EXPECT_TRUE(QtAudioOutput::ChooseDevice(QtAudioOutput::PcmFormat(8000, 1)).isNull());
    QtAudioOutput out;
    EXPECT_EQ(out.Open(8000, 1), 0);
    EXPECT_EQ(out.BytesFree(), 0);
    const char silence[2] = {0, 0};
    out.Write(silence, 2);  // ignored while closed
    out.Close();
}

TEST(AudioNoDevice, PlayerLogsAndEndsByItself)
{
    RtpAudioPackets queue;
    RtpAudioPlayThread player;
    player.SetAudioPackets(&queue);
    player.SetDeviceIp("192.0.2.7");
    for (int run = 1; run <= 2; ++run) {
        LogCapture log;
        player.BeginPlay();
        ASSERT_TRUE(player.wait(30000)) << "run " << run << ": the player did not end within 30 s";
        EXPECT_FALSE(player.isRunning());
        const QStringList lines = log.lines();
        const int enter = lineWith(lines, {"Reruvere-VID: ", "192.0.2.7", " Enter RtpAudioPlayThread"});
        const int period = lines.indexOf("Reruvere-VID: Audio periodSize 0");
        const int leave = lineWith(lines, {"Reruvere-VID: ", "192.0.2.7", " Leave RtpAudioPlayThread"});
        ASSERT_GE(enter, 0) << lines.join('\n').toStdString();
        EXPECT_GT(period, enter);
        EXPECT_GT(leave, period);
    }
    player.StopPlay();  // nothing left to stop
}

} // namespace
