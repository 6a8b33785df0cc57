// A radiometric capture of a kind-1 session against the camera simulator: the picture is made
// of a raw frame the camera sent after the request, whether the camera was streaming raw
// frames or had been told to stop; a camera that sends none gives no file and a line in the
// window's log.

#include "CalibrationBlock.h"
#include "CamSim.h"
#include "DebugExeParams.h"
#include "JpgPlusImg.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "SessionTestSupport.h"
#include "TipDialogRef.h"
#include "TipTarget.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>

#include <atomic>
#include <mutex>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

constexpr qint64 kSetRawFrameRate = 0x80000007LL;
constexpr int kRawCode = 1;

struct Requests
{
    int rateOne = 0;  // COMMAND_SET_RAW_FRAME_RATE with 1 frame a second
    int rateZero = 0; // ... with 0
    int total = 0;
};

Requests rawRateRequests(const QString &rec)
{
    Requests r;
    for (const QJsonObject &o : CamSim::records(rec)) {
        if (o.value("link").toString() != "command" || o.value("kind").toString() != "request"
            || qint64(o.value("code").toDouble()) != kSetRawFrameRate)
            continue;
        ++r.total;
        const QString payload = o.value("payload").toString();
        r.rateOne += payload == "01" ? 1 : 0;
        r.rateZero += payload == "00" ? 1 : 0;
    }
    return r;
}

// The digests of the raw frames the camera sent live, in order.
QStringList liveFrameDigests(const QString &rec)
{
    QStringList out;
    for (const QJsonObject &o : CamSim::records(rec))
        if (o.value("link").toString() == "udp" && o.value("kind").toString() == "sent"
            && o.value("code").toInt() == kRawCode && o.value("live").toBool())
            out << o.value("sha256").toString();
    return out;
}

struct CaptureCase
{
    const char *name;
    bool cameraSendsRaw;   // the simulator sends live raw frames at the rate the client sets
    int rateBefore;        // raw rate the client sets before the capture (0: stops them)
    bool expectPicture;    // a radiometric picture is written
};

class SessionCapture : public ::testing::TestWithParam<CaptureCase>
{
protected:
    void TearDown() override
    {
        AlarmCaptureTime = 30;
        ProgramSettings::publish();
    }
};

} // namespace

TEST_P(SessionCapture, PictureOnlyFromARawFrameSentAfterTheRequest)
{
    const CaptureCase c = GetParam();
    // Short, so that a capture the camera never serves ends within the test.
    AlarmCaptureTime = 2;
    ProgramSettings::publish();

    Kind1Session k;
    const QString calibration = k.dir.filePath("calibration.bin");
    ASSERT_FALSE(SessionTest::writeCalibrationBlock(calibration).isEmpty());
    QStringList args{"--device-info", "rawFps=0,rawWidth=640,rawHeight=480", "--udp-calibration", calibration,
                     "--udp-realinfo", "3,2,1,5,2", "--udp-realinfo-count", "100000", "--udp-realinfo-rate", "5"};
    if (c.cameraSendsRaw)
        args << "--udp-raw-live" << "--udp-raw-live-max" << "5";
    ASSERT_NO_FATAL_FAILURE(k.startCamera(args));

    std::mutex m;
    QStringList announced, logged;
    QObject::connect(&k.session, &PyranoThread::signalAdd2History, &k.session, [&](const QString &p) {
        std::lock_guard<std::mutex> lock(m);
        announced << p;
    }, Qt::DirectConnection);
    QObject::connect(&k.session, &PyranoThread::logMsg, &k.session, [&](const QString &t) {
        std::lock_guard<std::mutex> lock(m);
        logged << t;
    }, Qt::DirectConnection);
    // The tips, from whichever thread showed them.
    struct Tips : QObject, TipTarget
    {
        std::mutex *lock = nullptr;
        QStringList texts;
        QObject *TipObject() override { return this; }
        void EmitShowTip(const QString &text) override
        {
            std::lock_guard<std::mutex> l(*lock);
            texts << text;
        }
    } tips;
    tips.lock = &m;
    setTipDialog(&tips);
    struct Unregister
    {
        ~Unregister() { setTipDialog(nullptr); }
    } unregister;
    ASSERT_NO_FATAL_FAILURE(k.connectSession());

    // The client sets the rate the camera's device record states (0) once connected; then,
    // for a running stream, a rate of its own.
    ASSERT_TRUE(waitFor([&] { return rawRateRequests(k.rec).rateZero >= 1; }));
    if (c.rateBefore > 0) {
        k.session.sendRawFps(float(c.rateBefore));
        ASSERT_TRUE(waitFor([&] { return k.session.GetRawFrameCount() >= 2; }));
    }
    ASSERT_TRUE(waitFor([&] { return !k.session.GetMtParamData().isEmpty(); }));
    const Requests before = rawRateRequests(k.rec);
    // The frame stored last before the request: the picture must be of a later one.
    const QByteArray storedBefore = k.session.GetStoredRawFrame();
    const QString digestBefore =
        storedBefore.isEmpty()
            ? QString()
            : QString::fromLatin1(QCryptographicHash::hash(storedBefore, QCryptographicHash::Sha256).toHex());

    const QString path = k.dir.filePath("capture.jpg");
    k.session.GetRawFrame(path);
    const auto finished = [&] {
        std::lock_guard<std::mutex> lock(m);
        return !announced.isEmpty() || !logged.isEmpty();
    };
    ASSERT_TRUE(waitFor(finished, 90000));
    const Requests after = rawRateRequests(k.rec);
    k.session.stopSession();

    // The camera is asked for raw frames exactly when it was not sending them.
    EXPECT_EQ(after.rateOne - before.rateOne, c.rateBefore > 0 ? 0 : 1) << c.name;
    EXPECT_EQ(after.rateZero, before.rateZero) << c.name;

    std::lock_guard<std::mutex> lock(m);
    if (!c.expectPicture) {
        EXPECT_TRUE(announced.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(path)) << c.name;
        ASSERT_EQ(logged.size(), 1) << c.name;
        EXPECT_TRUE(logged.first().contains("Radiometric capture not saved")) << logged.first().toStdString();
        EXPECT_TRUE(logged.first().contains("capture.jpg")) << logged.first().toStdString();
        EXPECT_EQ(tips.texts, logged) << c.name; // the operator is told too
        return;
    }
    EXPECT_TRUE(logged.isEmpty()) << c.name << ": " << logged.join('|').toStdString();
    EXPECT_TRUE(tips.texts.isEmpty()) << c.name << ": " << tips.texts.join('|').toStdString();
    ASSERT_EQ(announced, QStringList{path}) << c.name;
    JpgPlusImg picture;
    ASSERT_TRUE(picture.Load(path, false, nullptr)) << c.name;
    ASSERT_TRUE(picture.IsValid()) << c.name;
    ASSERT_EQ(picture.GetRawLength(), 640 * 480 * 2) << c.name;
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(picture.GetRawData()),
                                            picture.GetRawLength()),
                                 QCryptographicHash::Sha256)
            .toHex());
    // One of the frames the camera sent live after the request, not an older one.
    const QStringList sent = liveFrameDigests(k.rec);
    const int at = sent.indexOf(digest);
    const int last = digestBefore.isEmpty() ? -1 : sent.indexOf(digestBefore);
    ASSERT_GE(at, 0) << c.name << ": the picture's raw frame is none the camera sent";
    EXPECT_GT(at, last) << c.name << ": frame " << at << " of " << sent.size();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionCapture,
    ::testing::Values(CaptureCase{"stopped by the client's rate 0", true, 0, true},
                      CaptureCase{"streaming at 5 a second", true, 5, true},
                      CaptureCase{"camera that sends no raw frames", false, 0, false}),
    [](const ::testing::TestParamInfo<CaptureCase> &i) {
        return std::string(i.param.rateBefore > 0 ? "Streaming" : i.param.cameraSendsRaw ? "Stopped" : "NoRawFrames");
    });
