// A kind-1 session's temperature-alarm pictures against the camera simulator: each one on
// disk is announced with the camera's MAC, its kind and temperature for the temperature log;
// a plain capture, and an alarm picture refused while another capture is pending, announce nothing.
// A capture asked as soon as the session starts, before the camera's record and the connect
// sequence that sets the raw rate, still gets its raw frame.
#include "AlarmPictureSink.h"
#include "CalibrationBlock.h"
#include "CamSim.h"
#include "DebugExeParams.h"
#include "Kind1Session.h"
#include "PyranoThread.h"
#include "SessionTestSupport.h"
#include "ProgramSettings.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <mutex>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

enum class Ask { AlarmType0, AlarmType1, Plain, AlarmWhilePlainPending, PlainAtStart };

struct PictureCase
{
    const char *name;
    const char *macLast; // the camera's MAC is AA-BB-CC-DD-EE-<macLast>
    Ask ask;
    bool announced;
};

class SessionAlarmPicture : public ::testing::TestWithParam<PictureCase>
{
protected:
    void TearDown() override
    {
        setAlarmPictureSink({});
        AlarmCaptureTime = 30;
        ProgramSettings::publish();
    }
};

} // namespace

TEST_P(SessionAlarmPicture, PictureOnDiskIsAnnouncedWithTheCamerasMac)
{
    const PictureCase c = GetParam();
    AlarmCaptureTime = 20;
    ProgramSettings::publish();
    std::mutex m;
    QVector<AlarmPicture> got;
    setAlarmPictureSink([&](const AlarmPicture &p) {
        std::lock_guard<std::mutex> lock(m);
        got.append(p);
    });

    Kind1Session k;
    const QString calibration = k.dir.filePath("calibration.bin");
    ASSERT_FALSE(SessionTest::writeCalibrationBlock(calibration).isEmpty());
    QString info = QStringLiteral("rawFps=0,rawWidth=640,rawHeight=480,macLast=") + QLatin1String(c.macLast);
    QStringList args{"--device-info", info, "--udp-calibration", calibration, "--udp-realinfo", "3,2,1,5,2",
                     "--udp-realinfo-count", "100000", "--udp-realinfo-rate", "5", "--udp-raw-live",
                     "--udp-raw-live-max", "5"};
    if (c.ask == Ask::PlainAtStart)
        args << "--device-info-delay" << "2"; // the capture is asked before the record comes
    ASSERT_NO_FATAL_FAILURE(k.startCamera(args));
    std::mutex lm;
    QStringList written;
    QObject::connect(&k.session, &PyranoThread::signalAdd2History, &k.session, [&](const QString &p) {
        std::lock_guard<std::mutex> lock(lm);
        written << p;
    }, Qt::DirectConnection);
    std::mutex rm;
    QStringList refused;
    QObject::connect(&k.session, &PyranoThread::logMsg, &k.session, [&](const QString &text) {
        std::lock_guard<std::mutex> lock(rm);
        if (text.startsWith(QLatin1String("Radiometric capture not saved")))
            refused << text;
    }, Qt::DirectConnection);
    const QString first = k.dir.filePath("first.jpg");
    const QString second = k.dir.filePath("second.jpg");
    if (c.ask == Ask::PlainAtStart) {
        // Once the session has cleared what an earlier run asked for, before the record and
        // the connect sequence that sets the raw rate.
        k.session.startSession();
        ASSERT_TRUE(waitFor([&] { return k.session.runningPasses() > 0; }));
        ASSERT_FALSE(k.session.GetHaiSiTcpThead()->hasDeviceInfo());
        k.session.GetRawFrame(first);
        ASSERT_TRUE(waitFor([&] { return k.session.GetHaiSiTcpThead()->isConnected(); }));
    } else {
        ASSERT_NO_FATAL_FAILURE(k.connectSession());
    }
    ASSERT_TRUE(waitFor([&] { return !k.session.GetMtParamData().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return k.session.GetHaiSiTcpThead()->hasDeviceInfo(); }));

    switch (c.ask) {
    case Ask::AlarmType0:
        k.session.requestAlarmPicture(first, 0, 41.5f);
        break;
    case Ask::AlarmType1:
        k.session.requestAlarmPicture(first, 1, 63.25f);
        break;
    case Ask::Plain:
        k.session.GetRawFrame(first);
        break;
    case Ask::AlarmWhilePlainPending:
        k.session.GetRawFrame(first);
        k.session.requestAlarmPicture(second, 0, 41.5f); // refused: the earlier request wins
        break;
    case Ask::PlainAtStart:
        break;
    }
    // Written, or refused (a capture whose raw frame never came expires after 20 s).
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(lm);
        std::lock_guard<std::mutex> lock2(rm);
        return !written.isEmpty() || !refused.isEmpty();
    }, 90000)) << c.name;
    {
        std::lock_guard<std::mutex> lock(rm);
        ASSERT_TRUE(refused.isEmpty()) << c.name << ": " << refused.join(' ').toStdString();
    }
    k.session.stopSession();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_FALSE(QFileInfo::exists(second)) << c.name;
    if (!c.announced) {
        EXPECT_TRUE(got.isEmpty()) << c.name;
        return;
    }
    ASSERT_EQ(got.size(), 1) << c.name;
    EXPECT_EQ(got[0].mac, QStringLiteral("AABBCCDDEE") + QString::fromLatin1(c.macLast).mid(2).toUpper()) << c.name;
    EXPECT_EQ(got[0].type, c.ask == Ask::AlarmType1 ? 1 : 0) << c.name;
    EXPECT_FLOAT_EQ(got[0].max, c.ask == Ask::AlarmType1 ? 63.25f : 41.5f) << c.name;
    EXPECT_EQ(got[0].path, first) << c.name;
    EXPECT_TRUE(QFileInfo(first).isFile()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionAlarmPicture,
    ::testing::Values(PictureCase{"whole-picture alarm", "0xF3", Ask::AlarmType0, true},
                      PictureCase{"object alarm", "0x5c", Ask::AlarmType1, true},
                      PictureCase{"plain capture", "0xF3", Ask::Plain, false},
                      PictureCase{"alarm while a capture is pending", "0xF3", Ask::AlarmWhilePlainPending, false},
                      PictureCase{"plain capture asked at the session's start", "0xF3", Ask::PlainAtStart, false}),
    [](const ::testing::TestParamInfo<PictureCase> &i) {
        switch (i.param.ask) {
        case Ask::AlarmType0: return std::string("WholePicture");
        case Ask::AlarmType1: return std::string("Object");
        case Ask::Plain: return std::string("Plain");
        case Ask::PlainAtStart: return std::string("PlainAtStart");
        default: return std::string("WhilePending");
        }
    });
