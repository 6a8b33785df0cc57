// The built-in alarm sounds as Qt's own audio decoder (GStreamer underneath) reads them: each
// decodes to the end without an error, as mono 44.1 kHz, with every sample of the file.

#include "CommonResources.h"

#include <gtest/gtest.h>

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QFile>
#include <QTest>
#include <QtEndian>

TEST(AlarmSoundDecoding, QtDecodesEveryBuiltInSound)
{
    initCommonResources();
    for (const char *name : {":/res/alarmSound.wav", ":/res/alarmSoundThreeTimes.wav"}) {
        SCOPED_TRACE(name);
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The samples the file holds: its data chunk, which directly follows the 16-byte
        // format chunk in these files, holds 16-bit mono samples.
        const QByteArray head = file.peek(44);
        ASSERT_EQ(head.mid(36, 4), QByteArray("data"));
        const qint64 samples = qFromLittleEndian<quint32>(head.constData() + 40) / 2;

        QAudioDecoder decoder;
        decoder.setSourceDevice(&file);
        qint64 frames = 0;
        int rate = 0, channels = 0;
        bool finished = false;
        QString error;
        QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
            while (decoder.bufferAvailable()) {
                const QAudioBuffer buffer = decoder.read();
                frames += buffer.frameCount();
                rate = buffer.format().sampleRate();
                channels = buffer.format().channelCount();
            }
        });
        QObject::connect(&decoder, &QAudioDecoder::finished, [&] { finished = true; });
        QObject::connect(&decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error),
                         [&] { error = decoder.errorString(); });
        decoder.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished || !error.isEmpty(); }, 60000))
            << "not within 60 s";
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(frames, samples);
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(channels, 1);
    }
}
