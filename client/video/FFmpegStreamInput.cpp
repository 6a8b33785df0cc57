#include "FFmpegStreamInput.h"

#include "RtspAuthorization.h"
#include "RtspStreamSink.h"
#include "RtspThread.h"

#include <QDebug>
#include <QElapsedTimer>

#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {
const QString kPrefix = QStringLiteral("Reruvere-VID: ");

void log(const QString &text)
{
    qDebug().noquote() << text;
}
} // namespace

QByteArray FFmpegStreamInput::composeUrl(const QString &streamUrl, const QString &user,
                                         const QString &password)
{
    const int scheme = streamUrl.indexOf(QStringLiteral("://"));
    if (scheme <= 0)
        return QByteArray();
    const int insertAt = scheme + 3;
    // Percent-encoding keeps "@", ":" and "/" in a password from changing the host or port
    // libavformat connects to; it decodes them again before it authenticates.
    const QByteArray userInfo = RtspAuthorization::toLocal8Bit(user).toPercentEncoding() + ':' +
                                RtspAuthorization::toLocal8Bit(password).toPercentEncoding() + '@';
    return RtspAuthorization::toLocal8Bit(streamUrl.left(insertAt)) + userInfo +
           RtspAuthorization::toLocal8Bit(streamUrl.mid(insertAt));
}

int FFmpegStreamInput::interruptCallback(void *opaque)
{
    // Ends any blocking libavformat call (open, stream info, read) once a stop is asked for.
    return static_cast<FFmpegStreamInput *>(opaque)->m_thread.m_run.load() ? 0 : 1;
}

void FFmpegStreamInput::run()
{
    static std::once_flag networkInit;
    std::call_once(networkInit, [] { avformat_network_init(); });

    const RtspTiming &timing = m_thread.timing();
    while (m_thread.m_run.load()) {
        if (!attempt()) {
            // A camera that refuses or fails is not hammered: pause before the next try.
            m_thread.pauseWhileRunning(timing.ffmpegRetryPauseMs);
        }
    }
    emit m_thread.rtspDisConnect();
}

bool FFmpegStreamInput::attempt()
{
    const ConnectParams &params = m_thread.connectParams();
    const RtspTiming &timing = m_thread.timing();
    const QString &host = params.host;

    const QByteArray url = composeUrl(params.streamUrl, params.userName, params.password);
    if (url.isEmpty()) {
        log(kPrefix + host + QStringLiteral(" [error] Rtsp Url Invalid"));
        return false;
    }

    // Read at every attempt: the transport may be changed while the window plays.
    const int mode = params.device ? params.device->streamMode() : m_thread.GetStreamMode();
    AVDictionary *options = nullptr;
    av_dict_set(&options, "buffer_size", "1024000", 0);
    av_dict_set(&options, "timeout", QByteArray::number(timing.ffmpegSocketTimeoutUs).constData(), 0);
    av_dict_set(&options, "rtsp_transport", mode == 1 ? "udp" : "tcp", 0);
    av_dict_set(&options, "max_delay", "500000", 0);
    av_dict_set(&options, "fflags", "nobuffer", 0);

    log(kPrefix + host + QStringLiteral(" Rtsp Start Connect..."));
    m_thread.m_connected = false;

    AVFormatContext *context = avformat_alloc_context();
    if (context == nullptr) {
        av_dict_free(&options);
        return false;
    }
    context->interrupt_callback.callback = &FFmpegStreamInput::interruptCallback;
    context->interrupt_callback.opaque = this;

    // On failure libavformat frees the context and sets the pointer to null.
    if (avformat_open_input(&context, url.constData(), nullptr, &options) < 0) {
        log(kPrefix + host + QStringLiteral(" [error] Rtsp Connect Failure"));
        av_dict_free(&options);
        return false;
    }
    log(kPrefix + host + QStringLiteral(" Rtsp Connect Success"));
    m_thread.m_connected = true;
    emit m_thread.rtspConnectSuccess();

    bool ok = false;
    context->probesize = 102400;
    context->max_analyze_duration = 5000000;
    if (avformat_find_stream_info(context, nullptr) < 0) {
        log(kPrefix + host + QStringLiteral(" [error] Couldn't find stream information.\n"));
    } else {
        int video = -1;
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                video = int(i);
                break;
            }
        }
        if (video < 0) {
            log(kPrefix + QStringLiteral("Didn't find a video stream.\n"));
        } else {
            readLoop(context, video);
            ok = true;
        }
    }
    avformat_close_input(&context);
    av_dict_free(&options);
    // A connection that ends while play goes on is a lost camera, as a closed RTSP socket is
    // for the own client: the window says "Offline" and the loop connects again.
    if (m_thread.m_run.load()) {
        m_thread.m_connected = false;
        log(kPrefix + host + QStringLiteral(" RTSP Tcp disconnect"));
        emit m_thread.rtspDisConnect();
    }
    return ok;
}

void FFmpegStreamInput::readLoop(AVFormatContext *context, int videoStream)
{
    const RtspTiming &timing = m_thread.timing();
    RtspStreamSink *ring = m_thread.ringBuffer();
    AVPacket *packet = av_packet_alloc();
    if (packet == nullptr)
        return;
    QElapsedTimer silence;
    silence.start();
    while (m_thread.m_run.load()) {
        const bool got = av_read_frame(context, packet) >= 0;
        if (got) {
            // Audio and other streams only show the stream is alive; they are not kept.
            if (packet->stream_index == videoStream && packet->size > 0 && ring)
                ring->WriteRaw(packet->data, packet->size);
            av_packet_unref(packet);
            silence.restart();
        }
        if (silence.elapsed() > timing.ffmpegSilenceMs) {
            if (m_thread.m_autoReconnect.load())
                emit m_thread.signal_requestReconnectDevice();
            break;
        }
        // The read itself waits for the next packet; only a read that came back empty is
        // not tried again at once.
        if (!got)
            QThread::msleep(ulong(qMax(0, timing.ffmpegReadSleepMs)));
    }
    av_packet_free(&packet);
}
