/*
 * Turns parameter sets and timed samples into a fragmented file through one libavformat context.
 * Tracks and parameter sets are collected first; the first video sample that finds both kinds of
 * set writes the header, which freezes them. From then on each sample passes through the fragment
 * tracker, whose verdict decides whether writing goes on. Close ends the file by that same
 * verdict: trailer or cut, then keep or delete.
 */
#include "Mp4Writer.h"

#include <QDebug>
#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace {
// The upper bound is what the 16-bit length field in avcConfiguration can hold. Sets are compared
// byte by byte, so a camera that repeats its SPS before each key frame still adds one entry.
void addOnce(std::vector<std::vector<uint8_t>> &sets, const uint8_t *nal, int length)
{
    if (!nal || length < 1 || length > 0xFFFF)
        return;
    std::vector<uint8_t> set(nal, nal + length);
    if (std::find(sets.begin(), sets.end(), set) == sets.end())
        sets.push_back(std::move(set));
}
}

Mp4Writer::~Mp4Writer()
{
    Close();
}

bool Mp4Writer::Create(const QString &path, Container container)
{
    // A file still open is finished first. Only then are the results of the last file, which
    // outlive Close, reset for the new one.
    Close();
    fragments = Mp4FragmentTracker();
    keptVideo = 0;
    const QByteArray name = path.toUtf8();
    if (avformat_alloc_output_context2(&context, nullptr, container == Container::Mov ? "mov" : "mp4",
                                       name.constData()) < 0 || !context) {
        context = nullptr;
        return false;
    }
    if (avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE) < 0) {
        avformat_free_context(context);
        context = nullptr;
        return false;
    }
    filePath = path;
    return true;
}

int Mp4Writer::AddH264Track(int timeScale, int width, int height)
{
    // Streams have to exist before the header is written, so a late track is refused. The returned
    // id is an index into tracks, while the stream index is kept apart in the track.
    if (!context || headerWritten || timeScale < 1)
        return -1;
    AVStream *st = avformat_new_stream(context, nullptr);
    if (!st)
        return -1;
    st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    st->codecpar->codec_id = AV_CODEC_ID_H264;
    st->codecpar->width = width;
    st->codecpar->height = height;
    st->time_base = AVRational{1, timeScale};
    Track t;
    t.stream = st->index;
    t.timeScale = timeScale;
    t.video = true;
    tracks.push_back(t);
    return static_cast<int>(tracks.size()) - 1;
}

int Mp4Writer::AddALawTrack(int sampleRate)
{
    if (!context || headerWritten || sampleRate < 1)
        return -1;
    AVStream *st = avformat_new_stream(context, nullptr);
    if (!st)
        return -1;
    st->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    st->codecpar->codec_id = AV_CODEC_ID_PCM_ALAW;
    st->codecpar->sample_rate = sampleRate;
    av_channel_layout_default(&st->codecpar->ch_layout, 1);
    // A-law takes one byte per sample, so with the sample rate as time scale a payload of 160
    // bytes lasts 160 ticks.
    st->codecpar->bits_per_coded_sample = 8;
    st->codecpar->block_align = 1;
    st->time_base = AVRational{1, sampleRate};
    Track t;
    t.stream = st->index;
    t.timeScale = sampleRate;
    tracks.push_back(t);
    return static_cast<int>(tracks.size()) - 1;
}

void Mp4Writer::AddSequenceParameterSet(const uint8_t *nal, int length)
{
    if (!headerWritten)
        addOnce(sps, nal, length);
}

void Mp4Writer::AddPictureParameterSet(const uint8_t *nal, int length)
{
    if (!headerWritten)
        addOnce(pps, nal, length);
}

// Needs at least one SPS, since front() is undefined on an empty vector; WriteSample checks
// HasParameterSets before it gets here.
std::vector<uint8_t> Mp4Writer::avcConfiguration() const
{
    // AVCDecoderConfigurationRecord (ISO/IEC 14496-15): profile, compatibility and level
    // come from the camera's own SPS, NAL lengths are 4 bytes.
    const std::vector<uint8_t> &first = sps.front();
    // 0xFF holds six reserved one bits and the NAL length size minus one, 3. The last byte holds
    // three reserved bits and the SPS count in five bits, hence the limit of 31: one SPS gives
    // 0xE1.
    std::vector<uint8_t> c = {1, first.size() > 1 ? first[1] : uint8_t(66), first.size() > 2 ? first[2] : uint8_t(0),
                              first.size() > 3 ? first[3] : uint8_t(30), 0xFF,
                              static_cast<uint8_t>(0xE0 | std::min<size_t>(sps.size(), 31))};
    for (size_t i = 0; i < sps.size() && i < 31; ++i) {
        // Lengths go in big-endian: a set of 300 bytes is written as 1, 44.
        c.push_back(static_cast<uint8_t>(sps[i].size() >> 8));
        c.push_back(static_cast<uint8_t>(sps[i].size()));
        c.insert(c.end(), sps[i].begin(), sps[i].end());
    }
    c.push_back(static_cast<uint8_t>(std::min<size_t>(pps.size(), 255)));
    for (size_t i = 0; i < pps.size() && i < 255; ++i) {
        c.push_back(static_cast<uint8_t>(pps[i].size() >> 8));
        c.push_back(static_cast<uint8_t>(pps[i].size()));
        c.insert(c.end(), pps[i].begin(), pps[i].end());
    }
    return c;
}

bool Mp4Writer::writeHeader()
{
    for (const Track &t : tracks) {
        if (!t.video)
            continue;
        const std::vector<uint8_t> avcc = avcConfiguration();
        AVCodecParameters *par = context->streams[t.stream]->codecpar;
        // libavformat expects zeroed padding behind the extradata. The block has to come from
        // av_malloc's family because it now belongs to codecpar and is freed with the context.
        par->extradata = static_cast<uint8_t *>(av_mallocz(avcc.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!par->extradata)
            return false;
        std::memcpy(par->extradata, avcc.data(), avcc.size());
        par->extradata_size = static_cast<int>(avcc.size());
    }
    // Fragmented, the index up front: a crash loses at most the fragment being written.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    // The duration is in microseconds, so a fragment is closed after about one second even without
    // a key frame.
    av_dict_set(&options, "frag_duration", "1000000", 0);
    // Flushing after each packet lets a failed write show up at the sample that met it, not some
    // samples later.
    context->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    const int rc = avformat_write_header(context, &options);
    av_dict_free(&options);
    // Called whatever rc says: it flushes the header and tells an I/O error from a refusal by the
    // muxer, which the two branches below report differently.
    fragments.HeaderWritten(context->pb);
    if (rc < 0 && !fragments.Failed()) {
        qDebug().noquote() << "Reruvere-VID: MP4 header could not be written, error" << rc;
        failed = true;
        return false;
    }
    if (fragments.Failed()) {
        qDebug().noquote() << "Reruvere-VID: MP4 header could not be written:" << strerror(fragments.Errno()) << filePath;
        failed = true;
        return false;
    }
    headerWritten = true;
    return true;
}

// Each track keeps its own clock in nextDts, starting at 0. Three video samples of 3600 ticks at
// scale 90000 are placed at 0, 3600 and 7200, which is 40 ms apart.
bool Mp4Writer::WriteSample(int track, const uint8_t *data, int length, int64_t duration, bool sync)
{
    if (!context || failed || track < 0 || track >= static_cast<int>(tracks.size()) || !data || length < 1
        || duration < 0)
        return false;
    Track &t = tracks[static_cast<size_t>(track)];
    if (!headerWritten) {
        if (!t.video || !HasParameterSets() || !writeHeader())
            return false;
    }
    AVStream *st = context->streams[t.stream];
    AVPacket *pkt = av_packet_alloc();
    if (!pkt)
        return false;
    const AVRational scale{1, t.timeScale};
    // The packet only borrows the caller's bytes: it has no buffer reference, so av_packet_free
    // leaves them alone.
    pkt->data = const_cast<uint8_t *>(data);
    pkt->size = length;
    pkt->stream_index = t.stream;
    // avformat_write_header may replace the stream's time base, so times are converted from the
    // caller's scale here. Equal pts and dts mean that samples are shown in the order they are
    // handed over.
    pkt->dts = pkt->pts = av_rescale_q(t.nextDts, scale, st->time_base);
    pkt->duration = av_rescale_q(duration, scale, st->time_base);
    if (sync)
        pkt->flags |= AV_PKT_FLAG_KEY;
    const int rc = av_write_frame(context, pkt);
    av_packet_free(&pkt);
    if (!fragments.SampleWritten(context->pb, rc, t.video)) {
        failed = true;  // the file ends here; Close cuts it back to its last whole fragment
        return false;
    }
    if (rc < 0) {
        qDebug().noquote() << "Reruvere-VID: MP4 sample could not be written, error" << rc;
        return false;
    }
    // Only an accepted sample moves the clock; after a refused one the next sample takes the same
    // time.
    t.nextDts += duration;
    ++samples;
    return true;
}

// The order matters: the trailer needs the open output, Finish resizes the file by its path and so
// comes after avio_closep, and release comes last because it frees the context. A file without a
// header is removed.
bool Mp4Writer::Close()
{
    if (!context)
        return false;
    bool kept = false;
    if (headerWritten && !fragments.Failed()) {
        av_write_trailer(context);
        fragments.TrailerWritten(context->pb);
    }
    avio_closep(&context->pb);
    if (headerWritten) {
        keptVideo = fragments.Finish(filePath);
        // After a failed write, samples may count some that the cut took away, so the tracker is
        // asked instead.
        kept = fragments.Failed() ? fragments.HoldsSamples() : samples > 0;
        if (fragments.Failed())
            qWarning().noquote() << "Reruvere-VID: MP4 recording ended early, the file could not be written ("
                                     + QString::fromLocal8Bit(strerror(fragments.Errno())) + "):"
                                 << filePath << "keeps" << keptVideo << "pictures";
    }
    release();
    if (!kept)
        QFile::remove(filePath);
    return kept;
}

// filePath, fragments and keptVideo are left alone: Close still needs the path, and WriteFailed,
// OutOfSpace and VideoSamplesKept answer for the closed file.
void Mp4Writer::release()
{
    avformat_free_context(context);
    context = nullptr;
    tracks.clear();
    sps.clear();
    pps.clear();
    headerWritten = false;
    failed = false;
    samples = 0;
}
