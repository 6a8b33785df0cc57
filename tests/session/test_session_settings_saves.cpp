// Settings saved from the system configuration dialog again and again on the GUI thread while
// four kind-1 sessions stream from the camera simulator, record sequences that roll over into
// new files, and raise picture alarms with their captures, dialogs and sounds. The workers read
// the published copy of the settings, so ThreadSanitizer has nothing to report.

#include "CalibrationBlock.h"
#include "CamSim.h"
#include "DebugExeParams.h"
#include "FakeAlarmPeers.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "SeqVideoThread.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"
#include "WidgetSystemConfiguration.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <atomic>
#include <memory>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

template <class T>
T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void resetSettings()
{
    resetProgramSettings();
    DebugExeParams::reset();
}

} // namespace

TEST(SessionSettingsSaves, DialogSavesWhileFourSessionsRecordAndRaiseAlarms)
{
    TempAppDir app;
    resetSettings();
    FakeAlarmPeers peers;
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());
    const std::array<QString, 2> pictureFolders = {folders.filePath("pictures-a"), folders.filePath("pictures-b")};
    for (const QString &f : pictureFolders)
        ASSERT_TRUE(QDir().mkpath(f));

    // Every alarm action on, and sequences of one MiB: a new file every second raw frame.
    AutoPopUp = true;
    AutoCapture = true;
    AutoRecord = true;
    SoundAlarm = true;
    SeqPacketSize = 1;
    writeTextSetting(defaultImgPath, pictureFolders[0]);
    ProgramSettings::publish();

    constexpr int Sessions = 4;
    std::array<std::unique_ptr<Kind1Session>, Sessions> cams;
    std::array<std::shared_ptr<std::atomic<int>>, Sessions> seqFiles;
    for (int i = 0; i < Sessions; ++i) {
        cams[i] = std::make_unique<Kind1Session>();
        Kind1Session &k = *cams[i];
        peers.handTo(k.session);
        const QString calibration = k.dir.filePath("calibration.bin");
        ASSERT_FALSE(SessionTest::writeCalibrationBlock(calibration).isEmpty());
        // Every real-time packet raises the picture alarm (its maximum is above -100 degrees).
        ASSERT_NO_FATAL_FAILURE(k.startCamera({"--udp-raw", "50", "--udp-raw-rate", "10", "--udp-calibration",
                                               calibration, "--udp-demo-objects", "3,1,1", "--udp-realinfo-count",
                                               "100", "--udp-realinfo-rate", "20", "--image-alarm", "0,-100"}));
        seqFiles[i] = std::make_shared<std::atomic<int>>(0);
        const QString seqDir = k.dir.path();
        std::shared_ptr<std::atomic<int>> count = seqFiles[i];
        k.session.GetSeqRecorder()->setFileNamer([seqDir, count](const QString &) {
            return seqDir + QStringLiteral("/roll-%1.seq").arg(count->fetch_add(1));
        });
        k.session.StartSeqRecording(k.dir.filePath("first.seq"));
        k.session.startSession();
    }

    WidgetSystemConfiguration dialog;
    auto *packetSize = child<QSpinBox>(&dialog, "_spinBoxSeqPacketSize");
    auto *videoPacket = child<QSpinBox>(&dialog, "_spinBoxVideoPacket");
    auto *quota = child<QCheckBox>(&dialog, "_checkBoxSeqStorageQuota");
    auto *quotaSize = child<QSpinBox>(&dialog, "_spinBoxSeqStorageQuota");
    auto *overwrite = child<QCheckBox>(&dialog, "_checkBoxSeqOverwrite");
    auto *pictures = child<QLineEdit>(&dialog, "_lineEditAlarmPath_Capture");
    auto *captureMode = child<QComboBox>(&dialog, "_cbCaptureMode");
    auto *clearDays = child<QSpinBox>(&dialog, "_spinBoxCaptureClearRegularly");
    ASSERT_FALSE(::testing::Test::HasFailure());

    auto streamsDone = [&] {
        for (const auto &k : cams) {
            bool done = false;
            for (const QJsonObject &r : CamSim::records(k->rec))
                done = done || (r.value("link").toString() == "udp" && r.value("kind").toString() == "done");
            if (!done)
                return false;
        }
        return true;
    };
    int saves = 0;
    QElapsedTimer running;
    running.start();
    while ((!streamsDone() || saves < 50) && running.elapsed() < 120000) {
        dialog.loadSettingsToUi();
        const bool odd = saves % 2 != 0;
        packetSize->setValue(odd ? 2 : 1);
        videoPacket->setValue(1 + saves % 20);
        quota->setChecked(odd);
        quotaSize->setValue(odd ? 1 : 1024);
        overwrite->setChecked(saves % 3 == 0);
        pictures->setText(pictureFolders[size_t(saves % 2)]);
        captureMode->setCurrentIndex(saves % 4 == 3 ? 1 : 0);
        clearDays->setValue(7 + saves % 5);
        dialog.applyUiToSettings();
        ++saves;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(3);
    }
    EXPECT_TRUE(streamsDone());

    for (auto &k : cams) {
        k->session.StopSeqRecording();
        k->session.stopSession();
    }
    QCoreApplication::processEvents(); // the sessions' last queued signals, posted before their threads ended

    EXPECT_GE(saves, 50);
    // Each session rolled over into new sequence files and raised alarms while the saves ran.
    for (int i = 0; i < Sessions; ++i)
        EXPECT_GT(seqFiles[i]->load(), 0) << "session " << i;
    EXPECT_GT(peers.log.warningRuns, 0);
    resetSettings();
}
