#include "QFFmpeg.h"

#include "OpenglWidgetEx.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

QFFmpeg::QFFmpeg(QObject *parent) : QObject(parent)
{
    // Registration of the formats is implicit in this libavformat; the network is not.
    avformat_network_init();
    formatContext = avformat_alloc_context();
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    av_dict_set(&options, "rtsp_transport", "udp", 0);
    // The socket timeout, 5 s, under this libavformat's name for it.
    av_dict_set(&options, "timeout", "5000000", 0);
    av_dict_set(&options, "fflags", "nobuffer", 0);
    // A key picture arrives as one burst of datagrams; the system's default receive buffer
    // drops the end of a large one, and every picture up to the next key one is spoilt.
    av_dict_set(&options, "buffer_size", "1024000", 0);
    qDebug().noquote() << "QFFmpeg Construct";
}

QFFmpeg::~QFFmpeg()
{
    Close();
    avformat_free_context(formatContext); // null after a close
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    av_freep(&rgbBuffer);
    av_dict_free(&options);
    qDebug().noquote() << "QFFmpeg Destruct";
}

void QFFmpeg::SetTargetTile(OpenglWidgetEx *tile)
{
    targetTile = tile;
}

OpenglWidgetEx *QFFmpeg::GetTargetTile() const
{
    return targetTile.data();
}

int QFFmpeg::interruptCallback(void *opaque)
{
    const auto *self = static_cast<const QFFmpeg *>(opaque);
    return self->runningFlag && !self->runningFlag->load() ? 1 : 0;
}

bool QFFmpeg::Open()
{
    Close();
    if (!formatContext)
        formatContext = avformat_alloc_context();
    if (!formatContext || !frame || !packet)
        return false;
    formatContext->interrupt_callback.callback = &QFFmpeg::interruptCallback;
    formatContext->interrupt_callback.opaque = this;
    AVDictionary *attempt = nullptr;
    av_dict_copy(&attempt, options, 0);
    const QByteArray u = url.toUtf8();
    const int r = avformat_open_input(&formatContext, u.constData(), nullptr, &attempt);
    av_dict_free(&attempt);
    if (r != 0) {
        // libavformat frees the context on failure.
        qDebug().noquote() << "FFmpeg : Failed to open video stream";
        // libavformat says nothing itself for some answers (a refused PLAY among them).
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(r, why, sizeof why);
        qDebug().noquote() << "FFmpeg : open error" << r << why;
        return false;
    }
    opened = true;
    formatContext->probesize = 102400;
    formatContext->max_analyze_duration = 5000000;
    if (avformat_find_stream_info(formatContext, nullptr) < 0) {
        qDebug().noquote() << "FFmpeg : Failed to get video stream information";
        return false;
    }
    videoStreamIndex = -1;
    for (unsigned i = 0; i < formatContext->nb_streams; ++i) {
        if (formatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            videoStreamIndex = int(i);
            break;
        }
    }
    const AVCodecParameters *par = videoStreamIndex >= 0 ? formatContext->streams[videoStreamIndex]->codecpar : nullptr;
    if (!par || par->width < 1 || par->height < 1 || par->width > 8192 || par->height > 8192) {
        videoStreamIndex = -1;
        qDebug().noquote() << "FFmpeg : Failed to get video stream index";
        return false;
    }
    width = par->width;
    height = par->height;

    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    codecContext = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = codecContext && avcodec_parameters_to_context(codecContext, par) >= 0;
    if (ok)
        codecContext->thread_count = 1; // pictures in order as they come, none held back
    if (ok) {
        av_freep(&rgbBuffer);
        const int bytes = av_image_get_buffer_size(AV_PIX_FMT_RGB24, width, height, 1);
        rgbBuffer = bytes > 0 ? static_cast<uint8_t *>(av_malloc(size_t(bytes))) : nullptr;
        rgbLineSize = width * 3;
        sws_freeContext(scaler);
        scaler = sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_RGB24, SWS_BICUBIC,
                                nullptr, nullptr, nullptr);
        ok = rgbBuffer && scaler && avcodec_open2(codecContext, codec, nullptr) == 0;
    }
    if (!ok) {
        qDebug().noquote() << "FFmpeg : Failed to open the decoder";
        return false;
    }
    return true;
}

void QFFmpeg::Close()
{
    avcodec_free_context(&codecContext);
    if (opened)
        avformat_close_input(&formatContext); // frees the context and sets it null
    opened = false;
    videoStreamIndex = -1;
}

void QFFmpeg::ReadLoop(const std::atomic<bool> *running, QThread *caller)
{
    loop(running, caller, false);
}

void QFFmpeg::ReadLoopToTile(const std::atomic<bool> *running, QThread *caller)
{
    loop(running, caller, true);
}

void QFFmpeg::loop(const std::atomic<bool> *running, QThread *caller, bool toTile)
{
    if (!running || !codecContext || !formatContext || videoStreamIndex < 0)
        return;
    runningFlag = running;
    while (running->load()) {
        if (av_read_frame(formatContext, packet) >= 0) {
            if (packet->stream_index == videoStreamIndex) {
                // A decoder with pictures still to give takes no packet: collect them first,
                // or the packet is lost and every picture up to the next key one is spoilt.
                int r = avcodec_send_packet(codecContext, packet);
                if (r == AVERROR(EAGAIN)) {
                    receivePictures(toTile, packet->pts);
                    r = avcodec_send_packet(codecContext, packet);
                }
                if (r >= 0)
                    receivePictures(toTile, packet->pts);
            }
            av_packet_unref(packet);
        }
        if (caller)
            QThread::msleep(1);
    }
}

void QFFmpeg::receivePictures(bool toTile, long long pts)
{
    while (avcodec_receive_frame(codecContext, frame) == 0) {
        // Pictures of another size or layout than the stream stated are not scaled.
        if (frame->width == width && frame->height == height &&
            (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P)) {
            QMutexLocker l(&mutex);
            uint8_t *dst[4] = {rgbBuffer, nullptr, nullptr, nullptr};
            int dstStride[4] = {rgbLineSize, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, height, dst, dstStride);
            const QImage image(rgbBuffer, width, height, rgbLineSize, QImage::Format_RGB888);
            if (!toTile) {
                emit GetImage(image.copy()); // the buffer is reused by the next picture
            } else {
                if (OpenglWidgetEx *tile = targetTile.data())
                    tile->SetImage(image);
                qDebug().noquote() << "time_base " << (pts == AV_NOPTS_VALUE ? 0 : pts * 1000000 / 90000);
            }
        }
        av_frame_unref(frame);
    }
}
