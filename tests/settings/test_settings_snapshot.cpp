// The workers' copy of the settings: a copy taken before a change keeps the old values, one
// taken after the change is published has the new ones, and a worker thread sees nothing of a
// change until it is published. Settings of each kind: whole numbers, switches, temperatures,
// folders and a "debug.ini" value.
#include "DebugExeParams.h"
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "SettingsTestSupport.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <thread>

namespace {

using Values = std::shared_ptr<const ProgramSettingsValues>;

// A copy taken on a thread that is not the GUI thread, as a worker takes it.
Values takenByAWorker()
{
    Values v;
    std::thread([&v] { v = ProgramSettings::snapshot(); }).join();
    return v;
}

struct SnapshotCase
{
    const char *name;
    std::function<void()> change;                             // on the GUI thread, unpublished
    std::function<QVariant(const ProgramSettingsValues &)> read; // the setting in a copy
    QVariant before;
    QVariant after;
};

const SnapshotCase kCases[] = {
    {"VideoPacketMinute", [] { VideoPacketMinute = 5; },
     [](const ProgramSettingsValues &v) { return QVariant(v.VideoPacketMinute); }, 30, 5},
    {"EnableSeqOverwrite", [] { EnableSeqOverwrite = true; },
     [](const ProgramSettingsValues &v) { return QVariant(v.EnableSeqOverwrite); }, false, true},
    {"HighTemp", [] { HighTemp = 38.25; }, [](const ProgramSettingsValues &v) { return QVariant(v.HighTemp); }, 35.0,
     38.25},
    {"defaultVideoPath", [] { writeTextSetting(defaultVideoPath, QStringLiteral("/data/videos")); },
     [](const ProgramSettingsValues &v) { return QVariant(v.defaultVideoPath); }, QString(),
     QStringLiteral("/data/videos")},
    {"AlarmCaptureTime", [] { AlarmCaptureTime = 45; },
     [](const ProgramSettingsValues &v) { return QVariant(v.AlarmCaptureTime); }, 30, 45},
};

class SettingsSnapshot : public SettingsTest, public ::testing::WithParamInterface<SnapshotCase>
{
};

} // namespace

TEST_P(SettingsSnapshot, OldCopyKeepsItsValuesNewCopyHasTheChange)
{
    const SnapshotCase &c = GetParam();
    const Values before = ProgramSettings::snapshot();
    const Values beforeOnAWorker = takenByAWorker();
    EXPECT_EQ(c.read(*before), c.before);
    EXPECT_EQ(c.read(*beforeOnAWorker), c.before);

    c.change();
    // Not published yet: a worker still gets the copy from before.
    EXPECT_EQ(c.read(*takenByAWorker()), c.before);

    ProgramSettings::publish();
    const Values after = takenByAWorker();
    EXPECT_EQ(c.read(*after), c.after);
    EXPECT_EQ(c.read(*ProgramSettings::snapshot()), c.after);
    // The copies taken before the change are unchanged.
    EXPECT_EQ(c.read(*before), c.before);
    EXPECT_EQ(c.read(*beforeOnAWorker), c.before);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsSnapshot, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SnapshotCase> &info) { return std::string(info.param.name); });

// The GUI thread's own reads see its change at once, published or not.
TEST_F(SettingsTest, GuiThreadSnapshotSeesItsOwnChange)
{
    SeqPacketSize = 7;
    EXPECT_EQ(ProgramSettings::snapshot()->SeqPacketSize, 7);
    EXPECT_EQ(takenByAWorker()->SeqPacketSize, 7);
}

// Loading "debug.ini" publishes its alarm settings.
TEST_F(SettingsTest, DebugIniLoadPublishes)
{
    writeBytes(DebugExeParams::filePath(), "[Alarm]\nAlarmCaptureTime=12\nEnablePopup=false\n");
    DebugExeParams::load();
    const Values loaded = takenByAWorker();
    EXPECT_EQ(loaded->AlarmCaptureTime, 12);
    EXPECT_FALSE(loaded->EnablePopup);
}

// Loading "gui.json" and putting everything back to the built-in values both publish.
TEST_F(SettingsTest, LoadAndResetPublish)
{
    const Values builtIn = takenByAWorker();
    ASSERT_TRUE(loadGuiSettingsFromBytes(R"({"Storage":{"VideoPacketMinute":12,"EnableSeqStorageQuota":true}})"));
    const Values loaded = takenByAWorker();
    EXPECT_EQ(loaded->VideoPacketMinute, 12);
    EXPECT_TRUE(loaded->EnableSeqStorageQuota);

    // A damaged file leaves the settings as they were, and publishes them too.
    SeqStorageQuota = 9;
    EXPECT_EQ(takenByAWorker()->SeqStorageQuota, 32);
    EXPECT_FALSE(loadGuiSettingsFromBytes("{"));
    EXPECT_EQ(takenByAWorker()->SeqStorageQuota, 9);
    EXPECT_EQ(takenByAWorker()->VideoPacketMinute, 12);

    resetProgramSettings();
    const Values reset = takenByAWorker();
    EXPECT_EQ(reset->VideoPacketMinute, 30);
    EXPECT_FALSE(reset->EnableSeqStorageQuota);
    EXPECT_EQ(builtIn->VideoPacketMinute, 30);
    EXPECT_EQ(loaded->VideoPacketMinute, 12);
}
