// The item properties dialog: alarm display and read-back, local parameters, item kinds,
// the program-wide alarm actions, refused input and the colour choice.
#include "DebugExeParams.h"
#include "DlgItemFlagPro.h"
#include "ProgramSettings.h"
#include "TempUnits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Puts the program-wide settings back to defaults on entry and again on exit. The tests here
// assign globals such as TempUnit, DistanceUnit and LibraryDirs, so without it one test's values
// would reach the next. Declare it first in a test: locals are destroyed in reverse order, so the
// dialog is gone before the settings are reset under it.
struct SettingsGuard
{
    SettingsGuard()
    {
        resetProgramSettings();
        DebugExeParams::reset();
    }
    ~SettingsGuard()
    {
        resetProgramSettings();
        DebugExeParams::reset();
    }
};

// Finds a descendant by object name and type. A missing widget is recorded with EXPECT_NE because
// the ASSERT macros need a function returning void; the null pointer is still returned, and the
// failure message carries the name that was looked up.
template <typename T>
T *child(const QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString text(const QWidget &w, const char *field)
{
    return child<QLineEdit>(w, field)->text();
}

// Builds a record around the three values that the tests vary. The empty braces zero whatever is
// not set below, so a new field in MtAlarmInfo starts at zero and not at a random value.
MtAlarmInfo alarm(uint32_t type, float high, float low)
{
    MtAlarmInfo a{};
    a.enAlarmType = type;
    a.HighTemper = high;
    a.LowTemper = low;
    a.AlarmlFlag = 0x30;
    a.AlarmIoOutSwitch = 1;
    return a;
}

// The order matters: Row::fields in the first test is matched to these names by index. Each pair
// is the upper field and then the lower one, and the first pair holds the two single thresholds.
const char *const kThresholdFields[] = {"_lineEditAlarmAbove",        "_lineEditAlarmBelow",
                                        "_lineEditAlarmInside_Above", "_lineEditAlarmInside_Below",
                                        "_lineEditAlarmOutside_Above", "_lineEditAlarmOutside_Below"};

} // namespace

// Alarm types 0 to 3 become modes 1 to 4, and other types, here 4 and 7, become mode 0. The mode
// is also the page index of stackedWidget, so both are checked against one number.
TEST(ItemProperties, SetAlarmShowsTheModeAndItsFieldsAndTheGettersReadThemBack)
{
    SettingsGuard guard;
    struct Row
    {
        uint32_t type;
        int mode;
        // expected texts of the six threshold fields, in kThresholdFields order
        const char *fields[6];
        // A single threshold answers for all three getters: type 0 with 50.0 gives 50.0 as value,
        // upper and lower. A range has no single value, so types 2 and 3 give 0 there and their
        // two bounds in the other getters. A disabled alarm gives 0 in all three.
        float value, upper, lower;
    };
    // Each row is fed the same bounds, 50.0 and -5.5, so the differences come from the type alone.
    // Type 1 takes only the low bound and shows -5.5 in the second field; type 2 puts both into
    // the third and fourth.
    const Row rows[] = {
        {0, 1, {"50.0", "", "", "", "", ""}, 50.0f, 50.0f, 50.0f},
        {1, 2, {"", "-5.5", "", "", "", ""}, -5.5f, -5.5f, -5.5f},
        {2, 3, {"", "", "50.0", "-5.5", "", ""}, 0.0f, 50.0f, -5.5f},
        {3, 4, {"", "", "", "", "50.0", "-5.5"}, 0.0f, 50.0f, -5.5f},
        {4, 0, {"", "", "", "", "", ""}, 0.0f, 0.0f, 0.0f},
        {7, 0, {"", "", "", "", "", ""}, 0.0f, 0.0f, 0.0f},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        // Each row needs a fresh dialog. SetAlarm does not clear the fields of other modes, so
        // texts left by an earlier row would break the empty expectations of the next.
        DlgItemFlagPro dlg;
        dlg.SetAlarm(alarm(r.type, 50.0f, -5.5f));
        EXPECT_EQ(dlg.GetAlarmMode(), r.mode);
        EXPECT_EQ(child<QStackedWidget>(dlg, "stackedWidget")->currentIndex(), r.mode);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(text(dlg, kThresholdFields[i]), QString::fromLatin1(r.fields[i])) << kThresholdFields[i];
        EXPECT_FLOAT_EQ(dlg.GetAlarmValue(), r.value);
        EXPECT_FLOAT_EQ(dlg.GetAlarmUpperBound(), r.upper);
        EXPECT_FLOAT_EQ(dlg.GetAlarmLowerBound(), r.lower);
        // Lines and boxes read the same plain bounds.
        EXPECT_FLOAT_EQ(dlg.GetAlarmUpperBoundEx(), r.upper);
        EXPECT_FLOAT_EQ(dlg.GetRectAlarmLowerBound(), r.lower);
    }

    // A disabled record leaves what other modes show untouched.
    DlgItemFlagPro dlg;
    // Type 2 fills the inside pair with 80.0 and 20.0. The disabled record that follows carries
    // 1.0 and 2.0, which must not appear in those fields even though the mode changes to 0.
    dlg.SetAlarm(alarm(2, 80.0f, 20.0f));
    dlg.SetAlarm(alarm(4, 1.0f, 2.0f));
    EXPECT_EQ(dlg.GetAlarmMode(), 0);
    EXPECT_EQ(text(dlg, "_lineEditAlarmInside_Above"), "80.0");
    EXPECT_EQ(text(dlg, "_lineEditAlarmInside_Below"), "20.0");
}

// The fields hold text in the display unit, while the getters and SetAlarm work in Celsius. A
// caller can therefore store what the getters return without looking at TempUnit.
TEST(ItemProperties, ThresholdsCrossInCelsiusWhateverTheDisplayUnit)
{
    SettingsGuard guard;
    struct Row
    {
        int unit;
        const char *typed;
        float celsius;
    };
    // Unit 1 is Fahrenheit: (95.0 - 32) / 1.8 = 35.0. Unit 2 is Kelvin: 300.0 - 273.15 = 26.85.
    // Unit 0 passes 35.5 through unchanged.
    const Row rows[] = {{0, "35.5", 35.5f}, {1, "95.0", 35.0f}, {2, "300.0", 26.85f}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.unit);
        // The unit is a global and is set before the dialog is built, so the whole life of the
        // dialog falls under one unit.
        TempUnit = r.unit;
        DlgItemFlagPro dlg;
        // Type 0 selects the mode whose getters read _lineEditAlarmAbove. The zero shown by this
        // call is then overwritten with the typed text.
        dlg.SetAlarm(alarm(0, 0.0f, 0.0f));
        child<QLineEdit>(dlg, "_lineEditAlarmAbove")->setText(QString::fromLatin1(r.typed));
        // A tolerance is used because the conversion runs in floating point, and a value such as
        // 26.85 has no exact binary form.
        EXPECT_NEAR(dlg.GetAlarmValue(), r.celsius, 1e-4);
        EXPECT_NEAR(dlg.GetAlarmUpperBound(), r.celsius, 1e-4);
        EXPECT_NEAR(dlg.GetAlarmLowerBound(), r.celsius, 1e-4);
    }
    // This is the opposite direction: a record of 35.0 Celsius has to appear as 95.0 in the field.
    TempUnit = 1;
    DlgItemFlagPro dlg;
    dlg.SetAlarm(alarm(0, 35.0f, 0.0f));
    EXPECT_EQ(text(dlg, "_lineEditAlarmAbove"), "95.0");
    dlg.SetTempUnit(1);
    EXPECT_EQ(child<QLabel>(dlg, "_labelTemperature_Unit_8")->text(), QString::fromUtf8("℉"));
    EXPECT_EQ(child<QLabel>(dlg, "_labelReflectiveTemperature_Unit")->text(), QString::fromUtf8("℉"));
}

// Local parameters travel as scaled integers, emissivity in thousandths and distance in tenths of
// a metre, but are shown as decimals. The test checks the texts, the rounding on the way back and
// both overloads of GetLocalParameters.
TEST(ItemProperties, LocalParametersShowAndReadBack)
{
    SettingsGuard guard;
    struct Row
    {
        int distanceUnit;
        int emissX1000;
        int distX10;
        const char *emissShown, *distShown;
        const char *emissTyped, *distTyped;
        qint16 emissBack;
        quint32 distBack;
    };
    // Reading back rounds to the nearest step and does not cut off. Typed 0.9504 is 950.4
    // thousandths and gives 950, 0.0015 is 1.5 and gives 2, and 0.04 m is 0.4 tenths and gives 0.
    // In feet, 2.5 m is shown as 8.2; that text is about 2.499 m, or 24.99 tenths, which must
    // return as 25. Cutting off would lose a tenth each time the dialog is saved.
    const Row rows[] = {
        {0, 950, 25, "0.950", "2.5", "0.9504", "2.5", 950, 25},
        {0, 1000, 0, "1.000", "0.0", "0.0015", "0.04", 2, 0},
        {1, 950, 25, "0.950", "8.2", "0.950", "8.2", 950, 25}, // feet, back in tenths of a metre
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.distShown);
        DistanceUnit = r.distanceUnit;
        DlgItemFlagPro dlg;
        dlg.SetLocalParameters(r.emissX1000, 20.0f, r.distX10);
        EXPECT_EQ(text(dlg, "_lineEditEmissivity"), QString::fromLatin1(r.emissShown));
        EXPECT_EQ(text(dlg, "_lineEditDistance"), QString::fromLatin1(r.distShown));
        EXPECT_EQ(text(dlg, "_lineEditReflectiveTemperature"), "20.0");
        EXPECT_EQ(child<QLabel>(dlg, "_labelDistance_Unit")->text(), r.distanceUnit ? "ft" : "m");
        child<QLineEdit>(dlg, "_lineEditEmissivity")->setText(QString::fromLatin1(r.emissTyped));
        child<QLineEdit>(dlg, "_lineEditDistance")->setText(QString::fromLatin1(r.distTyped));
        // The argument types choose the overload: qint16 and quint32 select the scaled integers,
        // while the float variables below select plain fractions and metres.
        qint16 e = 0;
        float bk = 0;
        quint32 d = 0;
        dlg.GetLocalParameters(e, bk, d);
        EXPECT_EQ(e, r.emissBack);
        EXPECT_EQ(d, r.distBack);
        EXPECT_FLOAT_EQ(bk, 20.0f);
        float ef = 0, df = 0;
        dlg.GetLocalParameters(ef, bk, df);
        // The float overload returns the rounded value and not the typed one: 0.9504 comes back as
        // 0.95, and 0.0015 as 0.002. Both overloads therefore agree on what is stored.
        EXPECT_FLOAT_EQ(ef, r.emissBack / 1000.0f);
        EXPECT_FLOAT_EQ(df, r.distBack / 10.0f);
    }
}

// The same dialog serves overlay items and editor items, spots as well as lines and boxes. The
// calls made before show() decide how many temperature choices, pages and indication boxes it
// offers.
TEST(ItemProperties, ItemKindsShapeTheDialog)
{
    SettingsGuard guard;
    struct Row
    {
        const char *name;
        int comboKind; // -1: as built
        int itemType;  // 0: not set
        int entries;
        bool comboEnabled;
        int pages;
        bool indicationShown;
    };
    // As built, the combo has four entries and the list three pages. InitTempCombo(1) leaves a
    // single entry and disables the combo, since there is nothing to choose. SetItemType(1) takes
    // away one page and hides the indication boxes but does not touch the combo, as the last row
    // shows.
    const Row rows[] = {
        {"overlay spot", 1, 0, 1, false, 3, false},
        {"overlay line or box", -1, 0, 4, true, 3, true},
        {"editor spot", 1, 1, 1, false, 2, false},
        {"editor line or box", -1, 1, 4, true, 2, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DlgItemFlagPro dlg;
        if (r.comboKind >= 0)
            dlg.InitTempCombo(r.comboKind);
        // Only the overlay spot asks for the boxes to be hidden. The editor rows skip this call,
        // so their hidden boxes prove that SetItemType does it by itself.
        if (r.comboKind == 1 && r.itemType == 0)
            dlg.HideTempIndication();
        if (r.itemType)
            dlg.SetItemType(r.itemType);
        dlg.SetTitle(QStringLiteral("Sp1"));
        // isVisible() is false for any child of a window that is not shown. Without this call the
        // rows expecting hidden boxes would pass without testing anything, and the row expecting
        // them shown would fail.
        dlg.show();
        auto *combo = child<QComboBox>(dlg, "_cbTemperature");
        EXPECT_EQ(combo->count(), r.entries);
        EXPECT_EQ(combo->isEnabled(), r.comboEnabled);
        EXPECT_EQ(child<QListWidget>(dlg, "_listWidgetSelection")->count(), r.pages);
        EXPECT_EQ(child<QCheckBox>(dlg, "_checkBoxHighTempIndication")->isVisible(), r.indicationShown);
        EXPECT_EQ(child<QCheckBox>(dlg, "_checkBoxLowTempIndication")->isVisible(), r.indicationShown);
        // The title is the item name followed directly by the word, with no space between.
        EXPECT_EQ(child<QLabel>(dlg, "_labelTitle")->text(), "Sp1Attribute");
        // The list chooses the page.
        child<QListWidget>(dlg, "_listWidgetSelection")->setCurrentRow(1);
        EXPECT_EQ(child<QStackedWidget>(dlg, "stackedWidget_2")->currentIndex(), 1);
    }
    // A dialog with no kind set still has its four temperature entries, so index 3 is the last
    // valid choice.
    DlgItemFlagPro dlg;
    dlg.SetTempDisplayIndex(3);
    dlg.SetTempIndication(true, false);
    EXPECT_EQ(dlg.GetTempDisplayIndex(), 3);
    EXPECT_TRUE(dlg.IsHighTempIndication());
    EXPECT_FALSE(dlg.IsLowTempIndication());
    EXPECT_EQ(child<QComboBox>(dlg, "_cbAlarm")->itemText(1), "Alarm Above Threshold");
}

// These controls belong to the whole program and not to one item. Each change goes straight into
// its global, so Cancel has nothing to undo and only closes the dialog.
TEST(ItemProperties, UnifiedAlarmControlsWriteTheirSettingsAtOnceAndCancelKeepsThem)
{
    SettingsGuard guard;
    // The settings have to be assigned before the dialog is built, because its constructor fills
    // the controls from them. Two are out of range on purpose: 0 is raised to 1 and 300 is cut to
    // 255.
    EnablePopup = true;
    EnableAlarmSound = false;
    EnableImageCapture = false;
    EnableImageRecord = true;
    AlarmCaptureTime = 0;
    RecordDelayTime = 300;
    DlgItemFlagPro dlg;
    // Out-of-range settings open clamped, and the clamped value becomes the setting.
    EXPECT_EQ(child<QSpinBox>(dlg, "_spinBoxCaptureIntervals")->value(), 1);
    EXPECT_EQ(AlarmCaptureTime, 1);
    EXPECT_EQ(child<QSpinBox>(dlg, "_spinBoxVideoDelayTime")->value(), 255);
    EXPECT_EQ(RecordDelayTime, 255);
    EXPECT_TRUE(child<QCheckBox>(dlg, "_checkBoxAutoPopUp")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(dlg, "_checkBoxAutoRecord")->isChecked());

    // click() toggles, so each box ends up opposite to its starting value: pop-up and record go
    // from on to off, sound and capture from off to on.
    child<QCheckBox>(dlg, "_checkBoxAutoPopUp")->click();
    child<QCheckBox>(dlg, "_checkBoxSoundAlarm")->click();
    child<QCheckBox>(dlg, "_checkBoxAutoCapture")->click();
    child<QCheckBox>(dlg, "_checkBoxAutoRecord")->click();
    child<QSpinBox>(dlg, "_spinBoxCaptureIntervals")->setValue(45);
    child<QSpinBox>(dlg, "_spinBoxVideoDelayTime")->setValue(12);
    EXPECT_FALSE(EnablePopup);
    EXPECT_TRUE(EnableAlarmSound);
    EXPECT_TRUE(EnableImageCapture);
    EXPECT_FALSE(EnableImageRecord);
    EXPECT_EQ(AlarmCaptureTime, 45);
    EXPECT_EQ(RecordDelayTime, 12);
    // The session threads see the change without waiting for a session to start.
    EXPECT_EQ(ProgramSettings::snapshot()->AlarmCaptureTime, 45);
    EXPECT_FALSE(ProgramSettings::snapshot()->EnablePopup);

    // The flags start at the opposite of the expected result. A handler that is never called, or
    // that reports acceptance, therefore cannot pass.
    bool answered = false, accepted = true;
    // open() returns at once and reports through the handler, which lets the test press Cancel
    // from the same thread.
    dlg.open([&](bool a) {
        answered = true;
        accepted = a;
    });
    child<QPushButton>(dlg, "_btnCancel")->click();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(EnablePopup);
    EXPECT_EQ(AlarmCaptureTime, 45);
    EXPECT_EQ(RecordDelayTime, 12);

    // The hidden folder and sound rows stay hidden.
    dlg.show();
    // The names belong to line edits, buttons and a check box, so the lookup asks for their common
    // base QWidget. The show() above makes the check meaningful, because nothing is visible in a
    // window that is not shown.
    for (const char *n : {"_lineEditAlarmPath_Capture", "_btnSelectAlarmPath_Capture", "_lineEditAlarmPath_Sound",
                          "_btnSelectAlarmPath_Sound", "_checkBoxLocalParameters"})
        EXPECT_FALSE(child<QWidget>(dlg, n)->isVisible()) << n;
}

// A refused save leaves the dialog open, does not call the handler, and reports the field twice:
// by object name in refusedField() and by its label in the message.
TEST(ItemProperties, SaveRefusesUnusableValuesAndNamesTheField)
{
    SettingsGuard guard;
    struct Row
    {
        const char *name;
        uint32_t alarmType;
        const char *field; // set to `typed`
        const char *typed;
        const char *refused; // empty: accepted
        // The label text expected somewhere in the message, as the user reads it.
        const char *named;
    };
    // Only the fields of the selected mode are checked, so "abc" in the high threshold is harmless
    // for type 1. "3O" ends in a letter and not a zero. Emissivity must be above 0 and at most 1,
    // with 0.001 as the lowest accepted example. Typed 32.8 would be 32800 thousandths, above the
    // 32767 a qint16 can hold, so the range has to be checked before the conversion. Distance may
    // be zero but not negative.
    const Row rows[] = {
        {"good values", 0, "_lineEditAlarmAbove", "30.0", "", ""},
        {"threshold not a number", 0, "_lineEditAlarmAbove", "3O", "_lineEditAlarmAbove", "High temp. alarm value"},
        {"empty range bound", 2, "_lineEditAlarmInside_Below", "", "_lineEditAlarmInside_Below",
         "Lower bound within scope"},
        {"unused field is not read", 1, "_lineEditAlarmAbove", "abc", "", ""},
        {"emissivity zero", 0, "_lineEditEmissivity", "0", "_lineEditEmissivity", "Emissivity"},
        {"emissivity above one", 0, "_lineEditEmissivity", "1.2", "_lineEditEmissivity", "Emissivity"},
        {"emissivity lowest", 0, "_lineEditEmissivity", "0.001", "", ""},
        {"emissivity 32.8 would wrap", 0, "_lineEditEmissivity", "32.8", "_lineEditEmissivity", "Emissivity"},
        {"reflected not a number", 0, "_lineEditReflectiveTemperature", "x", "_lineEditReflectiveTemperature",
         "Refl. Temp."},
        {"negative distance", 0, "_lineEditDistance", "-1", "_lineEditDistance", "Distance"},
        {"zero distance", 0, "_lineEditDistance", "0", "", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        DlgItemFlagPro dlg;
        // The alarm and the local parameters start out valid, so the one text typed below is the
        // only possible cause of a refusal.
        dlg.SetAlarm(alarm(r.alarmType, 40.0f, 10.0f));
        dlg.SetLocalParameters(950, 20.0f, 20);
        child<QLineEdit>(dlg, r.field)->setText(QString::fromLatin1(r.typed));
        // The answers are counted and not just flagged, so a handler called twice for one save
        // would be noticed.
        int answers = 0;
        bool accepted = false;
        dlg.open([&](bool a) {
            ++answers;
            accepted = a;
        });
        child<QPushButton>(dlg, "_btnSave")->click();
        const bool shouldAccept = !*r.refused;
        EXPECT_EQ(answers, shouldAccept ? 1 : 0);
        EXPECT_EQ(accepted, shouldAccept);
        EXPECT_EQ(dlg.refusedField(), QString::fromLatin1(r.refused));
        const QString shown = child<QLabel>(dlg, "_labelInputError")->text();
        if (shouldAccept) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(shown.contains(QString::fromLatin1(r.named))) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith("Parameter error")) << shown.toStdString();
            // The refused dialog is still open, and its handler refers to answers and accepted,
            // which go out of scope before dlg does. Closing it here makes sure that any last call
            // still finds them.
            dlg.reject();
        }
    }
}

// The same steps run twice and differ only in how the chooser is closed. The dialog must take the
// new colour on accept and keep its own on reject, both in GetColor() and in the painted swatch.
TEST(ItemProperties, CancelledColourChoiceChangesNothingAndAChosenOneIsKept)
{
    SettingsGuard guard;
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        DlgItemFlagPro dlg;
        dlg.SetColor(QColor(10, 20, 30));
        const QImage before = child<QLabel>(dlg, "_labelColor")->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_EQ(before.size(), QSize(60, 21));
        child<QPushButton>(dlg, "_btnSelectColor")->click();
        QColorDialog *chooser = dlg.findChild<QColorDialog *>();
        // An ASSERT is needed here because the next lines use the pointer.
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->currentColor(), QColor(10, 20, 30));
        // The colour is changed in the reject case as well. Otherwise the test could not tell a
        // dropped choice from one that was never made.
        chooser->setCurrentColor(QColor(200, 0, 100));
        if (choose)
            chooser->accept();
        else
            chooser->reject();
        // The test runs no event loop, so a chooser released with deleteLater() would stay a child
        // of the dialog. This call carries out the pending deletions, after which the lookup must
        // find nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dlg.findChild<QColorDialog *>(), nullptr);
        const QColor expected = choose ? QColor(200, 0, 100) : QColor(10, 20, 30);
        EXPECT_EQ(dlg.GetColor(), expected);
        const QImage after = child<QLabel>(dlg, "_labelColor")->pixmap(Qt::ReturnByValue).toImage();
        // The swatch is 60 by 21 pixels, so (30, 10) is its middle, away from any border.
        EXPECT_EQ(QColor(after.pixel(30, 10)), expected);
    }
}

// The chooser is closed by neither button here, so only its parent can remove it. QPointer turns
// null when its object is deleted, which makes the deletion visible after the inner scope ends.
TEST(ItemProperties, DialogDestroyedWithItsColourChooserOpenTakesTheChooserAlong)
{
    SettingsGuard guard;
    QPointer<QColorDialog> chooser;
    {
        DlgItemFlagPro dlg;
        dlg.show();
        child<QPushButton>(dlg, "_btnSelectColor")->click();
        chooser = dlg.findChild<QColorDialog *>();
        // Without this check, a chooser that was never found would also be null at the end, and
        // the test would pass for the wrong reason.
        ASSERT_FALSE(chooser.isNull());
    }
    EXPECT_TRUE(chooser.isNull());
}

// The capture folder chosen in the save-as dialog is kept as the dialog gives it: the folder
// followed by one "/".
TEST(ItemProperties, ChosenCaptureFolderEndsWithOneSlash)
{
    SettingsGuard guard;
    QTemporaryDir library;
    ASSERT_TRUE(QDir(library.path()).mkpath("pictures"));
    // The library folder is pointed at the temporary directory before the dialog is built, so that
    // the save-as dialog offers it as the folder to take.
    LibraryDirs = QStringList{library.path()};
    DlgItemFlagPro dlg;
    // The button for this slot is hidden, so the slot is called by name through the meta-object,
    // which also works when the slot is not public.
    QMetaObject::invokeMethod(&dlg, "on__btnSelectAlarmPath_Capture_clicked");
    auto *chooser = dlg.findChild<QDialog *>("DlgSaveAs2Report");
    ASSERT_NE(chooser, nullptr);
    child<QPushButton>(*chooser, "_btnSave")->click();
    const QString folder = library.path() + "/";
    // The stored setting and the field on the page are checked separately, since updating one does
    // not imply the other.
    EXPECT_EQ(readTextSetting(alarmCaptureDir), folder);
    EXPECT_EQ(text(dlg, "_lineEditAlarmPath_Capture"), folder);
}
