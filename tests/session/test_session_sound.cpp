// The alarm sound all sessions share. Kept apart from the ThreadSanitizer tests: Qt's sound
// effects run PulseAudio's and Qt's own loader threads, which are not built for it.

#include "FakeSessionDecoder.h"
#include "PyranoThread.h"
#include "SessionAlarmPeers.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(SessionSound, OneSharedAlarmSoundFromTheSetting)
{
    // A short silent WAV: 8 kHz mono 16-bit, half a second.
    TempAppDir app;
    const QString wav = app.file("alarm.wav");
    {
        const int samples = 4000;
        QByteArray b;
        auto u32 = [&b](quint32 v) { for (int i = 0; i < 4; ++i) b.append(char(v >> (8 * i))); };
        auto u16 = [&b](quint16 v) { b.append(char(v)); b.append(char(v >> 8)); };
        b += "RIFF";
        u32(36 + samples * 2);
        b += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        b += "data";
        u32(samples * 2);
        b += QByteArray(samples * 2, '\0');
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QSoundEffect *sound = sharedAlarmSound();
    ASSERT_NE(sound, nullptr);
    alarmSoundFileSetting() = wav;
    sound->setSource(QUrl()); // as a session made before the sound was loaded would find it
    FakeSessionDecoder decoder;
    decoder.kind = 0;
    PyranoThread first;
    first.SetDecoder(&decoder);
    PyranoThread second; // one effect for all sessions
    EXPECT_EQ(sharedAlarmSound(), sound);
    EXPECT_EQ(sound->source(), QUrl::fromLocalFile(wav));
    // Debian's Qt plays sound effects through PulseAudio only; the tests run without a sound
    // server, so the effect never becomes ready and a request plays nothing, without harm.
    ASSERT_NE(sound->status(), QSoundEffect::Ready);
    emit first.signal_SoundAlarmOpen(true);
    settle();
    EXPECT_FALSE(sound->isPlaying());
    emit first.signal_SoundAlarmOpen(false);
    settle();
    EXPECT_FALSE(sound->isPlaying());
}
