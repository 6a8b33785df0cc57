/*
 * Decodes a camera's H.264 stream and distributes the pictures. decodeFrame chooses a back-end by
 * deviceKind, and both back-ends end in OutputPicture, which packs the planes into one I420
 * buffer, serves recorder, snapshot and event dialog, and then shows the picture on the SDL window
 * or the tile, as tileRendering says. The decode paths do nothing until OpenDecoder has succeeded.
 * Raw and JPEG frames take another way, through the renderer under rawLock. A change of picture
 * size stops a recording and drops a waiting snapshot request.
 */
#include "RtpDecodeh264.h"

#include "AtomicFileWrite.h"
#include "DecoderContainer.h"
#include "DecoderRecorder.h"
#include "DecoderSession.h"
#include "EventAreaSource.h"
#include "EventDialogView.h"
#include "OpenCvCodecs.h"
#include "OpenglWidgetEx.h"
#include "ReleaseWhenIdle.h"
#include "ProgramSettings.h"
#include "SettingsHelpers.h"
#include "StreamStats.h"
#include "ThreadStop.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"
#include "qj_IRRawImgProcess.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <SDL2/SDL.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <vector>

namespace {

// The two formats differ in value range, not in plane layout, so the plane copies below work for
// both. Other formats would be read with wrong plane sizes.
bool isPlanar420(int format)
{
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

// Encodes by the file's extension and replaces the file in one step, so a reader never
// sees half a picture.
bool writeSnapshot(const QString &path, const cv::Mat &bgr)
{
    const QString suffix = QFileInfo(path).suffix();
    // The extension selects the encoder, so a path without one cannot be written.
    if (suffix.isEmpty())
        return false;
    std::vector<uchar> encoded;
    try {
        // imencode expects the extension with its dot: "jpg" is passed as ".jpg".
        if (!OpenCvCodecs::imencode(("." + suffix).toStdString(), bgr, encoded))
            return false;
    } catch (const cv::Exception &) {
        return false;  // no encoder for this extension
    }
    QString error;
    return AtomicFileWrite::writeViaTemp(path, path + ".part", reinterpret_cast<const char *>(encoded.data()),
                                         static_cast<qint64>(encoded.size()), &error);
}

} // namespace

RtpDecodeh264::RtpDecodeh264() : QObject(nullptr), codecId(AV_CODEC_ID_H264)
{
    // At most two snapshots are encoded and written at once; further jobs wait in the pool's
    // queue.
    snapshotPool.setMaxThreadCount(2);
    tileRendering.store(useVideoTileRendering());
}

// The order matters: first the dialog goes, then the snapshot jobs that use this object are
// drained, and last the decoder is closed.
RtpDecodeh264::~RtpDecodeh264()
{
    // An event dialog still open closes with its window, without answering.
    if (eventDialog && eventDialog->AreaSource())
        eventSettings.SetEventDialog(eventDialogAttached);
    // Cleared before the dialog is destroyed, so a finish callback arriving during the destruction
    // fails the check in eventDialogFinished and does nothing.
    eventDialog = nullptr;
    openEventDialog.reset();
    // Snapshot jobs emit through this object, so none may outlive it. Those not written
    // within the bound and not yet begun are dropped; one already writing is a single local
    // file and is let finish.
    if (!snapshotPool.waitForDone(kSnapshotDrainMs)) {
        qWarning().noquote() << "Reruvere-VID: snapshots not yet written are dropped as the window closes";
        // Removes only jobs that have not begun; a running one is waited for by the drain that
        // follows.
        snapshotPool.clear();
        drainPoolBeforeDestruction(snapshotPool, kSnapshotDrainMs, "RtpDecodeh264 snapshots");
    }
    CloseDecoder();
}

// Null is allowed and detaches the recorder. The old recorder is disconnected first, otherwise its
// finished files would still be reported to the history through this object.
void RtpDecodeh264::SetRecorder(DecoderRecorder *recorder)
{
    if (recordThread)
        disconnect(recordThread, nullptr, this, nullptr);
    recordThread = recorder;
    if (recordThread) {
        connect(recordThread, &DecoderRecorder::signalAdd2History, this, &RtpDecodeh264::signalAdd2History);
        // A newly attached recorder is told to stop, so that recording begins only through
        // StartRecord.
        recordThread->StopRecord();
    }
}

// Call this before SetOpenglWidget, which makes its tile connections only when a session is
// already set.
void RtpDecodeh264::SetPyranoThread(DecoderSession *session)
{
    pyranoThread = session;
    eventSettings.SetSession(session);
}

// Any sink is kept as the picture target, but only an OpenglWidgetEx is also connected, and only
// with a session present. A null tile is accepted; the output methods test for it.
void RtpDecodeh264::SetOpenglWidget(VideoTileSink *tile)
{
    if (auto *old = dynamic_cast<OpenglWidgetEx *>(videoTile))
        disconnect(old, &OpenglWidgetEx::signalAdd2History, this, &RtpDecodeh264::signalAdd2History);
    videoTile = tile;
    auto *widget = dynamic_cast<OpenglWidgetEx *>(tile);
    if (!widget || !pyranoThread)
        return;
    // The unique flag keeps one connection per tile, so a saved file is not announced twice.
    // Queued delivery moves the signal to this object's thread.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    pyranoThread->ConnectTileAlarms(widget);
    connect(widget, &OpenglWidgetEx::signalAdd2History, this, &RtpDecodeh264::signalAdd2History, queued);
}

// Matching ignores case and the first hit wins. "Pyrano mini" has to be tested before plain
// "Pyrano", which it contains: "Pyrano mini 2" gives 1, "Pyrano 2" gives 0, and an unknown or
// empty name gives 2. decodeFrame selects its back-end by these numbers.
void RtpDecodeh264::ClassifyModelName(const QString &model)
{
    for (const char *kind1 : {"Glintora", "Glintor", "Pyrano mini", "Infrared-hs"}) {
        if (model.contains(QLatin1String(kind1), Qt::CaseInsensitive)) {
            deviceKind.store(1);
            return;
        }
    }
    if (model.contains("Pyrano", Qt::CaseInsensitive) || model.contains("e3_special", Qt::CaseInsensitive))
        deviceKind.store(0);
    else
        deviceKind.store(2);
}

// ---- output set-up -------------------------------------------------------------------

void RtpDecodeh264::PrepareSdlOutput()
{
    if (!tileRendering.load())
        sdlOutput.Prepare(ProgramSettings::snapshot()->RendererType);
}

void RtpDecodeh264::DestroySdlWindow()
{
    if (!tileRendering.load())
        sdlOutput.DestroyWindow();
}

void RtpDecodeh264::ResizeSdlWindow(int width, int height)
{
    if (!tileRendering.load())
        sdlOutput.ResizeWindow(width, height);
}

// Shows the last packed picture again without decoding. That buffer belongs to hiDecoder but is
// filled by OutputPicture for both back-ends. While the size is still 0, null is passed instead of
// a buffer. In tile mode there is nothing to do and the result is 1.
int RtpDecodeh264::PresentSdlFrame()
{
    if (tileRendering.load())
        return 1;
    const int w = frameWidth.load(), h = frameHeight.load();
    const uint8_t *packed = hiDecoder.Buffer();
    return sdlOutput.PresentFrame(w > 0 && h > 0 ? packed : nullptr, w, h);
}

void RtpDecodeh264::ShowVideo()
{
    if (!tileRendering.load())
        sdlOutput.Show();
    else if (videoTile)
        videoTile->ShowPicture(true);
}

void RtpDecodeh264::HideVideo()
{
    if (!tileRendering.load())
        sdlOutput.Hide();
    else if (videoTile)
        videoTile->ShowPicture(false);
}

bool RtpDecodeh264::IsVideoVisible() const
{
    // The cast is there because this query is const while IsVisible is called on a non-const
    // output.
    if (!tileRendering.load())
        return const_cast<SdlVideoOutput &>(sdlOutput).IsVisible();
    return videoTile && videoTile->IsPictureVisible();
}

void RtpDecodeh264::SetOverlayImage(const QImage &image)
{
    // The SDL output receives a null image as it is, while the tile ignores one and keeps its
    // present overlay; DestoryAttachImg removes it there.
    if (!tileRendering.load())
        sdlOutput.SetOverlayImage(image);
    else if (videoTile && !image.isNull())
        videoTile->SetOverlayImage(image);
}

bool RtpDecodeh264::ShowsOverlayImage(const QImage &image) const
{
    return tileRendering.load() && videoTile && videoTile->HoldsOverlayImage(image);
}

void RtpDecodeh264::DestoryAttachImg()
{
    if (!tileRendering.load())
        sdlOutput.ClearOverlayImage();
    else if (videoTile)
        videoTile->ClearOverlayImage();
}

// Forgets the size and the SDL renderer but leaves the decoder open, unlike CloseDecoder. With
// sizeChanged set, the next picture passes through ApplyFrameSize and the SDL set-up again, even
// if its size is the same as before.
void RtpDecodeh264::ResetSdlOutput()
{
    sizeChanged.store(1);
    frameWidth.store(0);
    frameHeight.store(0);
    sdlOutput.DestroyRenderer();
    emit StopFPSTimer();
    ResetFrameRate();
    snapshotRequested.store(false);
    if (recordThread)
        recordThread->StopRecord();
}

void RtpDecodeh264::SetFrameSize(int width, int height)
{
    if (videoTile)
        videoTile->SetFrameSize(width, height);
}

void RtpDecodeh264::SetTempPoints(const TempPoint *points, int count)
{
    if (videoTile)
        videoTile->SetTempPoints(points, count);
}

void RtpDecodeh264::SetMarkers(const MT_POLYGON *polygons, int count)
{
    if (videoTile)
        videoTile->SetMarkers(polygons, count);
}

void RtpDecodeh264::SetImageSize(const QSize &size)
{
    if (videoTile)
        videoTile->SetImageSize(size);
}

void RtpDecodeh264::ResetOpenglWidget()
{
    if (videoTile)
        videoTile->ResetMarkers();
}

// Both values are stored even when they are zero or negative, but the tile is resized only to at
// least 1 x 1. OutputPicture and PresentOnSdl read the stored size for each picture.
void RtpDecodeh264::SetVideoSize(int w, int h)
{
    gpuWidth.store(w);
    gpuHeight.store(h);
    if (videoTile && w >= 1 && h >= 1)
        videoTile->ResizeTile(w, h);
}

// Either pointer may be null when the caller needs just one of the values.
void RtpDecodeh264::GetGpuSize(int *w, int *h) const
{
    if (w)
        *w = gpuWidth.load();
    if (h)
        *h = gpuHeight.load();
}

// The value -1 marks a sample as not taken, so clcFPS starts its cycle anew and does not compare
// counts from before and after the reset.
void RtpDecodeh264::ResetFrameRate()
{
    fpsFrameCount.store(0);
    fpsSampleFirst = fpsSampleSecond = fpsValue = -1;
    pictureRate.Reset();
}

// On an open decoder the set-up is skipped, but the second half still runs: counters, snapshot
// request, recording, event flags and stream modes are reset on each call.
void RtpDecodeh264::OpenDecoder()
{
    if (!decoderOpen.load()) {
        codec = avcodec_find_decoder(static_cast<AVCodecID>(codecId));
        if (codec) {
            codecContext = avcodec_alloc_context3(codec);
            parser = av_parser_init(codecId);
            packet = av_packet_alloc();
            decodedFrame = av_frame_alloc();
        }
        // All five parts are required. The short-circuit also matters when no codec was found, as
        // the others were then not created in this call.
        bool ok = codec && codecContext && parser && packet && decodedFrame;
        if (ok) {
            codecContext->thread_count = 1;  // one decoding thread per window
            ok = avcodec_open2(codecContext, codec, nullptr) == 0;
        }
        if (ok) {
            decoderOpen.store(1);
        } else {
            // Without a decoder every decode path stays idle instead of using half a set-up.
            qWarning().noquote() << "Reruvere-VID: OpenDecoder failed: no usable decoder or parser for codec"
                                 << codecId;
            // CloseDecoder frees whatever was created, but also sets sizeChanged. The earlier
            // value is put back, so a failed open does not itself count as a size change.
            const int keepSizeChanged = sizeChanged.load();
            CloseDecoder();
            sizeChanged.store(keepSizeChanged);
        }
    }
    ResetFrameRate();
    snapshotRequested.store(false);
    if (recordThread)
        recordThread->StopRecord();
    eventSettings.ClearEnabledFlags();
    rawStreamMode.store(false);
    externalFrameMode.store(false);
    rawAgcMode.store(false);
}

// Also works on a half-made or already closed decoder: the FFmpeg free functions accept null and
// clear the pointer they are given. The parser is closed by value, so its pointer is cleared by
// hand.
void RtpDecodeh264::CloseDecoder()
{
    decoderOpen.store(0);
    sizeChanged.store(1);
    frameWidth.store(0);
    frameHeight.store(0);
    if (parser)
        av_parser_close(parser);
    parser = nullptr;
    av_frame_free(&decodedFrame);
    av_packet_free(&packet);
    avcodec_free_context(&codecContext);
    // The codec is a static description owned by libavcodec; it is forgotten here, not freed.
    codec = nullptr;
    sdlOutput.DestroyRenderer();
    emit StopFPSTimer();
    ResetFrameRate();
    snapshotRequested.store(false);
    if (recordThread)
        recordThread->StopRecord();
    rawStreamMode.store(false);
    externalFrameMode.store(false);
    rawAgcMode.store(false);
}

void RtpDecodeh264::OpenHiDecoder()
{
    hiDecoder.Open();
}

void RtpDecodeh264::CloseHiDecoder()
{
    hiDecoder.Close();
}

// ---- decoding back-ends ------------------------------------------------------------------

int RtpDecodeh264::decodeFrame(const uint8_t *bytes, int length)
{
    // The result is 1 only when an SDL call failed during this pass. Skipped input, undecodable
    // data and an unknown device kind all give 0.
    const bool onSdl = !tileRendering.load();
    if (onSdl)
        sdlOutput.TakeError(); // only this pass's own failures count
    switch (deviceKind.load()) {
    case 1:
        decodeHiSilicon(bytes, length);
        break;
    case 0:
        decodeFFmpegOverlay(bytes, length);
        break;
    case 2:
        decodeFFmpeg(bytes, length);
        break;
    default:
        break;
    }
    // Only the SDL output can fail here: the tile takes every picture.
    if (!onSdl)
        return 0;
    // A failed SDL call of this pass, not whatever text SDL left behind.
    const QString text = sdlOutput.TakeError();
    if (text.isEmpty())
        return 0;
    qDebug().noquote() << "Reruvere-VID: SDL Error: " << text;
    showTip(QStringLiteral("Error Hardware Acceleration!!!! ") + text);
    // SDL keeps its error text until it is cleared; left in place, it could be taken for a failure
    // of a later pass.
    SDL_ClearError();
    emit signal_CloseAndReplay();
    return 1;
}

// A chunk need not hold a whole picture: the parser collects bytes across calls and hands out a
// packet when one is complete. Chunks of less than 1 or more than kMaxChunk bytes are ignored
// whole, which also leaves the parser's state as it was.
void RtpDecodeh264::decodeFFmpeg(const uint8_t *bytes, int length)
{
    if (length < 1 || length > kMaxChunk || !bytes || !decoderOpen.load())
        return;
    if (!tileRendering.load() && !sdlOutput.HasWindow())
        return; // the SDL output decodes only into its window
    // The parser reads up to AV_INPUT_BUFFER_PADDING_SIZE bytes past the end of its input:
    // it gets a padded copy, never the caller's buffer.
    inputBuffer.resize(static_cast<size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(inputBuffer.data(), bytes, static_cast<size_t>(length));
    std::memset(inputBuffer.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    const uint8_t *p = inputBuffer.data();
    int n = length;
    int stalls = 0;
    while (n > 0) {
        uint8_t *data = nullptr;
        int size = 0;
        const int used =
            av_parser_parse2(parser, codecContext, &data, &size, p, n, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0)
            break;
        // A size of 0 means the parser took the bytes but needs more; they come out as a packet in
        // a later pass or call.
        if (size > 0) {
            // The packet merely borrows the parser's bytes. They are not reference-counted, so
            // avcodec_send_packet copies what it keeps, and the packet can be reused for the next
            // unit.
            packet->data = data;
            packet->size = size;
            int r = avcodec_send_packet(codecContext, packet);
            // EAGAIN means that finished pictures must be fetched before the decoder takes more
            // input. The packet was not consumed, so it is sent once more after draining.
            if (r == AVERROR(EAGAIN)) {
                ReceiveFFmpegPictures();
                r = avcodec_send_packet(codecContext, packet);
            }
            // A damaged unit is only logged; the loop goes on, so later units in the same chunk
            // still reach the decoder.
            if (r < 0)
                qDebug().noquote() << "Reruvere-VID:  avcodec_decode_video2 Error\n";
            ReceiveFFmpegPictures();
        }
        // Never spin on input the parser does not take.
        stalls = used == 0 ? stalls + 1 : 0;
        // A single pass that uses nothing can be normal, because the parser may first hand out a
        // packet it had already collected. The third such pass in a row ends the loop.
        if (stalls > 2)
            break;
        // Example: with n = 1000 and used = 600, the next pass parses the remaining 400 bytes,
        // starting 600 further on.
        n -= used;
        p += used;
    }
}

void RtpDecodeh264::decodeFFmpegOverlay(const uint8_t *bytes, int length)
{
    // The overlay is blended only on the SDL output; towards the tile both are the same.
    overlayPass = true;
    decodeFFmpeg(bytes, length);
    overlayPass = false;
}

// One packet may yield no picture or several, so this reads until the decoder reports that it has
// none left or fails.
void RtpDecodeh264::ReceiveFFmpegPictures()
{
    while (avcodec_receive_frame(codecContext, decodedFrame) == 0) {
        if (isPlanar420(decodedFrame->format)) {
            // One chroma stride is passed for both U and V, taken from the U plane.
            OutputPicture(decodedFrame->data[0], decodedFrame->data[1], decodedFrame->data[2], decodedFrame->linesize[0],
                          decodedFrame->linesize[1], decodedFrame->width, decodedFrame->height, true);
        } else if (!warnedOddSize) {
            // The flag is shared with the size check in OutputPicture, so whichever reason comes
            // first is logged and later drops of both kinds are silent.
            qWarning().noquote() << "Reruvere-VID: picture dropped: not 8-bit YUV 4:2:0";
            warnedOddSize = true;
        }
        // OutputPicture has copied the planes by now, so the decoder's buffers can be given back
        // at once.
        av_frame_unref(decodedFrame);
    }
}

// Needs the handle from OpenHiDecoder and also a successful OpenDecoder, although the FFmpeg
// decoder is not used here. The first call passes the bytes in; the calls with null and length 0
// fetch further pictures from the same input until the result is no longer HI264DEC_OK.
void RtpDecodeh264::decodeHiSilicon(const uint8_t *bytes, int length)
{
    if (!hiDecoder.handle || length < 1 || length > kMaxChunk || !bytes || !decoderOpen.load())
        return;
    if (!tileRendering.load() && !sdlOutput.HasWindow())
        return;
    overlayPass = true;
    Hi264DecPicture &pic = hiDecoder.decodedPicture;
    int r = Hi264DecFrame(hiDecoder.handle, bytes, static_cast<uint32_t>(length), 0, &pic, 0);
    while (r == HI264DEC_OK) {
        // The coefficient is raised to at least 0 before the cast, because -1 as an unsigned value
        // would become 4294967295.
        if (hiDecoder.useEnhance)
            Hi264DecImageEnhance(hiDecoder.handle, &pic, static_cast<uint32_t>(std::max(0, hiDecoder.enhanceCoeff.load())));
        OutputPicture(pic.y, pic.u, pic.v, static_cast<int>(pic.lumaStride), static_cast<int>(pic.chromaStride),
                      static_cast<int>(pic.width), static_cast<int>(pic.height), false);
        r = Hi264DecFrame(hiDecoder.handle, nullptr, 0, 0, &pic, 0);
    }
    overlayPass = false;
}

// Removes the stride padding and writes Y, U and V without gaps. dst must hold w * h * 3 / 2 bytes
// and both sizes must be even: 640 x 480 gives 307200 bytes of Y and 76800 each of U and V,
// together 460800.
void RtpDecodeh264::CopyPlanes(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride, int chromaStride,
                               int w, int h, uint8_t *dst)
{
    for (int r = 0; r < h; ++r, dst += w)
        std::memcpy(dst, y + static_cast<ptrdiff_t>(r) * lumaStride, static_cast<size_t>(w));
    const int cw = w / 2, ch = h / 2;
    for (const uint8_t *plane : {u, v})
        for (int r = 0; r < ch; ++r, dst += cw)
            std::memcpy(dst, plane + static_cast<ptrdiff_t>(r) * chromaStride, static_cast<size_t>(cw));
}

void RtpDecodeh264::OutputPicture(const uint8_t *y, const uint8_t *u, const uint8_t *v, int lumaStride,
                                  int chromaStride, int w, int h, bool resetFrameRate)
{
    // The I420 consumers (recorder, RGB conversion) take whole chroma samples only.
    if (w < 2 || h < 2 || (w & 1) || (h & 1) || !y || !u || !v) {
        // Logged once, not per picture, as a stream of such a size would otherwise fill the log.
        if (!warnedOddSize)
            qWarning().noquote() << "Reruvere-VID: picture dropped: odd or empty size" << w << "x" << h;
        warnedOddSize = true;
        return;
    }
    // Every picture carries its size: a stream that changes size without the decoder
    // being closed is noticed at its first picture of the new size.
    if (sizeChanged.load() || w != frameWidth.load() || h != frameHeight.load()) {
        // Runs before the picture is offered to the recorder, so the recording is told to stop
        // before a picture of the new size could be pushed into it.
        ApplyFrameSize(w, h);
        // The FFmpeg path restarts the rate measurement at a new size; the Hi264 path passes false
        // and keeps its counters.
        if (resetFrameRate)
            ResetFrameRate();
        sizeChanged.store(0);
        if (!tileRendering.load())
            sdlOutput.ResetForSize(w, h, overlayPass);
    }
    // The cast comes first so that the product is computed as size_t. A 1920 x 1080 picture needs
    // 3110400 bytes.
    uint8_t *packed = hiDecoder.EnsureBuffer(static_cast<size_t>(w) * h * 3 / 2);
    CopyPlanes(y, u, v, lumaStride, chromaStride, w, h, packed);

    // Recording, snapshot and the dialog's copy come before the display, so they still work when
    // the picture cannot be shown.
    HandleRecordAndSnapshot(packed, w, h);
    StoreSourceFrame(packed, w, h);
    if (!tileRendering.load()) {
        PresentOnSdl(packed, w, h);
        return;
    }

    // In the words the tile paints from: no conversion on the GUI thread per paint.
    rgbConverter.convert(packed, w, h, cv::COLOR_YUV2BGRA_I420, rgbImage);
    // A tile narrower or lower than 10 pixels gets no picture, and the picture is then not counted
    // in the stream statistics either.
    if (videoTile && gpuWidth.load() > 9 && gpuHeight.load() > 9) {
        videoTile->SetRgb32Frame(rgbImage.data, w, h);
        CountFrame();
    }
}

void RtpDecodeh264::PresentOnSdl(const uint8_t *packed, int w, int h)
{
    // Only pictures that were really presented are counted, both for clcFPS and for the stream
    // statistics.
    if (sdlOutput.PresentI420(packed, w, h, gpuWidth.load(), gpuHeight.load(), overlayPass)) {
        ++fpsFrameCount;
        CountFrame();
    }
}

// ---- frame output helpers ------------------------------------------------------------

void RtpDecodeh264::ApplyFrameSize(int width, int height)
{
    frameWidth.store(width);
    frameHeight.store(height);
    emit ResetWidthHeightScale(width, height);
    // A snapshot requested but not yet taken is dropped at a size change.
    snapshotRequested.store(false);
    if (recordThread)
        recordThread->StopRecord();
}

void RtpDecodeh264::HandleRecordAndSnapshot(const uint8_t *i420, int w, int h)
{
    pictureRate.AddPicture();
    // The exchange reads and clears the request in one step, so one request gives one snapshot and
    // a request set just afterwards is kept for the next picture.
    if (snapshotRequested.exchange(false))
        SnapshotFromYuv(i420, w, h);
    // The BGR conversion costs time per picture, so it is done only when the recorder runs and its
    // writer is open.
    if (recordThread && recordThread->IsRunning() && recordThread->IsWriterOpen()) {
        // OpenCV sees I420 as one single-channel image with h * 3 / 2 rows: 480 lines become 720
        // rows. The header copies nothing, and the buffer is only read despite the cast.
        const cv::Mat yuv(h * 3 / 2, w, CV_8UC1, const_cast<uint8_t *>(i420));
        cv::cvtColor(yuv, recordImage, cv::COLOR_YUV2BGR_I420);
        recordThread->PushFrame(recordImage);
    }
}

void RtpDecodeh264::SnapshotFromYuv(const uint8_t *i420, int w, int h)
{
    const cv::Mat yuv(h * 3 / 2, w, CV_8UC1, const_cast<uint8_t *>(i420));
    cv::Mat snapshotImage;  // the job's own picture: the next one may arrive meanwhile
    cv::cvtColor(yuv, snapshotImage, cv::COLOR_YUV2BGR_I420);
    StartSnapshotJob(snapshotImage);
}

// A null frame, or one FrameToBgr refuses, starts no job and gives no message.
void RtpDecodeh264::SnapshotFromFrame(const AVFrame *frame)
{
    cv::Mat snapshotImage;
    if (frame && FrameToBgr(frame, frame->width, frame->height, snapshotImage))
        StartSnapshotJob(snapshotImage);
}

// The target path is read when the job is queued, not when it is written, so a later
// SetSnapshotPath does not redirect a waiting snapshot.
void RtpDecodeh264::StartSnapshotJob(const cv::Mat &snapshotImage)
{
    if (snapshotImage.empty())
        return;
    QString path;
    {
        std::lock_guard<std::mutex> l(snapshotLock);
        path = snapshotPath;
    }
    // The captured cv::Mat shares its pixels with the caller's, so they must not be written after
    // this call; both callers pass a local picture for that reason. The job also uses this object,
    // which is why the destructor drains the pool.
    snapshotPool.start([this, path, snapshotImage] {
        if (writeSnapshot(path, snapshotImage))
            emit signalAdd2History(path);
        else {
            qWarning().noquote() << "Reruvere-VID: snapshot not written:" << path;
            showTip(UiTextTable::text(802) + QStringLiteral(": ") + QDir::toNativeSeparators(path)); // "Save failed"
        }
    });
}

void RtpDecodeh264::SetSnapshotPath(const QString &path)
{
    std::lock_guard<std::mutex> l(snapshotLock);
    snapshotPath = path;
}

void RtpDecodeh264::CountFrame()
{
    // Counting is skipped without a statistics object and while it is suspended.
    if (streamStats && !streamStats->isSuspended()) {
        ++streamStats->videoFrameCount;
        streamStats->videoWidth = frameWidth.load();
        streamStats->videoHeight = frameHeight.load();
    }
}

// Works in cycles of three calls: the first two take samples, the third reports the difference and
// clears both. Samples of 100 and 125 give 25 on the third call. The result is the number of
// pictures between the first two calls, so it is a rate per second only if the calls come one
// second apart.
void RtpDecodeh264::clcFPS()
{
    if (fpsSampleFirst < 0) {
        fpsSampleFirst = fpsFrameCount.load();
        return;
    }
    if (fpsSampleSecond < 0) {
        fpsSampleSecond = fpsFrameCount.load();
        return;
    }
    const int d = fpsSampleSecond - fpsSampleFirst;
    fpsSampleFirst = fpsSampleSecond = -1;
    fpsValue = d;
    // A difference outside 0 to 100 is treated as invalid: no signal is sent and the stored value
    // becomes -1.
    if (d >= 0 && d <= 100)
        emit fpsChanged(d);
    else
        fpsValue = -1;
}

// ---- session frames and the raw processor's settings ------------------------------------

bool RtpDecodeh264::renderRawFrame(const uint16_t *frame, int width, int height, QByteArray &out, bool keepRaw)
{
    // The same lock guards drawing and the settings below, so palette, gain mode or coefficient
    // cannot change in the middle of a frame.
    std::lock_guard<std::mutex> l(rawLock);
    return renderer.renderRawFrame(frame, width, height, out, keepRaw);
}

int RtpDecodeh264::renderRawFrameAgc(const int16_t *samples, int width, int height, int palette)
{
    std::lock_guard<std::mutex> l(rawLock);
    return renderer.renderRawFrameAgc(samples, width, height, palette);
}

void RtpDecodeh264::renderJpegFrame(const uint8_t *bytes, int length)
{
    std::lock_guard<std::mutex> l(rawLock);
    renderer.renderJpegFrame(bytes, length);
}

void RtpDecodeh264::SetPalette(int index)
{
    // The index is stored even when there is no raw processor yet; the processor is told only if
    // it exists.
    paletteIndex.store(index);
    std::lock_guard<std::mutex> l(rawLock);
    if (qj_IRRawImgProcess *p = renderer.rawProcessor())
        p->SetPalette(index);
}

int RtpDecodeh264::GetAgcMode()
{
    std::lock_guard<std::mutex> l(rawLock);
    const qj_IRRawImgProcess *p = renderer.rawProcessor();
    // Returns the processor's own mode number, or -1 while there is no processor.
    return p ? p->GetAgcMode() : -1;
}

// Translates the caller's codes to the processor's modes: 3 becomes 2 and 1 becomes 0. Other codes
// change nothing, so GetAgcMode does not return the code that was set here.
void RtpDecodeh264::SetAgcMode(int code)
{
    std::lock_guard<std::mutex> l(rawLock);
    qj_IRRawImgProcess *p = renderer.rawProcessor();
    if (!p)
        return;
    if (code == 3)
        p->SetAgcMode(2);
    else if (code == 1)
        p->SetAgcMode(0);
}

void RtpDecodeh264::SetLenCoff(int value)
{
    std::lock_guard<std::mutex> l(rawLock);
    if (qj_IRRawImgProcess *p = renderer.rawProcessor()) {
        // The value is in fiftieths: 50 gives 1.0 and 25 gives 0.5. An integer division would lose
        // the fraction.
        const float coefficient = float(value) / 50.0f;
        p->SetLenCoff(coefficient);
        qDebug().noquote() << "Reruvere-VID SetLenCoff" << coefficient;
    }
}

// ---- recording ----------------------------------------------------------------------------

bool RtpDecodeh264::IsRecordThreadRunning() const
{
    return recordThread && recordThread->IsRunning();
}

bool RtpDecodeh264::IsRecording() const
{
    return IsRecordThreadRunning();
}

// Passes size, overlay, rate and alarm mark to the recorder before BeginRecord. Does nothing
// without a recorder or while one is already recording.
void RtpDecodeh264::StartRecord()
{
    if (!recordThread || recordThread->IsRecording())
        return;
    recordThread->SetVideoSize(frameWidth.load(), frameHeight.load());
    if (pyranoThread) {
        int w = 0, h = 0;
        pyranoThread->GetImageSize(&w, &h);
        recordThread->SetMeasureImageSize(w, h);
    }
    // The overlay is requested for a raw stream, or when the container reports changed measuring
    // objects.
    recordThread->SetOverlayEnabled(rawStreamMode.load() || (container && container->isMtObjectsChanged()));
    const int rate = RecordingFrameRate();
    // Without a session the stated rate is 0. If the measurement adds nothing to that, the
    // recorder keeps the rate it already has and is not set to 0.
    if (pyranoThread || rate != statedFrameRate())
        recordThread->SetFps(rate);
    recordThread->SetAlarmMark(alarmRecording.load());
    recordThread->BeginRecord();
}

int RtpDecodeh264::statedFrameRate() const
{
    // The device states separate rates for raw data and for video, so the current stream mode
    // decides which one applies.
    return !pyranoThread         ? 0
           : rawStreamMode.load() ? pyranoThread->GetRawDataFrameRate()
                                  : pyranoThread->GetVideoFrameRate();
}

// Devices may state a rate their stream does not have; a file is stamped with the rate the
// pictures really come at.
int RtpDecodeh264::RecordingFrameRate() const
{
    const int stated = statedFrameRate();
    const double measured = pictureRate.Rate();
    const int rate = FrameRateMeter::RecordingRate(stated, measured);
    if (rate != stated)
        qDebug().noquote() << "Reruvere-VID: device frame rate" << stated << "measured"
                           << QString::number(measured, 'f', 1) << ", recording at" << rate;
    return rate;
}

void RtpDecodeh264::StopRecord()
{
    if (recordThread && recordThread->IsRecording())
        recordThread->StopRecord();
}

void RtpDecodeh264::RequestStopRecord()
{
    // Also a begin still waiting for the last run to end.
    if (recordThread)
        recordThread->RequestStop();
}

void RtpDecodeh264::SetRecordPath(const QString &path)
{
    if (recordThread)
        recordThread->SetFilePath(QString(path));
}

void RtpDecodeh264::SetRecordSeconds(int seconds)
{
    if (recordThread)
        recordThread->SetRecordSeconds(seconds);
}

void RtpDecodeh264::SetAlarmKey(int first, int second)
{
    alarmKeyFirst.store(first);
    alarmKeySecond.store(second);
}

bool RtpDecodeh264::IsAlarmKey(int first, int second) const
{
    // Both numbers must match for the key to count as this one.
    return alarmKeyFirst.load() == first && alarmKeySecond.load() == second;
}

// ---- event dialog hosting ------------------------------------------------------------------

void RtpDecodeh264::slot_ShowDlg_Event()
{
    // A second request while a dialog is open is ignored, and without a factory no dialog can be
    // made.
    if (!eventDialogFactory || eventDialog)
        return; // one at a time
    std::unique_ptr<EventDialogView> dialog = eventDialogFactory();
    if (!dialog)
        return;
    dialog->activateFramelessHelper();
    // While it is open, the save slots read this dialog's areas.
    eventDialogAttached = eventSettings.GetEventDialog();
    // A dialog without an area source leaves the attached one in place. Closing makes the same
    // test, so the earlier source is put back only if it was replaced.
    EventAreaSource *const areas = dialog->AreaSource();
    if (areas)
        eventSettings.SetEventDialog(areas);
    // The timer is created and connected once and reused by later dialogs; connecting it again
    // would run the slot several times per tick.
    if (!eventDialogTimer) {
        eventDialogTimer = new QTimer(this);
        connect(eventDialogTimer, &QTimer::timeout, this, &RtpDecodeh264::Slot_ImageBuff2DialogEvent);
    }
    if (pyranoThread) {
        qDebug().noquote() << "Reruvere-VID: dialogEvent SetPyranoThread " << pyranoThread->GetCameraIp();
        dialog->SetVideoSize(frameWidth.load(), frameHeight.load());
        pyranoThread->ConnectEventDialog(dialog.get());
        pyranoThread->RequestIntelligentAnalysis();
        qDebug().noquote() << "Reruvere-VID: HaiTcpThead isRunning: "
                           << (pyranoThread->IsCommandChannelRunning() ? "true" : "false");
    }
    dialog->ConnectDecoder(this);
    sourceFrame.SetEnabled(true);
    eventDialogTimer->start(kEventDialogRefreshMs);
    // Both members are set before open(), because eventDialogFinished compares its argument with
    // them and would ignore a finish reported while they were still unset.
    openEventDialog = std::move(dialog);
    eventDialog = openEventDialog.get();
    EventDialogView *const opened = eventDialog;
    opened->open([this, opened] { eventDialogFinished(opened); });
}

void RtpDecodeh264::eventDialogFinished(EventDialogView *dialog)
{
    // A late or repeated finish, or one from a dialog that is no longer current, must not undo the
    // settings of the present one.
    if (openEventDialog.get() != dialog || eventDialog != dialog)
        return;
    // With this pointer cleared, the next timer tick switches off the source frame copy and stops
    // the timer.
    eventDialog = nullptr;
    if (dialog->AreaSource())
        eventSettings.SetEventDialog(eventDialogAttached); // a page's embedded dialog stays attached
    eventDialogAttached = nullptr;
    // The dialog is the caller here, so its release is left to this helper instead of deleting it
    // within its own callback.
    releaseWhenIdle(this, openEventDialog, dialog);
}

void RtpDecodeh264::Slot_ImageBuff2DialogEvent()
{
    if (eventDialog && eventDialog->IsDialogVisible()) {
        // The holder's own buffer, not a copy: the holder writes the next frames elsewhere
        // while the dialog keeps this one.
        cv::Mat frame;
        sourceFrame.ShareMat(frame);
        eventDialog->SetBackgroundImage(frame);
        return;
    }
    // Reached when the dialog is closed or hidden: no more copies are needed, and the timer stops
    // itself until slot_ShowDlg_Event starts it again.
    sourceFrame.SetEnabled(false);
    if (eventDialogTimer)
        eventDialogTimer->stop();
}

// ---- picture copies and stream set-up --------------------------------------------------------

bool RtpDecodeh264::FrameToBgr(const AVFrame *frame, int width, int height, cv::Mat &out)
{
    // The requested size may be smaller than the frame, in which case the top left part is
    // converted. Odd sizes, larger sizes and missing planes give false and leave out untouched.
    if (!frame || !isPlanar420(frame->format) || width < 2 || height < 2 || (width & 1) || (height & 1) ||
        width > frame->width || height > frame->height || !frame->data[0] || !frame->data[1] || !frame->data[2])
        return false;
    std::vector<uint8_t> packed(static_cast<size_t>(width) * height * 3 / 2);
    CopyPlanes(frame->data[0], frame->data[1], frame->data[2], frame->linesize[0], frame->linesize[1], width, height,
               packed.data());
    const cv::Mat yuv(height * 3 / 2, width, CV_8UC1, packed.data());
    cv::cvtColor(yuv, out, cv::COLOR_YUV2BGR_I420);
    return !out.empty();
}

// The reverse of FrameToBgr. The caller supplies a frame with format, size and writable planes
// already set; a smaller picture fills the top left part and the rest of the frame keeps its
// content.
bool RtpDecodeh264::BgrToFrame(const cv::Mat &bgr, AVFrame *frame)
{
    const int w = bgr.cols, h = bgr.rows;
    if (!frame || bgr.type() != CV_8UC3 || w < 2 || h < 2 || (w & 1) || (h & 1) || !isPlanar420(frame->format) ||
        w > frame->width || h > frame->height || !frame->data[0] || !frame->data[1] || !frame->data[2])
        return false;
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV_I420);
    // The converted picture is one block without row padding, so src can simply run on from Y
    // through U to V while the frame is addressed by its own strides.
    const uint8_t *src = yuv.data;
    for (int r = 0; r < h; ++r, src += w)
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(r) * frame->linesize[0], src, static_cast<size_t>(w));
    for (int plane = 1; plane <= 2; ++plane)
        for (int r = 0; r < h / 2; ++r, src += w / 2)
            std::memcpy(frame->data[plane] + static_cast<ptrdiff_t>(r) * frame->linesize[plane], src,
                        static_cast<size_t>(w / 2));
    return true;
}

int RtpDecodeh264::pushBackRawData(const uint8_t *, int, int, int, int)
{
    // Ignores its arguments; a call leaves a log line and returns 0.
    qDebug().noquote() << "Reruvere-VID Obsolete function --pushBackRawData ";
    return 0;
}

const uint8_t RtpDecodeh264::kDefaultParameterSets[32] = {
    0x00, 0x00, 0x00, 0x01, 0x67, 0x42, 0x80, 0x1E, 0x88, 0x8B, 0x40, 0x50, 0x1E, 0xD0, 0x80, 0x00,
    0x03, 0x84, 0x00, 0x00, 0xAF, 0xC8, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x68, 0xCE, 0x38, 0x80};

// Replaces the context's extra data with a copy of the default sets; call it before the context is
// opened, as that is when the decoder reads them. False means a null context or no memory.
bool RtpDecodeh264::setDefaultParameterSets(AVCodecContext *context)
{
    if (!context)
        return false;
    // libavcodec reads extra data with padding behind it, and frees it with the context.
    auto *data = static_cast<uint8_t *>(av_mallocz(sizeof kDefaultParameterSets + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!data)
        return false;
    std::memcpy(data, kDefaultParameterSets, sizeof kDefaultParameterSets);
    // The old data is freed only once the new block exists, so a failed allocation leaves the
    // context as it was.
    av_freep(&context->extradata);
    context->extradata = data;
    // The size counts the 32 data bytes without the padding behind them.
    context->extradata_size = int(sizeof kDefaultParameterSets);
    return true;
}
