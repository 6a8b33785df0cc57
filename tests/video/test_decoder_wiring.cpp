// The window's decoder object wired to the real parts around it: an ffmpeg-made H.264
// stream and raw session frames reach a real tile, the tile's alarms reach the session,
// and the event dialog's slots reach the camera simulator over the command channel.
#include "DecoderFakes.h"
#include "H264TestStreams.h"
#include "OpenglWidgetEx.h"
#include "PaletteTable.h"
#include "RequestTable.h"
#include "RtpDecodeh264.h"
#include "StreamStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace RequestTable;

// Runs whatever is already posted to this thread's event loop, without sleeping. Several passes
// are made because a handler run in one pass may post further events, and those need a later pass.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The decoder is given bare addresses of the tile and the counter. It is declared last and
// therefore destroyed first, while both still exist; keep that order when adding members.
struct WiredDecoder
{
    OpenglWidgetEx tile;
    StreamStats stats;
    RtpDecodeh264 decoder;

    explicit WiredDecoder(int w, int h)
    {
        // The tile is attached before the size is set; the H.264 test relies on the size having
        // been passed on to it by the time the constructor ends.
        decoder.SetOpenglWidget(&tile);
        decoder.SetTrafficCounter(&stats);
        decoder.SetVideoSize(w, h);
    }
};

TEST(DecoderWiring, H264StreamShowsFfmpegsPictureOnTheTile)
{
    const int w = 176, h = 144, frames = 12;
    const QString dir = QString(MORAVEL_BINARY_DIR) + "/h264-streams";
    QDir().mkpath(dir);
    QString error;
    const QString path = H264TestStreams::make(dir, w, h, frames, {}, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    // The count must be exact, because a picture is later looked up in this list by its number.
    const std::vector<QByteArray> reference = H264TestStreams::rawI420Frames(path, w, h, &error);
    ASSERT_EQ(int(reference.size()), frames) << error.toStdString();
    const QByteArray stream = H264TestStreams::readAll(path);

    WiredDecoder wd(w, h);
    EXPECT_EQ(wd.tile.size(), QSize(w, h)); // the output size reached the tile
    wd.decoder.SetDeviceKind(0);
    // Closing a decoder that was never opened must leave it able to open and decode.
    wd.decoder.CloseDecoder();
    wd.decoder.OpenDecoder();
    wd.decoder.ShowVideo();
    settle();
    EXPECT_TRUE(wd.tile.isVisible());

    const uint8_t *p = reinterpret_cast<const uint8_t *>(stream.constData());
    for (int n : H264TestStreams::randomChunks(size_t(stream.size()), 4000, 7)) {
        // The copy holds exactly n bytes and dies at the end of the pass, so the decoder sees
        // neither the bytes that follow in the stream nor, later, a buffer that is still valid. It
        // has to keep what it needs of a picture split between chunks.
        const std::vector<uint8_t> chunk(p, p + n);
        wd.decoder.decodeFrame(chunk.data(), n);
        p += n;
    }
    // Pictures arrive in order; the last shown is ffmpeg's picture of that number.
    const int shown = int(wd.stats.videoFrameCount);
    // Fewer than 12 pictures are accepted, since nothing flushes the decoder after the last chunk.
    // The two bounds also keep the index shown - 1 within 0 to 11.
    ASSERT_GE(shown, 1);
    ASSERT_LE(shown, frames);
    // I420 is a full brightness plane followed by two quarter-size colour planes, hence h * 3 / 2
    // rows: 216 rows of 176 bytes, 38016 in all. The matrix only wraps the reference bytes, so
    // that list must stay alive; the conversion just reads them, which makes the const_cast
    // harmless.
    const cv::Mat yuv(h * 3 / 2, w, CV_8UC1, const_cast<char *>(reference[size_t(shown - 1)].constData()));
    cv::Mat expected;
    cv::cvtColor(yuv, expected, cv::COLOR_YUV2RGB_I420);

    // The widget is grabbed as it paints itself, so this covers drawing as well as decoding. A
    // grab is in device pixels: the size check below holds only at a display scale of 1.
    const QImage img = wd.tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(w, h));
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb got = img.pixel(x, y);
            const uint8_t *e = expected.ptr<uint8_t>(y) + 3 * x;
            worst = std::max({worst, std::abs(qRed(got) - e[0]), std::abs(qGreen(got) - e[1]),
                              std::abs(qBlue(got) - e[2])});
        }
    // The largest difference in any channel of any pixel counts, not an average: a single red
    // value of 103 where 100 is expected fails. The margin of 2 leaves room for rounding in two
    // separate colour conversions.
    EXPECT_LE(worst, 2);

    wd.decoder.HideVideo();
    settle();
    EXPECT_FALSE(wd.tile.isVisible());
}

// Builds a slanted ramp, so that neighbouring pixels differ and a wide span of levels is used. At
// 640x480 the highest value is 6000 + 20 * 639 + 7 * 479 = 22133, which fits 16 bits; a much
// larger picture would wrap around.
std::vector<uint16_t> rawRamp(int w, int h, int number)
{
    std::vector<uint16_t> f(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[size_t(y) * w + x] = uint16_t(6000 + 20 * x + 7 * y);
    // These words replace the first two pixels of the top row, so those two do not follow the
    // ramp.
    f[0] = uint16_t(number); // frame number and type 0 in the first words
    f[1] = 0;
    return f;
}

// The table row holds three bytes per entry with red last, so the bytes are read in reverse for
// qRgb. Entries of equal colour merge in the set, which may therefore be smaller than
// PaletteEntries.
QSet<QRgb> paletteColours(int index)
{
    QSet<QRgb> out;
    const uint8_t *row = PaletteRow(index);
    for (int i = 0; i < PaletteEntries; ++i)
        out.insert(qRgb(row[3 * i + 2], row[3 * i + 1], row[3 * i]));
    return out;
}

// Counts the pixels whose colour is not in the set. Zero shows that the right palette was used,
// not that each pixel has the right entry of it. Alpha is forced to 255 because qRgb stored the
// set's colours that way; otherwise an image with another alpha byte would match nothing.
int outsidePalette(const QImage &img, const QSet<QRgb> &colours)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += !colours.contains(img.pixel(x, y) | 0xFF000000u);
    return n;
}

TEST(DecoderWiring, RawFrameReachesTheTileInPaletteColours)
{
    const int w = 640, h = 480;
    WiredDecoder wd(w, h);
    QSignalSpy resets(&wd.decoder, &RtpDecodeh264::ResetWidthHeightScale);
    wd.decoder.OpenDecoder();
    wd.decoder.SetRawStreamMode(true);
    // No processor before the first raw frame: settings are only remembered.
    EXPECT_EQ(wd.decoder.GetAgcMode(), -1);
    // The getter returns this 5 at once, yet the first frame below still comes out in palette 2.
    // That is why the same call is made again after that frame.
    wd.decoder.SetPalette(5);
    EXPECT_EQ(wd.decoder.GetPalette(), 5);

    const std::vector<uint16_t> f = rawRamp(w, h, 1000);
    // 640 * 480 pixels of two bytes each make 614400 bytes, the size the output buffer is also
    // expected to have.
    ASSERT_EQ(f.size() * 2, size_t(614400));
    QByteArray out;
    ASSERT_TRUE(wd.decoder.renderRawFrame(f.data(), w, h, out, false));
    EXPECT_EQ(out.size(), 614400);
    QImage img;
    ASSERT_TRUE(wd.tile.GetImage(img));
    ASSERT_EQ(img.size(), QSize(w, h));
    EXPECT_EQ(outsidePalette(img, paletteColours(2)), 0); // a new processor starts with palette 2
    settle();
    EXPECT_TRUE(wd.tile.isVisible()); // the raw path raises a hidden tile
    ASSERT_EQ(resets.size(), 1);
    EXPECT_EQ(resets[0], QVariantList({w, h}));
    EXPECT_EQ(wd.decoder.FrameSize(), QSize(w, h));
    EXPECT_EQ(wd.stats.videoFrameCount, 1u);

    // Now the processor exists: the palette and AGC settings reach it.
    wd.decoder.SetPalette(5);
    ASSERT_TRUE(wd.decoder.renderRawFrame(rawRamp(w, h, 1001).data(), w, h, out, true));
    ASSERT_TRUE(wd.tile.GetImage(img));
    EXPECT_EQ(outsidePalette(img, paletteColours(5)), 0);
    // Without this check the previous one would prove little: a picture made only of colours
    // common to both palettes would pass it even if the palette had not changed.
    EXPECT_GT(outsidePalette(img, paletteColours(2)), 0);
    wd.decoder.SetAgcMode(1);
    EXPECT_EQ(wd.decoder.GetAgcMode(), 1);
    wd.decoder.SetAgcMode(3);
    EXPECT_EQ(wd.decoder.GetAgcMode(), 3);
    wd.decoder.SetAgcMode(7); // no such code: unchanged
    EXPECT_EQ(wd.decoder.GetAgcMode(), 3);
    // The second raw frame had the same size as the first, so the size must not be announced
    // again.
    EXPECT_EQ(resets.size(), 1);
}

// The measurement session as a QObject with the slots the tile's alarms go to.
class AlarmSession : public QObject, public FakeSession
{
    Q_OBJECT
public:
    void ConnectTileAlarms(OpenglWidgetEx *tile) override
    {
        // Queued delivery runs the slots from the session's event loop instead of inside the emit.
        // The unique flag makes a repeated connect add nothing; Qt can recognise a repeat for
        // member function pointers but not for lambdas. Combining the two flags yields an integer,
        // hence the cast.
        const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
        connect(tile, &OpenglWidgetEx::sigFindHumanAlarm, this, &AlarmSession::CaptureHumanImage, queued);
        connect(tile, &OpenglWidgetEx::signal_SoundAlarmOpen, this, &AlarmSession::slot_SoundAlarmOpen, queued);
        connect(tile, &OpenglWidgetEx::sigIOAlarm, this, &AlarmSession::slot_humanIOAlarm, queued);
    }
    QStringList got;
public slots:
    void CaptureHumanImage() { got << "capture"; }
    // The bool is formatted as a number, so true is noted as "sound 1".
    void slot_SoundAlarmOpen(bool on) { got << QString("sound %1").arg(on); }
    void slot_humanIOAlarm(bool on) { got << QString("io %1").arg(on); }
};

TEST(DecoderWiring, TileAlarmsReachTheSessionQueuedOnceTheSessionIsKnown)
{
    OpenglWidgetEx tile;
    AlarmSession session;
    {
        // A tile attached before the session: stored, not connected.
        RtpDecodeh264 decoder;
        decoder.SetOpenglWidget(&tile);
        decoder.SetPyranoThread(&session);
        EXPECT_EQ(decoder.GetOpenglWidget(), static_cast<VideoTileSink *>(&tile));
        emit tile.sigFindHumanAlarm();
        // A queued alarm would arrive only here, so checking for an empty list without this call
        // would pass even if the tile had been connected.
        settle();
        EXPECT_TRUE(session.got.isEmpty());
    }
    RtpDecodeh264 decoder;
    QSignalSpy history(&decoder, &RtpDecodeh264::signalAdd2History);
    decoder.SetPyranoThread(&session);
    decoder.SetOpenglWidget(&tile);
    decoder.SetOpenglWidget(&tile); // attaching again does not double the connections
    emit tile.sigFindHumanAlarm();
    emit tile.signal_SoundAlarmOpen(true);
    emit tile.sigIOAlarm(false);
    // This one comes back out of the decoder's own signal of the same name. It must do so once,
    // although the tile was attached twice.
    emit tile.signalAdd2History("/tmp/x.avi");
    EXPECT_TRUE(session.got.isEmpty()); // queued
    settle();
    // Queued calls to one receiver run in the order they were posted, so the list follows the
    // order of the emits. A doubled connection would show up as repeated entries.
    EXPECT_EQ(session.got, QStringList({"capture", "sound 1", "io 0"}));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0][0].toString(), QString("/tmp/x.avi"));
}

// The event dialog: the areas it drew, and its signals, emitted while it runs.
class ScriptedEventDialog : public QObject, public EventDialogView, public EventAreaSource
{
    Q_OBJECT
public:
    QVector<EventAreaDraw> crossBorder;
    // Plays the user's part while the dialog is open; when empty, the dialog simply closes.
    std::function<void(ScriptedEventDialog &)> whileOpen;

    void SetVideoSize(int, int) override {}
    void SetBackgroundImage(const cv::Mat &) override {}
    bool IsDialogVisible() const override { return false; }
    // Stands in for a modal run without any event loop: the script emits its signals first, and
    // only then is the caller told that the dialog has ended. Nothing of this object is touched
    // after finished().
    void open(std::function<void()> finished) override
    {
        if (whileOpen)
            whileOpen(*this);
        finished();
    }
    QObject *SignalSource() override { return this; }
    EventAreaSource *AreaSource() override { return this; }
    // Dialog and decoder live in the same thread, so these default connections are direct: each
    // slot has run by the time its emit returns, and hence before open() reports the end.
    void ConnectDecoder(RtpDecodeh264 *decoder) override
    {
        using D = RtpDecodeh264;
        using S = ScriptedEventDialog;
        connect(this, &S::signal_EnableEvent, decoder, &D::slot_EnableEvent);
        connect(this, &S::signal_SaveMotionDetection, decoder, &D::slot_SaveMotionDetection);
        connect(this, &S::signal_SaveMotionDetection_Poly, decoder, &D::slot_SaveMotionDetection_Poly);
        connect(this, &S::signal_SaveCrossBorder, decoder, &D::slot_SaveCrossBorder);
        connect(this, &S::signal_SaveRegionalInvasion, decoder, &D::slot_SaveRegionalInvasion);
        connect(this, &S::signal_GetSrc, decoder, &D::slot_GetSrc);
        connect(this, &S::signal_SaveToFlash, decoder, &D::slot_SaveEventToFlash);
        connect(this, &S::signal_ShowAllMarkers, decoder, &D::slot_ShowAllMarkers);
        connect(this, &S::signal_EnableGlobalPolyMotionDetection, decoder, &D::slot_EnableGlobalPolyMotionDetection);
        connect(this, &S::signal_SetEventSensitivity, decoder, &D::slot_SetEventSensitivity);
    }

    QVector<EventAreaDraw> GetCrossBorderLines() override { return crossBorder; }
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override { return QVector<EventAreaDraw>(5); }
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override { return QVector<EventAreaDraw>(5); }
    int GetSensitivity() override { return 60; }
    void SetBackgroundImage(const QImage &) override {}

signals:
    void signal_EnableEvent(bool on);
    void signal_SaveMotionDetection();
    void signal_SaveMotionDetection_Poly();
    void signal_SaveCrossBorder();
    void signal_SaveRegionalInvasion();
    void signal_GetSrc();
    void signal_SaveToFlash();
    void signal_ShowAllMarkers(bool on);
    void signal_EnableGlobalPolyMotionDetection(bool on);
    void signal_SetEventSensitivity(int value);
};

// Has no areas and a sensitivity other than the scripted dialog's 60, so a save that read this
// page instead of the open dialog would send a different block.
struct NoAreas : EventAreaSource
{
    QVector<EventAreaDraw> GetCrossBorderLines() override { return {}; }
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override { return {}; }
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override { return {}; }
    int GetSensitivity() override { return 1; }
    void SetBackgroundImage(const QImage &) override {}
};

TEST(DecoderWiring, EventDialogSlotsReachTheCameraSimulator)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    FakeSession session;
    session.channel = &f.channel;
    RtpDecodeh264 decoder;
    decoder.SetPyranoThread(&session);
    // Records the frames the simulator receives during a call. The channel object passed in is
    // ignored, because the commands must find their own way through the decoder and the session's
    // channel.
    const auto framesOf = [&](const std::function<void()> &call) {
        return f.framesOf([&](HaiSiTcpThead &) { call(); });
    };

    // Without a dialog the save sends nothing; the switches go out through the decoder.
    EXPECT_EQ(framesOf([&] { decoder.slot_SaveCrossBorder(); }), QStringList());
    EXPECT_EQ(framesOf([&] { decoder.slot_ShowAllMarkers(true); }), QStringList({frame(0x274d, "01000000")}));
    // The value travels as a 32-bit integer with the low byte first: 60 is 0x3c, sent as 3c000000.
    EXPECT_EQ(framesOf([&] { decoder.slot_SetEventSensitivity(60); }), QStringList({frame(0x2772, "3c000000")}));

    // The modal dialog's signals reach the slots, and its areas are the ones saved.
    NoAreas page;
    decoder.SetEventDialog(&page);
    decoder.SetEventDialogFactory([] {
        // A new dialog is made for each opening and handed over with its ownership, so the script
        // is set up here and not on an object the test keeps.
        auto dialog = std::make_unique<ScriptedEventDialog>();
        dialog->crossBorder = QVector<EventAreaDraw>(5);
        dialog->crossBorder[0].vertices = {QPoint(100, 50), QPoint(300, 50)};
        dialog->crossBorder[0].inUse = true;
        dialog->whileOpen = [](ScriptedEventDialog &d) {
            emit d.signal_EnableEvent(true);
            emit d.signal_SaveCrossBorder();
            emit d.signal_SaveToFlash();
        };
        return dialog;
    });
    // The dialog's values can be traced in the bytes: the sensitivity 60 is 3c, and the points
    // (100, 50) and (300, 50) are 16-bit pairs with the low byte first, 64003200 and 2c013200, 300
    // being 0x012c. The drawn area takes 20 + 16 = 36 bytes and each of the four undrawn ones 3 +
    // 33 = 36, so the block is 12 + 5 * 36 = 192 bytes long.
    const QByteArray block = QByteArray::fromHex("0001013c" "00000000" "05000000"
                                                 "00013c00" "00000000" "02000000" "64003200" "2c013200") +
                             QByteArray(16, 0) +
                             (QByteArray::fromHex("00003c") + QByteArray(33, 0)).repeated(4);
    // The frames must come in the order in which the script emitted its signals: enable, save the
    // lines, save to flash. The last carries no payload.
    EXPECT_EQ(framesOf([&] { decoder.slot_ShowDlg_Event(); }),
              QStringList({frame(0x274a, "01000000"), frame(0x2749, block), frame(0x274b)}));
    EXPECT_EQ(decoder.GetEventDialog(), &page); // the page's dialog is attached again
    // Switching events on from the dialog sends a command but must leave these three flags of the
    // decoder off.
    EXPECT_FALSE(decoder.IsCrossBorderEnabled() || decoder.IsMotionDetectionEnabled() ||
                 decoder.IsRegionalInvasionEnabled());

    // With the dialog detached a save sends nothing, as before one was set. It also clears the
    // decoder's pointer to page, which is declared later than the decoder and so destroyed before
    // it.
    decoder.SetEventDialog(nullptr);
    EXPECT_EQ(framesOf([&] { decoder.slot_SaveRegionalInvasion(); }), QStringList());
    f.stop();
}

} // namespace

#include "test_decoder_wiring.moc"
