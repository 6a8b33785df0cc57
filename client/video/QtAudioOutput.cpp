/*
 * Plays 16-bit PCM through an output device that Open picks and starts; it returns the device's
 * period in bytes, or 0 on failure. The caller then pushes samples with Write, using BytesFree to
 * see how much fits. While closed, BytesFree gives 0 and Write does nothing.
 */
#include "QtAudioOutput.h"

#include <QAudioOutput>
#include <QDebug>

// Defined here, where QAudioOutput is a complete type, as the unique_ptr member needs.
QtAudioOutput::QtAudioOutput() = default;

QtAudioOutput::~QtAudioOutput()
{
    Close();
}

QAudioFormat QtAudioOutput::PcmFormat(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    // Two bytes a sample: 8000 Hz mono takes 16000 bytes a second.
    format.setSampleSize(16);
    format.setCodec("audio/pcm");
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

QAudioDeviceInfo QtAudioOutput::ChooseDevice(const QAudioFormat &format)
{
    const QAudioDeviceInfo preferred = QAudioDeviceInfo::defaultOutputDevice();
    if (!preferred.isNull() && preferred.isFormatSupported(format))
        return preferred;
    const auto all = QAudioDeviceInfo::availableDevices(QAudio::AudioOutput);
    for (const QAudioDeviceInfo &info : all) {
        if (!info.isNull() && info.isFormatSupported(format))
            return info;
    }
    return QAudioDeviceInfo();
}

int QtAudioOutput::Open(int sampleRate, int channels)
{
    // Opening again replaces the running output.
    Close();
    const QAudioFormat format = PcmFormat(sampleRate, channels);
    const QAudioDeviceInfo info = ChooseDevice(format);
    if (info.isNull()) {
        qDebug().noquote() << "Reruvere-VID: no audio output device";
        return 0;
    }
    output = std::make_unique<QAudioOutput>(info, format);
    device = output->start();
    const int period = device ? output->periodSize() : 0;
    if (period <= 0) {
        // Logged before Close(), which destroys the output that error() reads.
        qDebug().noquote() << "Reruvere-VID: audio output" << info.deviceName() << "did not start, error"
                           << static_cast<int>(output->error());
        Close();
        return 0;
    }
    return period;
}

int QtAudioOutput::BytesFree() const
{
    return output && device ? output->bytesFree() : 0;
}

void QtAudioOutput::Write(const char *bytes, int n)
{
    if (device && n > 0)
        device->write(bytes, n);
}

void QtAudioOutput::Close()
{
    if (output) {
        output->stop();
        output.reset();
    }
    // The pointer would dangle once its owner is gone.
    device = nullptr;
}
