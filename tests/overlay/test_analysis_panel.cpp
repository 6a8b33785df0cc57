// The analysis panel fed with records as the live-view controller feeds it: its tables,
// the screening settings it edits and the signals it emits.
#include "BodyTempLevels.h"
#include "DialogSetup.h"
#include "GuiSettingsFile.h"
#include "MtObjectCount.h"
#include "PanelRecords.h"
#include "ProgramSettings.h"
#include "TableItemValueEdit.h"
#include "TempAppDir.h"
#include "WidgetOnlinePreview_ProArea.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Panel = WidgetOnlinePreview_ProArea;

// Gives each test a shown panel built from default settings in English. The tests reach its
// controls by object name through table and child, which return null when no such object exists,
// so renaming a control in the form breaks the tests that use it.
class AnalysisPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are globals that the panel reads while it is built, so they are reset
        // first; otherwise values left by an earlier test would show in the controls.
        resetProgramSettings();
        s_LanguageType = Lan_English;
        panel = std::make_unique<Panel>();
        panel->resize(260, 900);
        panel->show();
    }
    void TearDown() override
    {
        panel.reset();
        resetProgramSettings();
    }

    QTableWidget *table(const char *name) const { return panel->findChild<QTableWidget *>(QLatin1String(name)); }
    template <typename W> W *child(const char *name) const { return panel->findChild<W *>(QLatin1String(name)); }

    // Returns the texts of one column from top to bottom. A cell without an item gives a
    // placeholder text, which makes a gap fail the comparison instead of dereferencing null.
    static QStringList column(QTableWidget *t, int c)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
        return out;
    }

    // Owns the panel. Some tests replace it to have one built under other settings, or reset it to
    // watch what goes with it.
    std::unique_ptr<Panel> panel;
};

// The settings group takes the height of its contents, at most 470 pixels, and cuts none of
// them: what it leaves goes to the tables below (a 1024 x 768 screen left them a few rows).
TEST_F(AnalysisPanel, TheSettingsGroupEndsWithItsContents)
{
    QWidget *group = child<QWidget>("_widgetHumanBody");
    QApplication::processEvents();
    EXPECT_LE(group->height(), 470);
    EXPECT_LT(group->height(), 470) << "the group's contents are shorter than its old fixed height";
    int bottom = 0;
    // Only direct children count, since geometry is relative to the parent and deeper widgets use
    // other coordinates. bottom() is the last row inside a widget, so a child at 0 with height 10
    // gives 9 and fits a group of height 10.
    for (QWidget *w : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            bottom = std::max(bottom, w->geometry().bottom());
    EXPECT_LT(bottom, group->height());
    EXPECT_FALSE(child<QPushButton>("_btnRecordVideo")->visibleRegion().isEmpty());
}

// A spot takes one row and a line three, with the name on the first row only. Five rows of 22
// pixels make the table 110 high, and 31.24 is shown as 31.2.
TEST_F(AnalysisPanel, ItemModeListsSpotsThenLineRowsWithExactCaptions)
{
    panel->updateTemperatureTable({spotInfo(0, 30.0f), spotInfo(1, 31.24f)}, {lineInfo(0, 40.0f, 20.0f, 30.0f)}, {}, 0);
    QTableWidget *t = table("_tableTemperature");
    EXPECT_EQ(column(t, 0), QStringList({"Sp1", "Sp2", "Li1\tMax", "\tMin", "\tAvg"}));
    EXPECT_EQ(column(t, 1), QStringList({"30.0", "31.2", "40.0", "20.0", "30.0"}));
    EXPECT_EQ(t->height(), 5 * 22);
    EXPECT_FALSE(t->isHidden());
    EXPECT_EQ(child<QLabel>("_labelTemperature")->text(), QStringLiteral("Measurements ℃"));
}

// Whole-image mode puts the image maximum first and gives lines and boxes one row each: the box
// with index 2 appears as Bx3 with 45.0, and its minimum 1.0 and average 2.0 are left out.
TEST_F(AnalysisPanel, WholeImageModeStartsWithTheImageMaximumAndShowsOnlyMaxima)
{
    panel->updateTemperatureTableGlobal(imageInfo(55.5f), {spotInfo(0, 30.0f), spotInfo(1, 31.0f)},
                                        {lineInfo(0, 40.0f, 20.0f, 30.0f)}, {boxInfo(2, 45.0f, 1.0f, 2.0f)}, 0);
    QTableWidget *t = table("_tableTemperature");
    EXPECT_EQ(column(t, 0), QStringList({"Global\tMax", "Sp1", "Sp2", "Li1\tMax", "Bx3\tMax"}));
    EXPECT_EQ(column(t, 1), QStringList({"55.5", "30.0", "31.0", "40.0", "45.0"}));
}

// Index 16, the seventeenth spot, is captioned as the blackbody in whole-image mode, in the chosen
// language; item mode keeps Sp17 in both languages.
TEST_F(AnalysisPanel, ReferenceSpotCaptionByModeAndLanguage)
{
    struct Case
    {
        int language;
        bool wholeImage;
        QStringList captions;
    };
    const Case cases[] = {
        {Lan_English, true, {"Global\tMax", "Blackbody"}},
        {Lan_Russian, true, {"Максимум", "АЧТ"}},
        {Lan_English, false, {"Sp17"}},
        {Lan_Russian, false, {"Sp17"}},
    };
    for (const Case &c : cases) {
        s_LanguageType = c.language;
        Panel p;
        if (c.wholeImage)
            p.updateTemperatureTableGlobal(imageInfo(50.0f), {spotInfo(16, 35.0f)}, {}, {}, 0);
        else
            p.updateTemperatureTable({spotInfo(16, 35.0f)}, {}, {}, 0);
        EXPECT_EQ(column(p.findChild<QTableWidget *>("_tableTemperature"), 0), c.captions)
            << c.language << " " << c.wholeImage;
    }
}

// Checks the conversion for display: 36.5 degrees Celsius times 9/5 plus 32 is 97.7, and the alarm
// limits 30 and 40 become 86.0 and 104.0.
TEST_F(AnalysisPanel, FahrenheitValuesAndCaptionsCarryTheDisplayUnit)
{
    TempUnit = 1;
    // The camera's own unit (Celsius here) does not change what the captions say.
    panel->updateTemperatureTable({spotInfo(0, 36.5f, alarmBlock(2, 30.0f, 40.0f, 1))}, {}, {}, 0);
    EXPECT_EQ(column(table("_tableTemperature"), 1), QStringList({"97.7"}));
    EXPECT_EQ(child<QLabel>("_labelTemperature")->text(), QStringLiteral("Measurements ℉"));
    EXPECT_EQ(child<QLabel>("_labelAlarm")->text(), QStringLiteral("Alarm  ℉"));
    EXPECT_EQ(table("_tableAlarm")->item(1, 1)->text(), QStringLiteral("86.0<X<104.0"));
}

TEST_F(AnalysisPanel, EmptyListsHideTheTemperatureAndAlarmPairsInItemModeOnly)
{
    // The spot carries alarm code 0 so that the alarm pair has rows and starts out shown; with the
    // default code 4 it would be hidden already.
    panel->updateTemperatureTable({spotInfo(0, 30.0f, alarmBlock(0, 0, 50))}, {}, {}, 0);
    EXPECT_FALSE(table("_tableTemperature")->isHidden());
    EXPECT_FALSE(table("_tableAlarm")->isHidden());
    panel->updateTemperatureTable({}, {}, {}, 0);
    EXPECT_TRUE(table("_tableTemperature")->isHidden());
    EXPECT_TRUE(child<QLabel>("_labelTemperature")->isHidden());
    EXPECT_TRUE(table("_tableAlarm")->isHidden());
    EXPECT_TRUE(child<QLabel>("_labelAlarm")->isHidden());
    // The image maximum is a row by itself, so the temperature pair returns even with empty lists.
    panel->updateTemperatureTableGlobal(imageInfo(40.0f), {}, {}, {}, 0);
    EXPECT_EQ(column(table("_tableTemperature"), 0), QStringList({"Global\tMax"}));
    EXPECT_FALSE(table("_tableTemperature")->isHidden());
}

// Each of these alarms gives three rows: type, range and state. The range depends on the code: 0
// uses the high limit, 1 the low one, 2 and 3 both. The unknown code 7 keeps its rows with empty
// type and range. Flag 1 reads Yes, while 0x30 reads No, so a nonzero flag alone is not an alarm.
TEST_F(AnalysisPanel, AlarmRowsPerCodeAndState)
{
    struct Case
    {
        const char *name;
        MtAlarmInfo alarm;
        QStringList captions;
        QStringList values;
    };
    const Case cases[] = {
        {"inside, on", alarmBlock(2, 30.0f, 40.0f, 1), {"Li1\ttype", "\tRange", "\tAlarm"},
         {"Alarm Inside Range", "30.0<X<40.0", "Yes"}},
        {"inside, off", alarmBlock(2, 30.0f, 40.0f, 0x30), {"Li1\ttype", "\tRange", "\tAlarm"},
         {"Alarm Inside Range", "30.0<X<40.0", "No"}},
        {"above", alarmBlock(0, 0.0f, 45.5f, 0), {"Li1\ttype", "\tRange", "\tAlarm"}, {"High Temp. Alarm", "X>45.5", "No"}},
        {"below", alarmBlock(1, -5.0f, 0.0f, 1), {"Li1\ttype", "\tRange", "\tAlarm"}, {"Alarm Below", "X<-5.0", "Yes"}},
        {"outside", alarmBlock(3, 10.0f, 20.0f, 0), {"Li1\ttype", "\tRange", "\tAlarm"},
         {"Alarm Outside Range", "X<10.0, X>20.0", "No"}},
        {"unknown code", alarmBlock(7, 1.0f, 2.0f, 0), {"Li1\ttype", "\tRange", "\tAlarm"}, {"", "", "No"}},
    };
    for (const Case &c : cases) {
        panel->updateTemperatureTable({}, {lineInfo(0, 1, 1, 1, c.alarm)}, {}, 0);
        EXPECT_EQ(column(table("_tableAlarm"), 0), c.captions) << c.name;
        EXPECT_EQ(column(table("_tableAlarm"), 1), c.values) << c.name;
        EXPECT_FALSE(table("_tableAlarm")->isHidden()) << c.name;
    }
    // Code 4 adds nothing; no rows at all hide the pair.
    panel->updateTemperatureTable({spotInfo(0, 1.0f)}, {lineInfo(0, 1, 1, 1)}, {}, 0);
    EXPECT_TRUE(table("_tableAlarm")->isHidden());
    EXPECT_TRUE(child<QLabel>("_labelAlarm")->isHidden());
}

// The whole-image alarm has two rows and no state row, and its limit 35.0 is written as >35, while
// the spot's 38 reads X>38.0.
TEST_F(AnalysisPanel, WholeImageAlarmRowsComeFirstOnlyForCodeZero)
{
    panel->updateTemperatureTableGlobal(imageInfo(50.0f, 0, 35.0f), {spotInfo(0, 30.0f, alarmBlock(0, 0, 38))}, {}, {},
                                        0);
    EXPECT_EQ(column(table("_tableAlarm"), 0),
              QStringList({"Global\t type", "\t Range", "Sp1\ttype", "\tRange", "\tAlarm"}));
    EXPECT_EQ(column(table("_tableAlarm"), 1),
              QStringList({"High Temp. Alarm", ">35", "High Temp. Alarm", "X>38.0", "No"}));

    for (uint32_t code : {1u, 2u, 3u, 4u}) {
        panel->updateTemperatureTableGlobal(imageInfo(50.0f, code, 35.0f), {}, {}, {}, 0);
        EXPECT_TRUE(table("_tableAlarm")->isHidden()) << code;
    }
    // The item-mode refresh never shows the whole-image rows.
    panel->updateTemperatureTable({spotInfo(0, 30.0f)}, {}, {}, 0);
    EXPECT_TRUE(table("_tableAlarm")->isHidden());
}

// The rows come in a fixed order: recording, sequence, event, tour. One event at most is listed:
// motion detection wins over regional invasion, which wins over the cross-border alarm. With
// everything on there are therefore four rows and not six, 88 pixels high.
TEST_F(AnalysisPanel, TaskRowsFollowTheWindowStatus)
{
    struct Case
    {
        const char *name;
        WindowStatus status;
        QStringList captions;
    };
    // A cruise of -1 means no tour; 0 is a real path, shown as Tour 1.
    auto st = [](bool rec, bool e1, bool e2, bool e3, int cruise, bool seq) {
        WindowStatus s;
        s.recording = rec;
        s.motionDetection = e1;
        s.regionalInvasion = e2;
        s.crossBorder = e3;
        s.cruisePath = cruise;
        s.seqRecording = seq;
        return s;
    };
    const Case cases[] = {
        {"cruise 0 alone", st(false, false, false, false, 0, false), {"Tour 1"}},
        {"cruise 2", st(false, false, false, false, 2, false), {"Tour 3"}},
        {"recording", st(true, false, false, false, -1, false), {"Recording"}},
        {"everything", st(true, true, true, true, 1, true),
         {"Recording", "Sequenxe", "Motion Detection", "Tour 2"}},
        {"events 2 and 3", st(false, false, true, true, -1, false), {"Regional Invasion"}},
        {"event 3", st(false, false, false, true, -1, true), {"Sequenxe", "Cross-border Alarm"}},
    };
    for (const Case &c : cases) {
        panel->updateTaskTable(c.status);
        QTableWidget *t = table("_tableTask");
        EXPECT_FALSE(t->isHidden()) << c.name;
        EXPECT_EQ(column(t, 0), c.captions) << c.name;
        for (const QString &v : column(t, 1))
            EXPECT_EQ(v, QStringLiteral("Turn on")) << c.name;
        EXPECT_EQ(t->height(), c.captions.size() * 22) << c.name;
    }
    panel->updateTaskTable(WindowStatus{});
    EXPECT_TRUE(table("_tableTask")->isHidden());
    EXPECT_TRUE(child<QLabel>("_labelTask")->isHidden());
}

// The same record is shown in two unit settings. A distance of 100 tenths is 10.0 m or 32.8 ft,
// and 20.0 degrees becomes 68.0. Modified Temp. is a difference, so it is only scaled by 1.8,
// without the offset of 32: 1.0 becomes 1.8 and not 33.8.
TEST_F(AnalysisPanel, ParameterTableShowsConvertedValuesWithTheirUnits)
{
    MtObjectCount counts;
    counts.points = 4;
    counts.lines = 10;
    counts.rects = 2;
    MT_IMG_INFO info = imageInfo(50.0f);
    info.reserved1[3] = 1; // byte 194: face detection
    struct Case
    {
        int tempUnit;
        int distanceUnit;
        QStringList captions;
        QStringList values;
    };
    const Case cases[] = {
        {0, 0,
         {"Face detect", "Data Serial Number", "Resolution", "Max Markers", "Emissivity", "Refl. Temp.℃",
          "Distance(m)", "Relative Humidity", "Modified Temp.℃", "Transmittance"},
         {"Supported", "4242", "384x288", "4,10,2", "0.950", "20.0", "10.0", "0.55", "1.0", "0.87"}},
        {1, 1,
         {"Face detect", "Data Serial Number", "Resolution", "Max Markers", "Emissivity", "Refl. Temp.℉",
          "Distance(ft)", "Relative Humidity", "Modified Temp.℉", "Transmittance"},
         {"Supported", "4242", "384x288", "4,10,2", "0.950", "68.0", "32.8", "0.55", "1.8", "0.87"}},
    };
    QTableWidget *t = table("_tableParameter");
    EXPECT_EQ(column(t, 1), QStringList({"Not supported", "0", "0x0", "0,0,0", "0.0", "0.0", "0.0", "0.0", "0.0", "Off"}));
    // Both cases go through the same table, so the second proves that the old unit suffix is
    // replaced and not followed by another.
    for (const Case &c : cases) {
        TempUnit = c.tempUnit;
        DistanceUnit = c.distanceUnit;
        panel->updateParameterTable(info, counts, 0);
        EXPECT_EQ(column(t, 0), c.captions) << c.tempUnit;
        EXPECT_EQ(column(t, 1), c.values) << c.tempUnit;
        EXPECT_FALSE(t->isHidden());
    }
    panel->hideParameterTable();
    EXPECT_TRUE(t->isHidden());
    EXPECT_TRUE(child<QLabel>("_labelParameter")->isHidden());
}

// A refresh may touch the distance caption only when its unit differs from the one shown. The
// count goes to 1 with the first refresh, stays there for the second, and three refreshes after
// the switch to feet add just one more.
TEST_F(AnalysisPanel, DistanceCaptionChangesOnceWhenTheUnitChanges)
{
    QTableWidget *t = table("_tableParameter");
    int distanceCaptionChanges = 0;
    QObject::connect(t, &QTableWidget::itemChanged, [&](QTableWidgetItem *item) {
        if (item->row() == 6 && item->column() == 0)
            ++distanceCaptionChanges;
    });
    const MT_IMG_INFO info = imageInfo(40.0f);
    panel->updateParameterTable(info, MtObjectCount{}, 0);
    EXPECT_EQ(distanceCaptionChanges, 1); // the first refresh adds "(m)"
    panel->updateParameterTable(info, MtObjectCount{}, 0);
    EXPECT_EQ(distanceCaptionChanges, 1);
    DistanceUnit = 1;
    for (int i = 0; i < 3; ++i)
        panel->updateParameterTable(info, MtObjectCount{}, 0);
    EXPECT_EQ(distanceCaptionChanges, 2);
    EXPECT_EQ(t->item(6, 0)->text(), QStringLiteral("Distance(ft)"));
}

// jq -e over a file: true when the filter holds.
bool jqHolds(const QString &file, const QString &filter)
{
    QProcess jq;
    // With -e jq exits with 0 only if its last output is neither false nor null. The filter is
    // passed as one argument without a shell, so it needs no quoting.
    jq.start(QStringLiteral("jq"), {QStringLiteral("-e"), filter, file});
    // A jq that cannot be started or runs past 30 seconds counts as a filter that does not hold.
    return jq.waitForFinished(30000) && jq.exitStatus() == QProcess::NormalExit && jq.exitCode() == 0;
}

// Follows one threshold the whole way: the global loads into the control, an edit emits the signal
// and changes the global, and saving writes it to gui.json, where it is read back.
TEST_F(AnalysisPanel, ThirdThresholdEmitsTheBodyAlarmOnceAndIsSaved)
{
    TempAppDir dir;
    HighTemp = 35.0;
    Panel p; // loads 35.0
    // Attached after construction, so signals sent while the panel loads its values are not
    // counted.
    QSignalSpy spy(&p, &Panel::sigSetBodyHighTemp);
    auto *spin = p.findChild<QDoubleSpinBox *>("_doubleSpinBoxThreeAlarm");
    ASSERT_NE(spin, nullptr);
    EXPECT_DOUBLE_EQ(spin->value(), 35.0);
    spin->setValue(36.5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 36.5);
    saveGuiSettings();
    EXPECT_TRUE(jqHolds(dir.file("gui.json"), ".BodyTemper.HighTemp == 36.5"));
}

// Building the panel is enough to correct the globals: 150.0 comes down to 100.0 and 500 to 99.
// Code that reads them afterwards sees the limited values.
TEST_F(AnalysisPanel, StoredValueOutOfRangeIsClampedAndWrittenBack)
{
    FirstTemp = 150.0;
    ScreenshotInterval = 500;
    Panel p;
    EXPECT_DOUBLE_EQ(FirstTemp, 100.0);
    EXPECT_EQ(ScreenshotInterval, 99);
}

// Each threshold belongs to the level it opens: from 42.0 the level is 0, from 37.5 it is 1, from
// 37.0 it is 2, and 36.9 falls to 3.
TEST_F(AnalysisPanel, LevelsFollowTheThresholdsTheControlsWrite)
{
    child<QDoubleSpinBox>("_doubleSpinBoxFirstAlarm")->setValue(37.5);
    child<QDoubleSpinBox>("_doubleSpinBoxSecondAlarm")->setValue(37.0);
    child<QDoubleSpinBox>("_doubleAbnormallyHighTemperature")->setValue(42.0);
    const struct
    {
        double t;
        int level;
    } cases[] = {{37.2, 2}, {37.5, 1}, {36.9, 3}, {42.0, 0}, {41.9, 1}, {37.0, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(bodyTempLevel(c.t), c.level) << c.t;

    // "Level 2" for the sound: levels 1 and 2 sound, level 3 is silent.
    child<QComboBox>("_cbVoiceAlarmType")->setCurrentIndex(1);
    EXPECT_EQ(CbVoiceAlarmType, 1);
    EXPECT_TRUE(bodyTempActionRuns(1, CbVoiceAlarmType));
    EXPECT_TRUE(bodyTempActionRuns(2, CbVoiceAlarmType));
    EXPECT_FALSE(bodyTempActionRuns(3, CbVoiceAlarmType));
    // Level 0, the abnormally high one, runs no action even with the choice at 2.
    EXPECT_FALSE(bodyTempActionRuns(0, 2));
}

// The chooser stands in for the colour dialog. An invalid QColor means cancelled and must leave
// button and setting alone; a valid one changes both.
TEST_F(AnalysisPanel, ColourChoiceChangesButtonAndSettingUnlessCancelled)
{
    auto *button = child<QPushButton>("_btnColorFirstAlarm");
    const QString before = button->styleSheet();
    const int32_t stored = ColorFirstAlarm;
    EXPECT_EQ(before, QStringLiteral("background-color:rgb(255,0,0);"));
    QColor offered;
    panel->setColourChooser([&offered](const QColor &initial, QWidget *) {
        offered = initial;
        return QColor();
    });
    button->click();
    EXPECT_EQ(offered, QColor(255, 0, 0));
    EXPECT_EQ(button->styleSheet(), before);
    EXPECT_EQ(ColorFirstAlarm, stored);

    panel->setColourChooser([](const QColor &, QWidget *) { return QColor(10, 20, 30); });
    button->click();
    EXPECT_EQ(button->styleSheet(), QStringLiteral("background-color:rgb(10,20,30);"));
    // The setting packs red in the lowest byte, then green, then blue: 10 + 5120 + 1966080 =
    // 1971210.
    EXPECT_EQ(ColorFirstAlarm, 10 + 256 * 20 + 65536 * 30);
}

// Finds a dialog the test has no pointer to, by its type among the top-level widgets. It returns
// the first match, so a dialog left over from an earlier step would be mistaken for the new one.
template <typename D> D *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<D *>(w))
            return d;
    return nullptr;
}

TEST_F(AnalysisPanel, DialogsOpenWithoutWaitingAndGoWithThePanel)
{
    // The panel's own dialogs, no seams: each is open when the click returns. Answered, it
    // changes what it should; left open while the panel goes, it goes along and nothing
    // changes.
    struct Case
    {
        const char *button;
        std::function<QDialog *(Panel &)> dialog;
        std::function<void(QDialog &)> answer;
        std::function<bool(Panel &)> answered;
    };
    // The process id keeps test runs that share the temporary directory from using the same file.
    const QString csv = QDir::temp().filePath(QStringLiteral("moravel-analysis-%1.xlsx").arg(QCoreApplication::applicationPid()));
    const Case cases[] = {
        {"_btnColorFirstAlarm", [](Panel &) -> QDialog * { return topLevel<QColorDialog>(); },
         [](QDialog &d) {
             static_cast<QColorDialog &>(d).setCurrentColor(QColor(10, 20, 30));
             d.accept();
         },
         [](Panel &) { return ColorFirstAlarm == 10 + 256 * 20 + 65536 * 30; }},
        {"_btnSelectExportPath", [](Panel &) -> QDialog * { return topLevel<QFileDialog>(); },
         [&csv](QDialog &d) {
             static_cast<QFileDialog &>(d).selectFile(csv);
             d.accept();
         },
         [&csv](Panel &p) {
             return p.findChild<QLineEdit *>(QStringLiteral("_lineEditCsvPath"))->text() == csv;
         }},
        {"_btnSetup", [](Panel &) -> QDialog * { return topLevel<DialogSetup>(); },
         [](QDialog &d) { d.reject(); }, [](Panel &) { return topLevel<DialogSetup>() == nullptr; }},
    };
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from default settings with a panel of its own, so the colour chosen in
        // one cannot carry over to the next.
        resetProgramSettings();
        const int32_t colour = ColorFirstAlarm;
        panel = std::make_unique<Panel>();
        panel->show();
        child<QPushButton>(c.button)->click();
        // QPointer turns null when the dialog is destroyed, which is how the checks below see that
        // it is gone.
        QPointer<QDialog> open = c.dialog(*panel);
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open->isVisible());
        EXPECT_TRUE(open->isWindow()); // not drawn into the panel
        c.answer(*open);
        // A deleteLater takes effect only when its event is delivered. No event loop runs here, so
        // that kind of event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull()); // let go once answered
        EXPECT_TRUE(c.answered(*panel));

        // The second half leaves the dialog open. The defaults are restored first, because the
        // answer above may have changed the colour or the path.
        resetProgramSettings();
        panel = std::make_unique<Panel>();
        panel->show();
        const QString path = Panel::exportPath();
        child<QPushButton>(c.button)->click();
        open = c.dialog(*panel);
        ASSERT_FALSE(open.isNull());
        // No events are delivered after this, so the dialog must be destroyed within the panel's
        // own destruction and not by a later deleteLater.
        panel.reset();
        EXPECT_TRUE(open.isNull());
        EXPECT_EQ(ColorFirstAlarm, colour);
        EXPECT_EQ(Panel::exportPath(), path);
    }
    QFile::remove(csv);
}

// With the flag byte set, the camera's reference wins: the field shows 35.5, the midpoint of the
// two sensor temperatures 35.0 and 36.0, and is locked against editing.
TEST_F(AnalysisPanel, ReferenceSourceFromTheCameraEmitsOncePerChange)
{
    QSignalSpy spy(panel.get(), &Panel::sig_EnableReferenceSource);
    MT_IMG_INFO info = imageInfo(40.0f);
    info.reserved1[2] = 1; // byte 193
    info.SensorTemper[3] = 35.0f;
    info.SensorTemper[4] = 36.0f;
    panel->updateParameterTable(info, MtObjectCount{}, 0);
    auto *spin = child<QDoubleSpinBox>("_doubleSpinBoxReferenceSource");
    EXPECT_DOUBLE_EQ(spin->value(), 35.5);
    EXPECT_FALSE(spin->isEnabled());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), true);
    EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 35.5);

    // These three calls repeat the value already shown and must stay silent, or every refresh
    // would send it again.
    panel->setReferenceSourceTemp(35.5f);
    panel->updateParameterTable(info, MtObjectCount{}, 0);
    panel->setReferenceSourceTemp(35.5f);
    EXPECT_EQ(spy.count(), 1);

    info.reserved1[2] = 0;
    panel->updateParameterTable(info, MtObjectCount{}, 0);
    EXPECT_TRUE(spin->isEnabled());
    EXPECT_EQ(spy.count(), 1);
}

// Three steps of 0.5 take 38.0 to 39.5. The steps in between send nothing, and the end of editing
// sends only the final value, once.
TEST_F(AnalysisPanel, ReferenceFieldSendsOnceWhenEditingEndsNotPerStep)
{
    QSignalSpy spy(panel.get(), &Panel::sig_EnableReferenceSource);
    auto *spin = child<QDoubleSpinBox>("_doubleSpinBoxReferenceSource");
    panel->setReferenceSourceTemp(38.0f); // sets without a signal
    EXPECT_DOUBLE_EQ(spin->value(), 38.0);
    spin->stepUp();
    spin->stepUp();
    spin->stepUp();
    EXPECT_EQ(spy.count(), 0);
    emit spin->editingFinished();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(1).toDouble(), 39.5);
    emit spin->editingFinished(); // focus left again without a change
    EXPECT_EQ(spy.count(), 1);

    child<QPushButton>("_btnDisableReferenceSource")->click();
    child<QPushButton>("_btnEnableReferenceSource")->click();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(1).at(0).toBool(), false);
    EXPECT_EQ(spy.at(2).at(0).toBool(), true);
}

// Start and stop share one signal, so the two record buttons give a count of 2 on the same spy.
TEST_F(AnalysisPanel, ButtonsEmitTheirSignals)
{
    QSignalSpy record(panel.get(), &Panel::sigRecordVideo);
    QSignalSpy correct(panel.get(), &Panel::sigCorrectPos);
    QSignalSpy capture(panel.get(), &Panel::sigCaptureAllImage);
    QSignalSpy roi(panel.get(), &Panel::sigChannelTemperatureMeasurement);
    QSignalSpy exportCsv(panel.get(), &Panel::signal_ExportCSV);
    child<QPushButton>("_btnRecordVideo")->click();
    child<QPushButton>("_btnStopRecordVideo")->click();
    child<QPushButton>("_btnCorrectPos")->click();
    child<QPushButton>("_btnCaptureAllImage")->click();
    child<QPushButton>("_btnChannelTemperatureMeasurement")->click();
    child<QPushButton>("_btnExportCSV")->click();
    EXPECT_EQ(record.count(), 2);
    EXPECT_EQ(correct.count(), 1);
    EXPECT_EQ(capture.count(), 1);
    EXPECT_EQ(roi.count(), 1);
    ASSERT_EQ(exportCsv.count(), 1);
    EXPECT_EQ(exportCsv.at(0).at(0).toInt(), -1);

    int setupRuns = 0;
    // The runner takes the place of the setup dialog, so the click leaves no window open.
    panel->setSetupRunner([&setupRuns] { ++setupRuns; });
    child<QPushButton>("_btnSetup")->click();
    EXPECT_EQ(setupRuns, 1);
}

TEST_F(AnalysisPanel, FoldingRecordingPairAndEnabledGroup)
{
    auto *fold = child<QPushButton>("_btnHideBodyTempConfig");
    auto *group = child<QWidget>("_widgetHumanBody");
    EXPECT_EQ(fold->text(), QStringLiteral("▲"));
    fold->click();
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(fold->text(), QStringLiteral("▼"));
    fold->click();
    EXPECT_TRUE(group->isVisible());
    EXPECT_EQ(fold->text(), QStringLiteral("▲"));
    // Folding follows the group's own state, also while the page is not on screen.
    panel->hide();
    // With the panel hidden, isVisible is false for its children whatever their own state, so
    // isHidden, the group's own flag, is checked here.
    fold->click();
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ(fold->text(), QStringLiteral("▼"));
    fold->click();
    panel->show();
    EXPECT_TRUE(group->isVisible());

    // Before the first refresh nothing records: no red "Stop recording" flashes up.
    EXPECT_FALSE(child<QPushButton>("_btnRecordVideo")->isHidden());
    EXPECT_TRUE(child<QPushButton>("_btnStopRecordVideo")->isHidden());
    panel->setRecordingState(true);
    EXPECT_TRUE(child<QPushButton>("_btnRecordVideo")->isHidden());
    EXPECT_FALSE(child<QPushButton>("_btnStopRecordVideo")->isHidden());
    panel->setRecordingState(false);
    EXPECT_FALSE(child<QPushButton>("_btnRecordVideo")->isHidden());
    EXPECT_TRUE(child<QPushButton>("_btnStopRecordVideo")->isHidden());

    panel->setHumanBodyEnabled(false);
    EXPECT_FALSE(group->isEnabled());
    panel->setHumanBodyEnabled(true);
    EXPECT_TRUE(group->isEnabled());
}

// The text is the default interval 10 with a prefix and suffix per language: English and Russian
// share one form, Chinese has its own, and Korean shows the bare number. The affix is picked
// during construction, so each case builds a panel.
TEST_F(AnalysisPanel, IntervalAffixFollowsTheLanguage)
{
    const struct
    {
        int language;
        const char *text;
    } cases[] = {{Lan_English, "/10 S"}, {Lan_Russian, "/10 S"}, {Lan_Chinese, "隔 10 秒"}, {Lan_Korean, "10"}};
    for (const auto &c : cases) {
        s_LanguageType = c.language;
        Panel p;
        EXPECT_EQ(p.findChild<QSpinBox *>("_spinBoxScreenshotInterval")->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(AnalysisPanel, NoteRowsKeepTheirButtonsOnTheRightRow)
{
    QTableWidget *notes = table("_tableNotes");
    ASSERT_EQ(notes->rowCount(), 1);
    EXPECT_TRUE(notes->isHidden());
    auto cell = [notes](int row, int col) { return qobject_cast<TableItemValueEdit *>(notes->cellWidget(row, col)); };
    // Asks isHidden and not isVisible, because the table itself starts hidden and isVisible would
    // then be false for all buttons.
    auto buttonsShown = [](TableItemValueEdit *c) { return !c->findChild<QPushButton *>("_btnAdd")->isHidden(); };
    EXPECT_TRUE(cell(0, 0)->buttonsLocked());
    EXPECT_FALSE(cell(0, 1)->buttonsLocked());
    EXPECT_EQ(cell(0, 0)->lineEdit()->placeholderText(), QStringLiteral("Label"));
    EXPECT_EQ(cell(0, 1)->lineEdit()->placeholderText(), QStringLiteral("Value"));

    // The only row cannot go.
    cell(0, 1)->findChild<QPushButton *>("_btnSub")->click();
    EXPECT_EQ(notes->rowCount(), 1);

    TableItemValueEdit *first = cell(0, 1);
    first->setText(QStringLiteral("first"));
    first->findChild<QPushButton *>("_btnAdd")->click();
    ASSERT_EQ(notes->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), first);
    EXPECT_TRUE(buttonsShown(first));
    EXPECT_FALSE(buttonsShown(cell(1, 1)));
    EXPECT_EQ(notes->height(), 2 * 22);

    cell(1, 1)->setText(QStringLiteral("second"));
    // click() works on a hidden button too, and this row's buttons were hidden when it was added.
    cell(1, 1)->findChild<QPushButton *>("_btnAdd")->click();
    ASSERT_EQ(notes->rowCount(), 3);
    EXPECT_EQ(cell(1, 1)->text(), QStringLiteral("second"));
    EXPECT_EQ(cell(2, 1)->text(), QString());

    // Removing the first row passes the buttons to the row that takes its place.
    first->findChild<QPushButton *>("_btnSub")->click();
    ASSERT_EQ(notes->rowCount(), 2);
    EXPECT_EQ(cell(0, 1)->text(), QStringLiteral("second"));
    EXPECT_TRUE(buttonsShown(cell(0, 1)));
    EXPECT_EQ(notes->height(), 2 * 22);

    panel->hideNotesTable();
    EXPECT_TRUE(notes->isHidden());
}

TEST_F(AnalysisPanel, DeviceNameAndHiddenGroupsAtConstruction)
{
    panel->setDeviceName(QStringLiteral("192.168.1.117"));
    EXPECT_EQ(child<QLabel>("_labelDeiveName")->text(), QStringLiteral("192.168.1.117"));
    // These parts stay hidden until something shows them, while the parameter table is there from
    // the start. isHidden reads each widget's own flag, so a hidden parent does not count.
    for (const char *hidden : {"_widgetExport", "_widgetPseudoColor", "_checkBoxReferenceSource", "_tablePalette",
                               "_labePalette", "_checkBoxheating", "_labelTemperatureSensor",
                               "_lineEditTemperatureSensingTemperature", "_tableTemperature", "_tableAlarm", "_tableTask"})
        EXPECT_TRUE(child<QWidget>(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(table("_tableParameter")->isHidden());
    EXPECT_EQ(child<QComboBox>("_cbCaptureAlarmType")->count(), 3);
    EXPECT_EQ(child<QComboBox>("_cbIoDelay")->count(), 8);
}

// The live view holds the panel in a column fixed at 300 pixels. With the desktop's default
// font (9 points) every button there shows its whole caption and lies inside the column.
TEST_F(AnalysisPanel, EveryButtonShowsItsWholeCaptionInTheLiveViewColumn)
{
    // The application font is global, so it is put back at the end; the checks in between are
    // EXPECT ones, which let the test go on to that point.
    const QFont before = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    panel = std::make_unique<Panel>();
    QWidget column;
    column.setFixedWidth(300);
    auto *layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel.get());
    column.resize(300, 900);
    column.show();
    QApplication::processEvents();
    for (QPushButton *b : panel->findChildren<QPushButton *>()) {
        // isVisibleTo asks whether the button would be shown with the column, so buttons in hidden
        // groups are left out. A button without text has no caption to cut.
        if (!b->isVisibleTo(&column) || b->text().isEmpty())
            continue;
        EXPECT_GE(b->contentsRect().width(), b->fontMetrics().horizontalAdvance(b->text()))
            << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
        EXPECT_LE(b->mapTo(&column, QPoint(b->width(), 0)).x(), column.width()) << b->objectName().toStdString();
    }
    // addWidget made the column the panel's parent. Without the release the column would delete
    // the panel when it leaves scope, and the fixture's pointer would delete it again.
    layout->removeWidget(panel.get());
    panel->setParent(nullptr);
    QApplication::setFont(before);
}

// A control renamed or given another kind in the form loses its on_<object>_<signal> slot
// without an error (Qt only warns): every such slot must find exactly one object of that
// name with a signal it can take, and building the panel must draw no by-name warning.
QStringList *collectedWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

// A message handler is a plain function without captures, so the list and the previous handler
// reach it through the two globals. A null list means nothing is collected; messages are passed on
// either way.
void collectWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (collectedWarnings && type == QtWarningMsg)
        collectedWarnings->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

TEST_F(AnalysisPanel, EveryByNameSlotFindsItsControlInTheForm)
{
    QStringList warnings;
    collectedWarnings = &warnings;
    // Installed just around the construction, because the connections by name are made while the
    // form is set up.
    previousHandler = qInstallMessageHandler(collectWarning);
    auto fresh = std::make_unique<Panel>();
    qInstallMessageHandler(previousHandler);
    collectedWarnings = nullptr;
    for (const QString &w : warnings)
        EXPECT_FALSE(w.contains(QLatin1String("connectSlotsByName"))) << w.toStdString();

    const QMetaObject *meta = fresh->metaObject();
    int bySlots = 0;
    // Starts at methodOffset to look only at what the panel class itself declares, leaving out the
    // methods of its base classes.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        const QByteArray name = slot.name();
        if (slot.methodType() != QMetaMethod::Slot || !name.startsWith("on_"))
            continue;
        ++bySlots;
        // The last underscore parts object from signal, as object names may hold underscores
        // themselves: on__btnSetup_clicked gives _btnSetup and clicked.
        const int split = name.lastIndexOf('_');
        const QString object = QString::fromLatin1(name.mid(3, split - 3));
        const QByteArray signal = name.mid(split + 1);
        const QList<QObject *> found = fresh->findChildren<QObject *>(object);
        // Stops the test here when nothing is found, since front() on an empty list is undefined;
        // two objects of one name would leave it open which of them is connected.
        ASSERT_EQ(found.size(), 1) << name.constData();
        const QMetaObject *target = found.front()->metaObject();
        bool takes = false;
        // Walks inherited methods too, since a signal such as clicked comes from a base class. A
        // signal fits if its arguments begin with those the slot takes, so overloads are tried
        // until one does.
        for (int j = 0; j < target->methodCount() && !takes; ++j) {
            const QMetaMethod s = target->method(j);
            takes = s.methodType() == QMetaMethod::Signal && s.name() == signal && QMetaObject::checkConnectArgs(s, slot);
        }
        EXPECT_TRUE(takes) << name.constData() << " on a " << target->className();
    }
    // Guards against the loop passing because it found nothing. Adding or removing an on_ slot
    // means changing this number.
    EXPECT_EQ(bySlots, 36);
}

// The column other code and the style sheets rely on: header strip, fold button, the two
// groups and the scroll area, whose content stacks the pseudo-colour group and the six
// caption and table pairs in their fixed order and sizes.
TEST_F(AnalysisPanel, FormStacksItsGroupsAndCaptionedTablesInOrder)
{
    struct Row {
        const char *name;
        const char *kind;
        int fixedHeight; // 0: not fixed
    };
    // An ASSERT inside the lambda leaves only the lambda, so a failed layout does not stop the
    // checks of the next one.
    auto check = [](QLayout *layout, const char *layoutName, const std::vector<Row> &rows) {
        ASSERT_NE(layout, nullptr) << layoutName;
        EXPECT_EQ(layout->objectName().toStdString(), layoutName);
        EXPECT_EQ(layout->spacing(), 0) << layoutName;
        EXPECT_EQ(layout->contentsMargins(), QMargins()) << layoutName;
        std::vector<QWidget *> widgets;
        // Spacers and nested layouts have no widget and are skipped, so only the order of the
        // widgets counts.
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *w = layout->itemAt(i)->widget())
                widgets.push_back(w);
        ASSERT_EQ(widgets.size(), rows.size()) << layoutName;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(widgets[i]->objectName().toStdString(), rows[i].name) << layoutName << " row " << i;
            EXPECT_STREQ(widgets[i]->metaObject()->className(), rows[i].kind) << rows[i].name;
            if (rows[i].fixedHeight > 0) {
                EXPECT_EQ(widgets[i]->minimumHeight(), rows[i].fixedHeight) << rows[i].name;
                EXPECT_EQ(widgets[i]->maximumHeight(), rows[i].fixedHeight) << rows[i].name;
            }
            if (auto *table = qobject_cast<QTableWidget *>(widgets[i])) {
                EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << rows[i].name;
                EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << rows[i].name;
            }
        }
    };
    // The settings group's fixed 470 pixels shrink to its contents once laid out.
    check(panel->layout(), "_verticalLayout",
          {{"_widgetToolBar", "QWidget", 28}, {"_btnHideBodyTempConfig", "QPushButton", 20},
           {"_widgetHumanBody", "QWidget", 0}, {"_widgetExport", "QWidget", 120}, {"scrollArea", "QScrollArea", 0}});
    auto *area = child<QScrollArea>("scrollArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->widgetResizable());
    ASSERT_NE(area->widget(), nullptr);
    EXPECT_EQ(area->widget()->objectName().toStdString(), "scrollAreaWidgetContents");
    // The fixed table heights are whole rows of 22 pixels: two for the palette, ten for the
    // parameters and one for the notes.
    check(area->widget()->layout(), "_verticalLayoutScroll",
          {{"_widgetPseudoColor", "QWidget", 0},
           {"_labelTemperature", "QLabel", 38}, {"_tableTemperature", "QTableWidget", 0},
           {"_labePalette", "QLabel", 38}, {"_tablePalette", "QTableWidget", 44},
           {"_labelAlarm", "QLabel", 38}, {"_tableAlarm", "QTableWidget", 0},
           {"_labelTask", "QLabel", 38}, {"_tableTask", "QTableWidget", 0},
           {"_labelParameter", "QLabel", 38}, {"_tableParameter", "QTableWidget", 220},
           {"_labelNotes", "QLabel", 38}, {"_tableNotes", "QTableWidget", 22}});
    EXPECT_EQ(child<QLabel>("_labelDeiveName")->parentWidget(), child<QWidget>("_widgetToolBar"));
    EXPECT_EQ(child<QPushButton>("_btnHideBodyTempConfig")->text(), QStringLiteral("▲"));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Form"));
}

} // namespace
