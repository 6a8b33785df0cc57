#include "Hi264Dec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QDebug>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

namespace {

// Pictures held for the caller beyond this are dropped oldest first: a caller that never
// collects them must not make the instance grow without end.
constexpr size_t kMaxHeldPictures = 64;

struct Instance
{
    AVCodecContext *context = nullptr;
    AVCodecParserContext *parser = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *received = nullptr;
    AVFrame *current = nullptr;  // the picture last handed out
    std::deque<AVFrame *> held;  // decoded, not yet handed out
    std::vector<uint8_t> input;  // the caller's bytes with the padding the parser reads past
    std::vector<uint8_t> enhanced; // the enhanced luma of `current` while enhancedValid
    bool enhancedValid = false;
    bool warnedFormat = false;
    bool warnedDropped = false;

    ~Instance()
    {
        for (AVFrame *f : held)
            av_frame_free(&f);
        av_frame_free(&current);
        av_frame_free(&received);
        av_packet_free(&packet);
        if (parser)
            av_parser_close(parser);
        avcodec_free_context(&context);
    }

    bool open()
    {
        const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        if (!codec)
            return false;
        context = avcodec_alloc_context3(codec);
        parser = av_parser_init(AV_CODEC_ID_H264);
        packet = av_packet_alloc();
        received = av_frame_alloc();
        current = av_frame_alloc();
        if (!context || !parser || !packet || !received || !current)
            return false;
        context->thread_count = 1;  // one decoding thread per window, no frame delay
        return avcodec_open2(context, codec, nullptr) == 0;
    }

    static bool isPlanar420(int format)
    {
        return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
    }

    // Moves every picture the decoder has ready into `held`.
    void collect()
    {
        for (;;) {
            const int r = avcodec_receive_frame(context, received);
            if (r < 0)
                return;
            if (!isPlanar420(received->format) || received->width <= 0 || received->height <= 0) {
                if (!warnedFormat)
                    qWarning().noquote() << "Reruvere-VID: Hi264Dec picture dropped: not 8-bit YUV 4:2:0, format"
                                         << received->format;
                warnedFormat = true;
                av_frame_unref(received);
                continue;
            }
            AVFrame *keep = av_frame_alloc();
            if (!keep) {
                av_frame_unref(received);
                return;
            }
            av_frame_move_ref(keep, received);
            if (held.size() >= kMaxHeldPictures) {
                if (!warnedDropped)
                    qWarning().noquote() << "Reruvere-VID: Hi264Dec pictures not collected, oldest dropped";
                warnedDropped = true;
                av_frame_free(&held.front());
                held.pop_front();
            }
            held.push_back(keep);
        }
    }

    void send(AVPacket *p)
    {
        // The decoder takes the packet unless its output is full; then collect and retry.
        for (int tries = 0; tries < 2; ++tries) {
            const int r = avcodec_send_packet(context, p);
            collect();
            if (r != AVERROR(EAGAIN))
                return;
        }
    }

    void feed(const uint8_t *caller, int length)
    {
        // The parser reads up to AV_INPUT_BUFFER_PADDING_SIZE bytes past the end of its input.
        input.resize(static_cast<size_t>(length) + AV_INPUT_BUFFER_PADDING_SIZE);
        std::memcpy(input.data(), caller, static_cast<size_t>(length));
        std::memset(input.data() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        const uint8_t *bytes = input.data();
        int stalls = 0;
        while (length > 0) {
            uint8_t *data = nullptr;
            int size = 0;
            const int used = av_parser_parse2(parser, context, &data, &size, bytes, length, AV_NOPTS_VALUE,
                                              AV_NOPTS_VALUE, 0);
            if (used < 0)
                return;
            if (size > 0) {
                packet->data = data;
                packet->size = size;
                send(packet);
            }
            // Never spin on input the parser does not take.
            stalls = used == 0 ? stalls + 1 : 0;
            if (stalls > 2)
                return;
            bytes += used;
            length -= used;
        }
    }

    void flush()
    {
        uint8_t *data = nullptr;
        int size = 0;
        av_parser_parse2(parser, context, &data, &size, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (size > 0) {
            packet->data = data;
            packet->size = size;
            send(packet);
        }
        avcodec_send_packet(context, nullptr);
        collect();
        // The decoder accepts new input after a drain only once reset.
        avcodec_flush_buffers(context);
    }

    bool next(Hi264DecPicture *picture)
    {
        if (held.empty())
            return false;
        av_frame_unref(current);
        enhancedValid = false;
        av_frame_move_ref(current, held.front());
        av_frame_free(&held.front());
        held.pop_front();
        fill(picture);
        return true;
    }

    void fill(Hi264DecPicture *picture) const
    {
        picture->y = current->data[0];
        picture->u = current->data[1];
        picture->v = current->data[2];
        picture->width = static_cast<uint32_t>(current->width);
        picture->height = static_cast<uint32_t>(current->height);
        picture->lumaStride = static_cast<uint32_t>(current->linesize[0]);
        picture->chromaStride = static_cast<uint32_t>(current->linesize[1]);
    }
};

// Luma contrast about mid-grey with gain (256 + s) / 256, s at most 256, truncated toward
// zero and held to 0..255: out = 128 + a + trunc(a * s / 256) with a = v - 128, which is
// 128 + trunc(a * (256 + s) / 256) since a * 256 and a * s have one sign. Every product
// fits 16 bits, so sixteen pixels go at once; the row's rest through the table.
void enhanceRow(const uint8_t *src, uint8_t *dst, int width, int s, const std::array<uint8_t, 256> &table)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i gain = _mm_set1_epi16(static_cast<short>(s));
    const __m128i low8 = _mm_set1_epi16(255);
    auto half8 = [&](__m128i v) {
        const __m128i a = _mm_sub_epi16(v, half);
        const __m128i m = _mm_mullo_epi16(a, gain);
        // Division by 256 toward zero: negative products get 255 added first.
        const __m128i q = _mm_srai_epi16(_mm_add_epi16(m, _mm_and_si128(_mm_srai_epi16(m, 15), low8)), 8);
        return _mm_add_epi16(_mm_add_epi16(a, q), half);
    };
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        const __m128i lo = half8(_mm_unpacklo_epi8(v, zero));
        const __m128i hi = half8(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), _mm_packus_epi16(lo, hi));
    }
#else
    (void)s;
#endif
    for (; x < width; ++x)
        dst[x] = table[src[x]];
}

} // namespace

extern "C" {

Hi264DecHandle Hi264DecCreate(const Hi264DecAttributes *attributes)
{
    if (!attributes || attributes->pictureFormat != 0) {
        qWarning().noquote() << "Reruvere-VID: Hi264DecCreate refused: no attributes or not YUV 4:2:0";
        return nullptr;
    }
    // The picture size and buffer count are planning hints of the vendor decoder; this one
    // sizes itself from the stream, so a 1080p stream plays under 720 x 576 attributes.
    Instance *instance = new (std::nothrow) Instance;
    if (!instance)
        return nullptr;
    if (!instance->open()) {
        qWarning().noquote() << "Reruvere-VID: Hi264DecCreate failed: no H.264 decoder";
        delete instance;
        return nullptr;
    }
    return instance;
}

int32_t Hi264DecFrame(Hi264DecHandle handle, const uint8_t *bytes, uint32_t length, uint64_t timeStamp,
                      Hi264DecPicture *picture, uint32_t flags)
{
    (void)timeStamp;
    if (!handle || !picture)
        return HI264DEC_BAD_ARGUMENT;
    Instance *instance = static_cast<Instance *>(handle);
    const bool withInput = bytes && length > 0;
    if (withInput) {
        // Lengths past what an int holds are taken in pieces the parser can count.
        while (length > 0) {
            const uint32_t piece = length > (1u << 30) ? (1u << 30) : length;
            instance->feed(bytes, static_cast<int>(piece));
            bytes += piece;
            length -= piece;
        }
    }
    if (flags & HI264DEC_END_OF_STREAM)
        instance->flush();
    if (instance->next(picture))
        return HI264DEC_OK;
    return withInput ? HI264DEC_NEED_MORE : HI264DEC_NO_PICTURE;
}

int32_t Hi264DecImageEnhance(Hi264DecHandle handle, Hi264DecPicture *picture, uint32_t strength)
{
    if (!handle || !picture)
        return HI264DEC_BAD_ARGUMENT;
    Instance *instance = static_cast<Instance *>(handle);
    AVFrame *frame = instance->current;
    const uint8_t *shown = instance->enhancedValid ? instance->enhanced.data() : frame->data[0];
    if (!frame->data[0] || picture->y != shown)
        return HI264DEC_BAD_ARGUMENT;
    if (strength == 0)
        return HI264DEC_OK;
    // The decoder may still read this picture as a reference: the enhanced luma goes to a
    // buffer of the instance, written in the same pass that reads the decoder's plane (a
    // second call enhances that buffer again). Chroma stays the decoder's, unchanged.
    const int width = frame->width;
    const int height = frame->height;
    const ptrdiff_t stride = (static_cast<ptrdiff_t>(width) + 63) & ~ptrdiff_t(63);
    const bool again = instance->enhancedValid;
    const uint8_t *source = again ? instance->enhanced.data() : frame->data[0];
    const ptrdiff_t sourceStride = again ? stride : frame->linesize[0];
    if (!again) {
        try {
            instance->enhanced.resize(static_cast<size_t>(stride) * static_cast<size_t>(height));
        } catch (const std::bad_alloc &) {
            return HI264DEC_FAILURE;
        }
    }
    uint8_t *const luma = instance->enhanced.data();

    // Contrast about mid-grey, gain (256 + strength) / 256, capped at twice.
    const int s = static_cast<int>(std::min<uint32_t>(strength, 256));
    const int gain = 256 + s;
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int out = 128 + ((v - 128) * gain) / 256;
        table[static_cast<size_t>(v)] = static_cast<uint8_t>(out < 0 ? 0 : (out > 255 ? 255 : out));
    }
    for (int row = 0; row < height; ++row)
        enhanceRow(source + static_cast<ptrdiff_t>(row) * sourceStride, luma + static_cast<ptrdiff_t>(row) * stride,
                   width, s, table);
    instance->enhancedValid = true;
    instance->fill(picture);
    picture->y = luma;
    picture->lumaStride = static_cast<uint32_t>(stride);
    return HI264DEC_OK;
}

void Hi264DecDestroy(Hi264DecHandle handle)
{
    delete static_cast<Instance *>(handle);
}

} // extern "C"
