#include "FFmpeg2MP4.h"

#include "FreeSpaceProvider.h"
#include "H264SliceHeader.h"
#include "Mp4FragmentTracker.h"
#include "ProgramSettings.h"
#include "RecordingSpaceGuard.h"
#include "RecordingSpaceNotice.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/time.h>
}

FFmpeg2MP4::FFmpeg2MP4(QObject *parent) : QThread(parent), localTime([] { return QDateTime::currentDateTime(); }) {}

FFmpeg2MP4::~FFmpeg2MP4()
{
    StopRecord();
    joinBeforeDestruction(*this, timing.stopWaitMs, "FFmpeg2MP4");
}

QByteArray FFmpeg2MP4::InputUrl(const QString &url, const QString &user, const QString &password)
{
    const int scheme = url.indexOf("://");
    if (url.size() < 7 || scheme < 1)
        return {};
    const QByteArray u = url.toUtf8();
    const int at = scheme + 3;
    // Encoded, so "@", ":" or "/" in a password cannot move the host or port.
    return u.left(at) + QUrl::toPercentEncoding(user) + ":" + QUrl::toPercentEncoding(password) + "@" + u.mid(at);
}

void FFmpeg2MP4::SetRecordParams(const QString &deviceName, const QString &url, const QString &user,
                                 const QString &password)
{
    std::lock_guard<std::mutex> lock(paramsLock);
    name = deviceName;
    inputUrl = InputUrl(url, user, password);
    logUrl = url;
    if (inputUrl.isEmpty())
        qDebug().noquote() << "Reruvere-VID: FFmpeg2MP4 refuses stream URL " << url;
}

QString FFmpeg2MP4::LastFilePath() const
{
    std::lock_guard<std::mutex> lock(paramsLock);
    return lastFile;
}

void FFmpeg2MP4::StartRecord()
{
    if (runFlag.load() || isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(paramsLock);
        if (inputUrl.isEmpty())
            return;
    }
    stopRequested.store(false);
    start(QThread::InheritPriority);
}

void FFmpeg2MP4::RequestStop()
{
    // Also while the input is still opening: the interrupt callback ends that at once.
    stopRequested.store(true);
    runFlag.store(false);
}

void FFmpeg2MP4::StopRecord()
{
    RequestStop();
    if (isRunning() && QThread::currentThread() != this)
        stopThreadWithin(*this, timing.stopWaitMs, "FFmpeg2MP4");
}

int FFmpeg2MP4::interruptCallback(void *opaque)
{
    return static_cast<FFmpeg2MP4 *>(opaque)->stopRequested.load() ? 1 : 0;
}

int FFmpeg2MP4::outputInterruptCallback(void *opaque)
{
    // A stop must not cut the file short: only a finish that takes too long is given up.
    const int64_t deadline = static_cast<FFmpeg2MP4 *>(opaque)->outputDeadlineMs.load();
    return deadline > 0 && av_gettime_relative() / 1000 > deadline ? 1 : 0;
}

namespace {
// Far above any picture a camera sends; a stream that never changes its time stamp cannot
// grow one sample without end.
constexpr int kMaxPictureBytes = 16 * 1024 * 1024;

// Whether an Annex-B packet's first slice begins a picture (first_mb_in_slice 0). A
// packet without a slice (parameter sets alone) does not.
bool beginsPicture(const uint8_t *d, int n)
{
    for (int i = 0; i + 3 < n; ++i) {
        if (d[i] != 0 || d[i + 1] != 0 || d[i + 2] != 1)
            continue;
        const uint8_t header = d[i + 3];
        const int type = header & 0x1F;
        if (type >= 1 && type <= 5)
            return H264SliceHeader::Parse(header, d + i + 4, n - i - 4).firstMbZero;
        i += 2;
    }
    return false;
}

// Whether an H.264 access unit holds a slice at all: parameter sets and SEI alone are no
// picture, and a sample made of them is a decoding error in the file.
bool holdsSlice(const uint8_t *d, int n)
{
    for (int i = 0; i + 3 < n; ++i) {
        if (d[i] != 0 || d[i + 1] != 0 || d[i + 2] != 1)
            continue;
        const int type = d[i + 3] & 0x1F;
        if (type >= 1 && type <= 5)
            return true;
        i += 2;
    }
    return false;
}
}

void FFmpeg2MP4::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    QByteArray url;
    QString device, shownUrl;
    {
        std::lock_guard<std::mutex> lock(paramsLock);
        url = inputUrl;
        device = name;
        shownUrl = logUrl;
        lastFile.clear();
    }
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    const QString root = settings->ScheduledRecordingDir;
    if (root.isEmpty() || !QDir(root).exists())
        return;
    const QString folder = QDir(root).filePath(device);
    if (!QDir().mkpath(folder) || !QDir(folder).exists())
        return;
    qDebug().noquote() << "Reruvere-VID: Enter FFmpeg2MP4::run ";
    qDebug().noquote() << "Reruvere-VID: Enter FFmpeg2MP4::run  Dir:" << folder;

    RecordingSpaceGuard guard(freeSpace ? *freeSpace : FreeSpaceProvider::System());
    // The schedule tries again at its next check, so a recording starts by itself once
    // there is room; the state is told once per change, not at every try.
    const bool room = guard.Ensure(folder, "*.mp4");
    RecordingSpaceNotice::instance().report(folder, room);
    if (!room)
        return;

    const QString path = QString("%1/%2_%3.mp4").arg(folder, device, localTime().toString("yyyyMMdd_hhmmss"));
    qDebug().noquote() << "Reruvere-VID: Enter FFmpeg2MP4::run " << path << shownUrl;
    qDebug().noquote() << "Reruvere-VID: HomeLocation "
                       << QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);

    avformat_network_init();
    AVFormatContext *in = avformat_alloc_context();
    AVFormatContext *out = nullptr;
    AVDictionary *options = nullptr;
    AVDictionary *muxerOptions = nullptr;
    AVPacket *pkt = av_packet_alloc();
    int rc = 0;
    in->interrupt_callback.callback = &FFmpeg2MP4::interruptCallback;
    in->interrupt_callback.opaque = this;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "timeout", QByteArray::number(static_cast<qlonglong>(timing.socketTimeoutUs)).constData(), 0);
    av_dict_set(&options, "allowed_media_types", "video", 0);

    std::vector<int> streamMap;
    Mp4FragmentTracker fragments;
    if ((rc = avformat_open_input(&in, url.constData(), nullptr, &options)) < 0) {
        in = nullptr;  // freed by the failed open
        char why[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(rc, why, sizeof why);
        qDebug().noquote() << "Could not open input file.";
        qDebug().noquote() << "Reruvere-VID: input" << shownUrl << "did not open:" << why;
        goto end;
    }
    if ((rc = avformat_find_stream_info(in, nullptr)) < 0) {
        qDebug().noquote() << "Failed to retrieve input stream information";
        goto end;
    }
    if ((rc = avformat_alloc_output_context2(&out, nullptr, "mp4", path.toUtf8().constData())) < 0 || !out) {
        qDebug().noquote() << "Could not create output context";
        goto end;
    }
    outputDeadlineMs.store(0);
    out->interrupt_callback.callback = &FFmpeg2MP4::outputInterruptCallback;
    out->interrupt_callback.opaque = this;
    // Every fragment goes to the disk as soon as it is complete.
    out->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    streamMap.assign(in->nb_streams, -1);
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVStream *src = in->streams[i];
        if (src->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;  // video only
        AVStream *dst = avformat_new_stream(out, nullptr);
        if (!dst) {
            qDebug().noquote() << "Failed allocating output stream";
            rc = AVERROR(ENOMEM);
            goto end;
        }
        if ((rc = avcodec_parameters_copy(dst->codecpar, src->codecpar)) < 0) {
            qDebug().noquote() << "Failed to copy context from input to output stream codec context";
            goto end;
        }
        dst->codecpar->codec_tag = 0;
        streamMap[i] = dst->index;
    }
    if (out->nb_streams == 0) {
        qDebug().noquote() << "Reruvere-VID: FFmpeg2MP4 input has no video " << shownUrl;
        goto end;
    }
    if ((rc = avio_open2(&out->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE, &out->interrupt_callback, nullptr)) < 0) {
        qDebug().noquote() << "Could not open output URL" << path;
        goto end;
    }
    av_dict_set(&muxerOptions, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&muxerOptions, "frag_duration", "1000000", 0);
    if ((rc = avformat_write_header(out, &muxerOptions)) < 0) {
        qDebug().noquote() << "Error occurred when opening output URL";
        avio_closep(&out->pb);
        QFile::remove(path);
        goto end;
    }
    fragments.HeaderWritten(out->pb);
    {
        std::lock_guard<std::mutex> lock(paramsLock);
        lastFile = path;
    }
    runFlag.store(!stopRequested.load());
    {
        const int64_t limitMs =
            timing.packetLimitMs >= 0 ? timing.packetLimitMs : static_cast<int64_t>(settings->VideoPacketMinute) * 60000;
        QElapsedTimer timer;
        timer.start();
        int64_t oldPts = 0, oldDts = 0;
        bool haveOld = false;
        std::vector<int64_t> lastDts(out->nb_streams, AV_NOPTS_VALUE);
        int frameIndex = 0;
        int64_t firstDts = AV_NOPTS_VALUE;
        // FFmpeg's parser hands a picture whose slices each follow repeated parameter sets
        // over as several packets with one time stamp (the very first without any): they
        // are joined into one sample here. The picture waits only for the next packet
        // read; whatever ends the loop writes it.
        AVPacket *picture = av_packet_alloc();
        bool havePicture = false;
        bool pictureTooLarge = false;
        int pictureSource = -1;
        bool writeFailed = false;
        auto isH264 = [&](int source) { return in->streams[source]->codecpar->codec_id == AV_CODEC_ID_H264; };
        auto writePicture = [&]() {
            if (!havePicture)
                return;
            havePicture = false;
            const int target = streamMap[pictureSource];
            if (picture->dts == AV_NOPTS_VALUE) {
                av_packet_unref(picture);  // a stream that never gave it a time
                return;
            }
            if (isH264(pictureSource) && !holdsSlice(picture->data, picture->size)) {
                // Parameter sets whose picture never came (the recording stopped first).
                av_packet_unref(picture);
                return;
            }
            av_packet_rescale_ts(picture, in->streams[pictureSource]->time_base, out->streams[target]->time_base);
            picture->stream_index = target;
            picture->pos = -1;
            ++frameIndex;
            if ((haveOld && (picture->pts == oldPts || picture->dts == oldDts))
                || (lastDts[target] != AV_NOPTS_VALUE && picture->dts <= lastDts[target])) {
                qDebug().noquote() << "Reruvere-VID: RTSP2MP4 , Warning :old_pts == pkt.pts" << " old_dts ==   pkt.dts";
                av_packet_unref(picture);
                return;
            }
            haveOld = true;
            oldPts = picture->pts;
            oldDts = picture->dts;
            lastDts[target] = picture->dts;
            const int size = picture->size;
            const int written = av_interleaved_write_frame(out, picture);
            av_packet_unref(picture);
            if (!fragments.SampleWritten(out->pb, written, true)) {
                // The file can no longer be written (a full disk): it ends with its last whole fragment.
                rc = written < 0 ? written : AVERROR(fragments.Errno());
                writeFailed = true;
                return;
            }
            if (written < 0 && frameIndex > 3) {
                qDebug().noquote() << "Reruvere-VID:Error : Scheduled RecordingDir  muxing packet ret=" << written
                                   << "frame_index=" << frameIndex << "pkt.size= " << size;
                rc = written;
                writeFailed = true;
            }
        };
        while (runFlag.load() && !writeFailed) {
            if (timer.elapsed() > limitMs) {
                qDebug().noquote() << "Mp4 Packet Time out";
                break;
            }
            if ((rc = av_read_frame(in, pkt)) < 0)
                break;
            rc = 0;
            const int target = pkt->stream_index < static_cast<int>(streamMap.size()) ? streamMap[pkt->stream_index] : -1;
            if (pkt->size <= 0 || target < 0) {
                av_packet_unref(pkt);
                continue;
            }
            // Packets buffered while the stream was probed come at once: the file also ends
            // when its own timestamps reach the limit.
            const AVRational inBase = in->streams[pkt->stream_index]->time_base;
            if (pkt->dts != AV_NOPTS_VALUE) {
                const int64_t dtsMs = av_rescale_q(pkt->dts, inBase, AVRational{1, 1000});
                if (firstDts == AV_NOPTS_VALUE)
                    firstDts = dtsMs;
                if (dtsMs - firstDts >= limitMs) {
                    qDebug().noquote() << "Mp4 Packet Time out";
                    av_packet_unref(pkt);
                    break;
                }
            }
            bool samePicture = havePicture && pictureSource == pkt->stream_index;
            // Parameter sets sent ahead of their picture with a time of their own go with it.
            const bool takeTimes = samePicture && isH264(pictureSource) && !holdsSlice(picture->data, picture->size);
            if (samePicture && !takeTimes) {
                if (pkt->pts != AV_NOPTS_VALUE && picture->pts != AV_NOPTS_VALUE)
                    samePicture = pkt->pts == picture->pts;
                else  // one of them has no time: the slice tells
                    samePicture = in->streams[pkt->stream_index]->codecpar->codec_id == AV_CODEC_ID_H264
                                  && !beginsPicture(pkt->data, pkt->size);
            }
            if (samePicture) {
                if (picture->size + pkt->size > kMaxPictureBytes) {
                    if (!pictureTooLarge)
                        qDebug().noquote() << "Reruvere-VID: FFmpeg2MP4 picture beyond" << kMaxPictureBytes
                                           << "bytes, its further slices dropped";
                    pictureTooLarge = true;
                } else {
                    const int at = picture->size;
                    if (av_grow_packet(picture, pkt->size) < 0) {
                        rc = AVERROR(ENOMEM);
                        av_packet_unref(pkt);
                        break;
                    }
                    memcpy(picture->data + at, pkt->data, static_cast<size_t>(pkt->size));
                    picture->flags |= pkt->flags & AV_PKT_FLAG_KEY;
                    if (picture->pts == AV_NOPTS_VALUE || (takeTimes && pkt->pts != AV_NOPTS_VALUE)) {
                        picture->pts = pkt->pts;
                        picture->dts = pkt->dts;
                        picture->duration = pkt->duration;
                    }
                }
                av_packet_unref(pkt);
                continue;
            }
            if (havePicture && pictureSource == pkt->stream_index && picture->dts == AV_NOPTS_VALUE
                && pkt->dts != AV_NOPTS_VALUE) {
                // The stream's first picture: one picture interval before this one.
                const AVStream *st = in->streams[pkt->stream_index];
                int64_t interval = pkt->duration;
                if (interval <= 0 && st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0)
                    interval = av_rescale_q(1, av_inv_q(st->r_frame_rate), st->time_base);
                picture->dts = pkt->dts - std::max<int64_t>(1, interval);
                picture->pts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts - (pkt->dts - picture->dts) : picture->dts;
            }
            writePicture();
            // The picture's own copy of the data: a parser's packet need not be writable.
            if ((rc = av_packet_ref(picture, pkt)) < 0 || (rc = av_packet_make_writable(picture)) < 0) {
                av_packet_unref(pkt);
                break;
            }
            havePicture = true;
            pictureTooLarge = false;
            pictureSource = pkt->stream_index;
            av_packet_unref(pkt);
        }
        writePicture();
        av_packet_free(&picture);
    }
    outputDeadlineMs.store(av_gettime_relative() / 1000 + std::max<int64_t>(1, timing.finishTimeoutMs));
    if (!fragments.Failed()) {
        if (av_write_trailer(out) < 0)
            qDebug().noquote() << "Reruvere-VID: FFmpeg2MP4 could not finish " << path;
        fragments.TrailerWritten(out->pb);
    }
    avio_closep(&out->pb);
    outputDeadlineMs.store(0);
    if (fragments.Failed()) {
        const int64_t kept = fragments.Finish(path);
        qWarning().noquote() << "Reruvere-VID: MP4 recording ended early, the file could not be written ("
                                    + QString::fromLocal8Bit(strerror(fragments.Errno())) + "):"
                             << path << "keeps" << kept << "pictures";
        if (!fragments.HoldsSamples())
            QFile::remove(path);
        if (fragments.OutOfSpace())
            RecordingSpaceNotice::instance().report(folder, false);
        rc = 0;  // told
    }

end:
    av_packet_free(&pkt);
    av_dict_free(&options);
    av_dict_free(&muxerOptions);
    if (in)
        avformat_close_input(&in);
    avformat_free_context(out);
    if (rc < 0 && rc != AVERROR_EOF && rc != AVERROR_EXIT)
        qDebug().noquote() << "Error occurred.";
    qDebug().noquote() << "Reruvere-VID: Leave FFmpeg2MP4::run";
    runFlag.store(false);
}
