// The vendor decoder interface on libavcodec: pictures of ffmpeg-made streams fed in random
// chunk sizes match ffmpeg's framemd5, the result codes, the attribute record the clients
// pass, image enhancement, and garbage input.
#include "H264TestStreams.h"
#include "Hi264Dec.h"

#include <QDir>
#include <QSize>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace H264TestStreams;

// The attributes every client passes: 4:2:0, 45 x 36 macroblocks, 16 buffers, mode 0x30.
Hi264DecAttributes clientAttributes()
{
    // 45 x 36 macroblocks of 16 pixels are 720 x 576. The tests pass this record for larger and
    // smaller streams too, up to 1920 x 1080.
    return Hi264DecAttributes{0, 0, 45, 36, 16, 0x30, nullptr, 0};
}

QString streamDir()
{
    // Lies in the build tree and not in a temporary directory, so the streams remain after the
    // run. mkpath accepts a directory that already exists.
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    return dir;
}

// The lists md5s, sizes and pictures run in step, one entry per picture in output order. The
// results do not: they hold one entry per chunk, the code that ended its run of pictures.
struct Decoded
{
    QStringList md5s;
    QList<QSize> sizes;
    std::vector<int> results;  // every result other than 0
    std::vector<std::vector<uint8_t>> pictures; // packed I420
};

void take(const Hi264DecPicture &pic, Decoded &out)
{
    // Copies the rows without the padding of the strides. ffmpeg hashes packed pictures, so
    // hashing the planes as they lie would give other sums. The copy also keeps the picture after
    // later decoder calls.
    const std::vector<uint8_t> packed =
        packI420(pic.y, pic.u, pic.v, static_cast<int>(pic.width), static_cast<int>(pic.height),
                 static_cast<int>(pic.lumaStride), static_cast<int>(pic.chromaStride));
    out.md5s << md5Hex(packed.data(), packed.size());
    out.pictures.push_back(packed);
    out.sizes << QSize(static_cast<int>(pic.width), static_cast<int>(pic.height));
}

// Feeds the bytes in the given chunks as the clients do: one call with the chunk, then
// calls without input while pictures come; the end of stream collects the rest.
Decoded decodeAll(Hi264DecHandle h, const QByteArray &stream, const std::vector<int> &chunks, bool endOfStream = true)
{
    Decoded out;
    Hi264DecPicture pic{};
    const uint8_t *p = reinterpret_cast<const uint8_t *>(stream.constData());
    // The chunk sizes must not add up to more than the stream, as p is moved on without a check.
    for (int n : chunks) {
        // Each chunk in a block of its own size, so a read past its end shows under ASan.
        const std::vector<uint8_t> chunk(p, p + n);
        int r = Hi264DecFrame(h, chunk.data(), static_cast<uint32_t>(n), 0, &pic, 0);
        EXPECT_TRUE(r == 0 || r == HI264DEC_NEED_MORE) << r;
        // One chunk can complete several pictures, but each call hands out one. Calling without
        // input until the result is no longer 0 empties the decoder before the next chunk goes in.
        while (r == 0) {
            take(pic, out);
            r = Hi264DecFrame(h, nullptr, 0, 0, &pic, 0);
        }
        out.results.push_back(r);
        p += n;
    }
    if (endOfStream) {
        // Only the first call carries the end-of-stream flag; it releases the pictures still held
        // back, and the calls after it fetch them one by one.
        int r = Hi264DecFrame(h, nullptr, 0, 0, &pic, HI264DEC_END_OF_STREAM);
        while (r == 0) {
            take(pic, out);
            r = Hi264DecFrame(h, nullptr, 0, 0, &pic, 0);
        }
        EXPECT_EQ(r, HI264DEC_NO_PICTURE);
    }
    return out;
}

struct StreamCase
{
    const char *name;
    int width, height, frames;
    int largestChunk;
    QStringList extra;
};

class Hi264DecStreams : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(Hi264DecStreams, EveryPictureMatchesFfmpegFramemd5)
{
    const StreamCase &c = GetParam();
    QString error;
    const QString path = make(streamDir(), c.width, c.height, c.frames, c.extra, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QStringList expected = frameMd5s(path, &error);
    // Checks the reference itself: a short list from ffmpeg would otherwise look like a fault of
    // the decoder.
    ASSERT_EQ(expected.size(), c.frames) << error.toStdString();
    const QByteArray stream = readAll(path);

    const Hi264DecAttributes attr = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&attr);
    ASSERT_NE(h, nullptr);
    // The fixed seed 7 gives the same cuts on each run, so a failure can be repeated.
    const Decoded got = decodeAll(h, stream, randomChunks(static_cast<size_t>(stream.size()), c.largestChunk, 7));
    Hi264DecDestroy(h);

    // Comparing whole lists also catches lost, doubled or reordered pictures.
    EXPECT_EQ(got.md5s, expected);
    for (const QSize &s : got.sizes)
        EXPECT_EQ(s, QSize(c.width, c.height));
}

// 350 x 202 is no multiple of 16: the stream codes 352 x 208 and the decoder must report the
// cropped size. 1080 lines are cropped from 1088 in the same way. The small chunk limits split
// pictures, and with four slices also the parts of one picture.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Hi264DecStreams,
    ::testing::Values(StreamCase{"full_hd", 1920, 1080, 8, 200000, {}},
                      StreamCase{"pal", 720, 576, 25, 30000, {}},
                      StreamCase{"pal_baseline_multislice", 720, 576, 12, 5000,
                                 {"-profile:v", "baseline", "-x264-params", "slices=4"}},
                      StreamCase{"cropped", 350, 202, 6, 700, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Hi264Dec, AttributesAreAHintNotALimitAndBadOnesAreRefused)
{
    Hi264DecAttributes a = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&a);
    EXPECT_NE(h, nullptr);
    Hi264DecDestroy(h);

    EXPECT_EQ(Hi264DecCreate(nullptr), nullptr);
    // The same record was accepted a moment before, so the refusal comes from the picture format
    // alone.
    a.pictureFormat = 1;
    EXPECT_EQ(Hi264DecCreate(&a), nullptr);
    Hi264DecDestroy(nullptr);  // harmless
}

TEST(Hi264Dec, ResultCodes)
{
    QString error;
    // Without B-frames no picture waits for reordering, which makes the exact picture counts below
    // possible.
    const QString path = make(streamDir(), 320, 240, 4, {"-bf", "0"}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QByteArray stream = readAll(path);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(stream.constData());
    const Hi264DecAttributes a = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&a);
    ASSERT_NE(h, nullptr);
    Hi264DecPicture pic{};

    EXPECT_EQ(Hi264DecFrame(nullptr, bytes, 10, 0, &pic, 0), HI264DEC_BAD_ARGUMENT);
    EXPECT_EQ(Hi264DecFrame(h, bytes, 10, 0, nullptr, 0), HI264DEC_BAD_ARGUMENT);
    // A call without input on a fresh instance answers NO_PICTURE, while NEED_MORE is the answer
    // to input that did not complete a picture.
    EXPECT_EQ(Hi264DecFrame(h, nullptr, 0, 0, &pic, 0), HI264DEC_NO_PICTURE);
    // The first bytes: parameter sets and part of a picture, nothing to show yet.
    EXPECT_EQ(Hi264DecFrame(h, bytes, 40, 0, &pic, 0), HI264DEC_NEED_MORE);
    // The whole rest at once holds several pictures: all come out, one per call.
    int pictures = 0;
    int r = Hi264DecFrame(h, bytes + 40, static_cast<uint32_t>(stream.size() - 40), 0, &pic, 0);
    while (r == 0) {
        ++pictures;
        EXPECT_EQ(pic.width, 320u);
        EXPECT_EQ(pic.height, 240u);
        // The strides are lower bounds, as rows may be padded; a client must step by the stride
        // and not by the width.
        EXPECT_GE(pic.lumaStride, 320u);
        EXPECT_GE(pic.chromaStride, 160u);
        r = Hi264DecFrame(h, nullptr, 0, 0, &pic, 0);
    }
    EXPECT_EQ(r, HI264DEC_NO_PICTURE);
    // The parser keeps the last picture until it sees where it ends.
    EXPECT_EQ(pictures, 3);
    // The fourth picture comes out once the end of stream tells the parser that it is complete.
    EXPECT_EQ(Hi264DecFrame(h, nullptr, 0, 0, &pic, HI264DEC_END_OF_STREAM), 0);
    EXPECT_EQ(Hi264DecFrame(h, nullptr, 0, 0, &pic, 0), HI264DEC_NO_PICTURE);
    // After the end of stream the instance takes a new stream.
    const Decoded again = decodeAll(h, stream, {static_cast<int>(stream.size())});
    EXPECT_EQ(again.md5s.size(), 4);
    Hi264DecDestroy(h);
}

TEST(Hi264Dec, EnhancementChangesLumaOnlyAndTheSameWayEachTime)
{
    QString error;
    const QString path = make(streamDir(), 720, 576, 5, {}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const QStringList plain = frameMd5s(path, &error);
    const QByteArray stream = readAll(path);

    // Decodes the whole stream in a new instance, enhances each picture and hashes luma, chroma
    // and the whole separately. The lambda returns nothing, which the ASSERT macros need: a
    // failure leaves just the lambda, and the size check further down notices the short lists.
    auto run = [&](uint32_t strength, QStringList *lumaMd5, QStringList *chromaMd5, QStringList *whole) {
        const Hi264DecAttributes a = clientAttributes();
        Hi264DecHandle h = Hi264DecCreate(&a);
        ASSERT_NE(h, nullptr);
        Hi264DecPicture pic{};
        auto collect = [&](int r) {
            while (r == 0) {
                ASSERT_EQ(Hi264DecImageEnhance(h, &pic, strength), 0);
                // The packed picture starts with 720 * 576 = 414720 luma bytes; the remaining
                // 207360 are the two chroma planes.
                const std::vector<uint8_t> packed = packI420(pic.y, pic.u, pic.v, 720, 576, static_cast<int>(pic.lumaStride),
                                                             static_cast<int>(pic.chromaStride));
                *lumaMd5 << md5Hex(packed.data(), 720 * 576);
                *chromaMd5 << md5Hex(packed.data() + 720 * 576, packed.size() - 720 * 576);
                *whole << md5Hex(packed.data(), packed.size());
                r = Hi264DecFrame(h, nullptr, 0, 0, &pic, 0);
            }
        };
        collect(Hi264DecFrame(h, reinterpret_cast<const uint8_t *>(stream.constData()),
                              static_cast<uint32_t>(stream.size()), 0, &pic, 0));
        // The last pictures are still inside the decoder after the first round and would be
        // missing from the lists without this call.
        collect(Hi264DecFrame(h, nullptr, 0, 0, &pic, HI264DEC_END_OF_STREAM));
        Hi264DecDestroy(h);
    };
    QStringList luma0, chroma0, whole0, luma40, chroma40, whole40, luma40b, chroma40b, whole40b;
    run(0, &luma0, &chroma0, &whole0);
    run(40, &luma40, &chroma40, &whole40);
    // A second run with the same strength in a new instance, to compare with the first for equal
    // output.
    run(40, &luma40b, &chroma40b, &whole40b);

    EXPECT_EQ(whole0, plain);  // strength 0: pictures unchanged
    // Has to be an ASSERT, because the loop below indexes the lists.
    ASSERT_EQ(luma40.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(luma40[i], luma0[i]);
    EXPECT_EQ(chroma40, chroma0);
    EXPECT_EQ(whole40, whole40b);
    // Enhancing copies the picture first: later pictures that refer to it decode as before.
    EXPECT_EQ(chroma40, chroma0);
}

// Every enhanced luma value is the contrast formula of the decoded one, for strengths up to
// and past the cap, on widths with and without a rest after the last 16 pixels; a second
// call applies it once more; the decoded planes are left as they were for later pictures.
TEST(Hi264Dec, EnhancedLumaFollowsTheFormulaExactly)
{
    struct Case
    {
        int width, height;
        uint32_t strength;
        int calls;
    };
    // 720 is 45 * 16, while 350 = 21 * 16 + 14 and 94 = 5 * 16 + 14 leave a rest of 14 pixels in
    // each row. Strengths 255, 256 and 1000 lie just below, at and far above the cap.
    const Case cases[] = {{720, 576, 1, 1}, {720, 576, 40, 1}, {350, 66, 255, 1}, {350, 66, 256, 1},
                          {94, 32, 1000, 1}, {94, 32, 40, 2}, {350, 66, 50, 3}};
    // Stretches the distance from 128. Strength 40 gives gain 296: 228 becomes 128 + 29600 / 256 =
    // 243 and 28 becomes 128 - 115 = 13, as the division truncates towards zero on both sides.
    // From strength 256 on the distance doubles, so 200 would become 272 and is held at 255.
    auto formula = [](int v, uint32_t strength) {
        const int gain = 256 + static_cast<int>(std::min<uint32_t>(strength, 256));
        const int out = 128 + ((v - 128) * gain) / 256;
        return out < 0 ? 0 : (out > 255 ? 255 : out);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " strength " +
                     std::to_string(c.strength) + " calls " + std::to_string(c.calls));
        QString error;
        // The test pattern's gradients and colours give a wide spread of luma values.
        const QString path = make(streamDir(), c.width, c.height, 4, {}, &error);
        ASSERT_FALSE(path.isEmpty()) << error.toStdString();
        const QByteArray stream = readAll(path);
        const Hi264DecAttributes a = clientAttributes();
        Hi264DecHandle plainDecoder = Hi264DecCreate(&a);
        Hi264DecHandle enhancingDecoder = Hi264DecCreate(&a);
        ASSERT_NE(plainDecoder, nullptr);
        ASSERT_NE(enhancingDecoder, nullptr);
        const Decoded plain = decodeAll(plainDecoder, stream, {static_cast<int>(stream.size())});
        Hi264DecPicture pic{};
        // The end-of-stream flag goes along with the data, so the last picture comes out in the
        // same loop as the others.
        int r = Hi264DecFrame(enhancingDecoder, reinterpret_cast<const uint8_t *>(stream.constData()),
                              static_cast<uint32_t>(stream.size()), 0, &pic, HI264DEC_END_OF_STREAM);
        size_t index = 0;
        int differing = 0;
        for (; r == 0; r = Hi264DecFrame(enhancingDecoder, nullptr, 0, 0, &pic, HI264DEC_END_OF_STREAM), ++index) {
            // Stops before an extra picture could index past the plain ones.
            ASSERT_LT(index, plain.pictures.size());
            const std::vector<uint8_t> &before = plain.pictures[index];
            // Remembered to show that enhancing leaves the record pointing at the decoder's own
            // chroma plane, neither copied nor replaced.
            const uint8_t *const decodedU = pic.u;
            for (int k = 0; k < c.calls; ++k)
                ASSERT_EQ(Hi264DecImageEnhance(enhancingDecoder, &pic, c.strength), 0);
            ASSERT_EQ(pic.u, decodedU);
            const std::vector<uint8_t> after = packI420(pic.y, pic.u, pic.v, c.width, c.height,
                                                        static_cast<int>(pic.lumaStride),
                                                        static_cast<int>(pic.chromaStride));
            ASSERT_EQ(after.size(), before.size());
            const size_t lumaBytes = size_t(c.width) * size_t(c.height);
            for (size_t i = 0; i < lumaBytes; ++i) {
                // The formula is repeated step by step, since each call rounds and clamps anew. At
                // strength 40, 228 becomes 243 and then 128 + 115 * 296 / 256 = 260, held at 255.
                int want = before[i];
                for (int k = 0; k < c.calls; ++k)
                    want = formula(want, c.strength);
                ASSERT_EQ(after[i], want) << "picture " << index << " pixel " << i << " was " << int(before[i]);
                differing += after[i] != before[i];
            }
            EXPECT_TRUE(std::equal(after.begin() + std::ptrdiff_t(lumaBytes), after.end(),
                                   before.begin() + std::ptrdiff_t(lumaBytes)))
                << "chroma of picture " << index;
        }
        // Both decoders must deliver the same number of pictures; the loop alone would accept too
        // few.
        EXPECT_EQ(index, plain.pictures.size());
        if (c.strength >= 40) { // strength 1 moves no value: |v - 128| / 256 truncates to 0
            EXPECT_GT(differing, 0);
        }
        Hi264DecDestroy(plainDecoder);
        Hi264DecDestroy(enhancingDecoder);
    }
}

TEST(Hi264Dec, EnhanceRefusesARecordOfAnotherInstance)
{
    const Hi264DecAttributes a = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&a);
    uint8_t plane[16] = {};
    // A 4 x 4 picture whose planes lie on the test's stack: complete in itself, but not handed out
    // by this instance.
    Hi264DecPicture foreign{plane, plane, plane, 4, 4, 4, 2};
    EXPECT_EQ(Hi264DecImageEnhance(h, &foreign, 40), HI264DEC_BAD_ARGUMENT);
    EXPECT_EQ(Hi264DecImageEnhance(nullptr, &foreign, 40), HI264DEC_BAD_ARGUMENT);
    EXPECT_EQ(Hi264DecImageEnhance(h, nullptr, 40), HI264DEC_BAD_ARGUMENT);
    Hi264DecDestroy(h);
}

TEST(Hi264Dec, SizeChangeInsideTheStream)
{
    QString error;
    const QString small = make(streamDir(), 640, 480, 5, {}, &error);
    const QString large = make(streamDir(), 1280, 720, 5, {}, &error);
    ASSERT_FALSE(small.isEmpty() || large.isEmpty()) << error.toStdString();
    const QStringList expected = frameMd5s(small) + frameMd5s(large);
    // The streams are simply joined, so one chunk can hold the end of the small stream and the
    // start of the large one. The second brings its own parameter sets.
    const QByteArray stream = readAll(small) + readAll(large);
    const Hi264DecAttributes a = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&a);
    const Decoded got = decodeAll(h, stream, randomChunks(static_cast<size_t>(stream.size()), 20000, 3));
    Hi264DecDestroy(h);
    EXPECT_EQ(got.md5s, expected);
    // Five pictures of each size: those of the small stream still held back must come out before
    // the size changes.
    ASSERT_EQ(got.sizes.size(), 10);
    EXPECT_EQ(got.sizes.first(), QSize(640, 480));
    EXPECT_EQ(got.sizes.last(), QSize(1280, 720));
}

TEST(Hi264Dec, GarbageAndTruncatedStreamsAreSurvived)
{
    QString error;
    const QString path = make(streamDir(), 320, 240, 6, {}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    QByteArray stream = readAll(path);
    // The fixed seed damages the same bytes on each run.
    std::mt19937 rng(11);
    // Flip bytes all over a valid stream, then append pure noise with start codes in it.
    for (int i = 0; i < 200; ++i)
        stream[static_cast<int>(rng() % static_cast<unsigned>(stream.size()))] = static_cast<char>(rng());
    for (int i = 0; i < 20000; ++i)
        stream.append(static_cast<char>(i % 97 == 0 ? 0 : rng()));
    // Ends the data with a start code and the header byte of a sequence parameter set with nothing
    // after it, so the parser meets a unit without content.
    stream.append(QByteArray("\x00\x00\x01\x67", 4));
    const Hi264DecAttributes a = clientAttributes();
    Hi264DecHandle h = Hi264DecCreate(&a);
    // How many pictures survive is left open. decodeAll itself checks that each chunk gives a
    // picture or NEED_MORE and that the end of stream is reached.
    const Decoded got = decodeAll(h, stream, randomChunks(static_cast<size_t>(stream.size()), 3000, 5));
    for (const QSize &s : got.sizes)
        EXPECT_EQ(s, QSize(320, 240));
    // Still usable for a clean stream afterwards.
    const QByteArray clean = readAll(path);
    const Decoded after = decodeAll(h, clean, {static_cast<int>(clean.size())});
    // The same instance must now match ffmpeg picture for picture, so nothing of the damaged
    // stream may linger after its end was signalled.
    EXPECT_EQ(after.md5s, frameMd5s(path));
    Hi264DecDestroy(h);
}

} // namespace
