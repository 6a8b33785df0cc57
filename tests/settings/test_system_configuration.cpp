// The system configuration dialog, offscreen: loading and applying the settings, the lock
// account check, the page list, the size label, the player-settings reset, library folders
// and the save-folder choice through the save-as dialog.
#include "DialogTip.h"
#include "DlgSaveAs2Report.h"
#include "PageSwitches.h"
#include "TipDialogRef.h"
#include "SettingsTestSupport.h"
#include "PlayerSettingsPanel.h"
#include "WidgetPlayerSettings.h"
#include "WidgetSystemConfiguration.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Every setting the dialog shows, as text, for before/after comparisons.
QStringList snapshot()
{
    // Builds one "name=value" line per setting in a fixed order, so comparing two lists shows
    // exactly which setting changed. A setting that is not added here can change without these
    // tests noticing.
    QStringList s;
    // Values go through QVariant, which writes a bool as "true" or "false". The tests rely on that
    // spelling when they replace "MarkerSync=false" in an expected list.
    auto add = [&](const char *name, const QVariant &v) { s << QString::fromLatin1(name) + QLatin1Char('=') + v.toString(); };
    add("LibraryDirs", LibraryDirs.join(QLatin1Char('|')));
    add("LockUsername", LockUsername);
    add("LockPassword", LockPassword);
    add("TempUnit", TempUnit);
    add("DistanceUnit", DistanceUnit);
    add("s_LanguageType", s_LanguageType);
    add("ReportPageSize", ReportPageSize);
    add("ReportUseLogo", ReportUseLogo);
    add("ReportLogo", ReportLogo);
    add("ReportUseHeader", ReportUseHeader);
    add("ReportHeader", ReportHeader);
    add("ReportUseFooter", ReportUseFooter);
    add("ReportFooter", ReportFooter);
    add("VideoPacketMinute", VideoPacketMinute);
    add("SeqPacketFrame", SeqPacketFrame);
    add("SeqPacketSize", SeqPacketSize);
    add("EnableSeqStorageQuota", EnableSeqStorageQuota);
    add("EnableSeqOverwrite", EnableSeqOverwrite);
    add("SeqStorageQuota", SeqStorageQuota);
    add("defaultImgPath", defaultImgPath);
    add("defaultVideoPath", defaultVideoPath);
    add("defaultSeqPath", defaultSeqPath);
    add("captureMode", captureMode);
    add("recordingMode", recordingMode);
    add("DeletePicturesDays", DeletePicturesDays);
    add("EnableDeletePicturesDays", EnableDeletePicturesDays);
    add("LensControlPelcoD", LensControlPelcoD);
    add("LensControlITP", LensControlITP);
    add("RendererType", RendererType);
    add("MarkerSync", MarkerSync);
    add("enablePlaySettings", enablePlaySettings);
    // Each record becomes one line of six 0/1 digits and two rates. A record with only bShowRtsp
    // set and the rates 12 and 25 reads "Play=100000/12/25".
    for (const PlayerSettings &p : PlaySettings) {
        s << QStringLiteral("Play=%1%2%3%4%5%6/%7/%8")
                 .arg(p.bShowRtsp).arg(p.bShowJpg).arg(p.bShowRawFrame).arg(p.bTransJpgOverTcp)
                 .arg(p.bTransRawOverTcp).arg(p.bTransTempOverTcp).arg(p.nJpgFps).arg(p.nTempFps);
    }
    add("HighTempIndication", HighTempIndication);
    add("LowTempIndication", LowTempIndication);
    add("autoSyncWithPcTime", autoSyncWithPcTime);
    add("AutoFocusTimingCommand", AutoFocusTimingCommand);
    add("AutoFocusTimingInterval", AutoFocusTimingInterval);
    add("AbsoluteFocusTimingCommand", AbsoluteFocusTimingCommand);
    add("AbsoluteFocusTimingTable", AbsoluteFocusTimingTable);
    add("EnableWebServer", EnableWebServer);
    add("WebServerHost", WebServerHost);
    add("RequstTokenAPIEndpoint", RequstTokenAPIEndpoint);
    add("RequstTokenAPIClientID", RequstTokenAPIClientID);
    add("RequstTokenAPIClientSecret", RequstTokenAPIClientSecret);
    add("RequstTokenAPIGrantType", RequstTokenAPIGrantType);
    add("NotificationAPIEndpoint", NotificationAPIEndpoint);
    add("bShowFaceBox", bShowFaceBox);
    return s;
}

// Settings that differ from the built-in values wherever the controls allow it.
void setUnusualSettings()
{
    // These folders need not exist: the dialog is expected to list them as text and hand them back
    // unchanged.
    LibraryDirs = QStringList{QStringLiteral("/data/ir"), QStringLiteral("/mnt/lib")};
    LockUsername = QStringLiteral("op1");
    LockPassword = QStringLiteral("pw2");
    TempUnit = 1;
    DistanceUnit = 1;
    s_LanguageType = 2;
    ReportPageSize = 2;
    ReportUseLogo = false;
    ReportLogo = QStringLiteral("/logo.png");
    ReportUseHeader = false;
    ReportHeader = QStringLiteral("Head");
    ReportUseFooter = false;
    ReportFooter = QStringLiteral("Foot");
    VideoPacketMinute = 30;
    SeqPacketFrame = 100;
    SeqPacketSize = 2048;
    EnableSeqStorageQuota = true;
    EnableSeqOverwrite = true;
    SeqStorageQuota = 64;
    defaultImgPath = QStringLiteral("/img/");
    defaultVideoPath = QStringLiteral("/vid/");
    defaultSeqPath = QStringLiteral("/seq/");
    captureMode = 1;
    recordingMode = 2;
    DeletePicturesDays = 12;
    EnableDeletePicturesDays = false;
    LensControlPelcoD = false;
    LensControlITP = true;
    // Different from the 2 that loading puts here, so that side effect is visible in the
    // comparison.
    RendererType = 1;
    // Off on purpose, because applying the dialog turns it on and the tests look for that change.
    MarkerSync = false;
    enablePlaySettings = true;
    // The four records all differ, so panels that mixed up their windows would be caught. The
    // rates include 0 to check that a zero is not replaced by a default.
    PlaySettings[0] = {false, true, false, false, true, false, 5, 7};
    PlaySettings[1] = {false, false, true, true, false, true, 25, 0};
    PlaySettings[2] = {true, false, false, false, false, false, 12, 25};
    PlaySettings[3] = {true, false, false, true, true, true, 1, 3};
    HighTempIndication = false;
    LowTempIndication = false;
    autoSyncWithPcTime = true;
    AutoFocusTimingCommand = true;
    AutoFocusTimingInterval = 17;
    AbsoluteFocusTimingCommand = true;
    // Two lines, so that a line break lost on the way through the control would show.
    AbsoluteFocusTimingTable = QStringLiteral("1 2\n3 4");
    EnableWebServer = true;
    WebServerHost = QStringLiteral("host");
    RequstTokenAPIEndpoint = QStringLiteral("tok");
    RequstTokenAPIClientID = QStringLiteral("id");
    RequstTokenAPIClientSecret = QStringLiteral("secret");
    RequstTokenAPIGrantType = QStringLiteral("grant");
    NotificationAPIEndpoint = QStringLiteral("notify");
    bShowFaceBox = true;
}

// Takes the list by value, so the caller's copy from before the load stays as it was for later
// comparisons.
QStringList expectedAfterLoad(QStringList s)
{
    // Loading the dialog sets the renderer to 2 whatever it was before. The pattern therefore
    // replaces the whole entry: "RendererType=1" becomes "RendererType=2".
    s.replaceInStrings(QRegularExpression(QStringLiteral("^RendererType=.*$")), QStringLiteral("RendererType=2"));
    return s;
}

template <typename T>
T *child(QWidget *dialog, const char *name)
{
    // The search goes through all descendants by object name. A miss is reported with the name but
    // does not stop the test, so a caller that uses the null result at once will crash just after
    // that message.
    T *w = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A plain function cannot capture anything, so the recorded warnings are kept at namespace level
// and have to be cleared before each use.
QStringList g_warnings;
// Takes the place of the modal warning box. It returns at once, so no second event loop has to be
// dismissed in the tests that use it.
int recordWarning(const QString &text)
{
    g_warnings << text;
    return 0;
}

class SystemConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are globals that outlive a test, so they are reset both here and in
        // TearDown.
        resetProgramSettings();
        g_warnings.clear();
        WidgetSystemConfiguration::setWarningShower(&recordWarning);
    }
    void TearDown() override
    {
        // Both hooks are static and would stay in force for later tests. Passing nullptr for this
        // one brings back the dialog's own warning box.
        WidgetSystemConfiguration::setWarningShower(nullptr);
        WidgetSystemConfiguration::setFolderPicker(nullptr);
        resetProgramSettings();
        // Cleared separately, since the save-as dialog opened by some of these tests remembers its
        // folder here.
        LastSaveAsFolder.clear();
    }
    TempAppDir app;
    // The PTZ page's panels, as the client hands them to the dialog.
    PlayerSettingsPanel::Maker panels = WidgetPlayerSettings::systemConfigurationPanel();
};

TEST_F(SystemConfigurationTest, LoadAndApplyChangesOnlyRendererAndMarkerSync)
{
    setUnusualSettings();
    const QStringList before = snapshot();
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    // Compared between load and apply, which pins the renderer change on loading alone.
    EXPECT_EQ(snapshot(), expectedAfterLoad(before));
    dialog.applyUiToSettings();
    QStringList expected = expectedAfterLoad(before);
    // MarkerSync was off in the settings and is on after applying, although nobody touched its
    // control.
    expected.replaceInStrings(QStringLiteral("MarkerSync=false"), QStringLiteral("MarkerSync=true"));
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(VideoPacketMinute, 30);
}

// The play-settings panels come from the PTZ page's maker; without one the page is empty and
// a load and apply leave the four records as they were.
TEST_F(SystemConfigurationTest, PlayerSettingsPanelsComeFromTheInstalledMaker)
{
    // The pass with panels must come first: the second sets the fixture's maker to null and
    // nothing puts it back within this test.
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed);
        if (!installed)
            panels = nullptr;
        setUnusualSettings();
        PlayerSettings before[4];
        // Copied by value before the dialog exists, because applying writes into the same four
        // globals.
        std::copy(std::begin(PlaySettings), std::end(PlaySettings), before);
        WidgetSystemConfiguration dialog(nullptr, panels);
        // From here on `panels` means the widgets found and hides the fixture's maker, which the
        // dialog above has already been given.
        const auto panels = child<QWidget>(&dialog, "scrollAreaWidgetContents")->findChildren<WidgetPlayerSettings *>();
        EXPECT_EQ(panels.size(), installed ? 4 : 0);
        dialog.loadSettingsToUi();
        dialog.applyUiToSettings();
        // Holds in both passes. With no panels, applying must leave the records alone and not fill
        // them with defaults.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(PlaySettings[i], before[i]) << "window " << i;
    }
}

TEST_F(SystemConfigurationTest, DefaultsRoundTripToo)
{
    const QStringList before = snapshot();
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    dialog.applyUiToSettings();
    QStringList expected = expectedAfterLoad(before);
    // MarkerSync is on by default, so this replacement finds nothing here. It keeps the
    // expectation the same as in the test with unusual values.
    expected.replaceInStrings(QStringLiteral("MarkerSync=false"), QStringLiteral("MarkerSync=true"));
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(SystemConfigurationTest, CloseButtonLeavesOnlyTheRenderer)
{
    setUnusualSettings();
    const QStringList before = snapshot();
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    // This edit has to be lost: closing must not copy any control into the settings.
    child<QLineEdit>(&dialog, "_lineEditUserName")->setText(QStringLiteral("changed"));
    QTimer::singleShot(0, &dialog, [&] { child<QPushButton>(&dialog, "_btnClose")->click(); });
    EXPECT_EQ(dialog.exec(), 0);
    // Closing does not undo the renderer change, because that was made by loading and not by
    // saving.
    EXPECT_EQ(snapshot(), expectedAfterLoad(before));
}

// One attempt to save: the account typed in, and whether Save takes it and closes the dialog.
struct AccountCase
{
    const char *user;
    const char *password;
    bool accepted;
};

TEST_F(SystemConfigurationTest, LockAccountIsChecked)
{
    // Each refused row breaks a single rule: an empty password, a space, a hyphen, an empty user
    // name, and letters outside ASCII. The last row shows that capitals and digits may be mixed.
    const AccountCase cases[] = {
        {"admin", "", false},       {"ad min", "90716", false}, {"admin", "pa-ss", false},
        {"", "90716", false},       {"admin", "\xC3\xA9t\xC3\xA9", false}, {"Admin7", "Pass99", true},
    };
    for (const AccountCase &c : cases) {
        SCOPED_TRACE(c.user);
        g_warnings.clear();
        // A new dialog for each row, so a refused entry cannot carry over to the next one.
        WidgetSystemConfiguration dialog(nullptr, panels);
        dialog.loadSettingsToUi();
        child<QLineEdit>(&dialog, "_lineEditUserName")->setText(QString::fromUtf8(c.user));
        child<QLineEdit>(&dialog, "_lineEditPassWord")->setText(QString::fromUtf8(c.password));
        bool stillOpen = false;
        // Queued before exec() so that it runs inside the dialog's loop. Pressing Save earlier
        // would leave no open dialog to look at.
        QTimer::singleShot(0, &dialog, [&] {
            child<QPushButton>(&dialog, "_btnSaveParameter")->click();
            // An accepted Save hides the dialog during the click, so visibility right after it
            // tells whether the account was refused.
            stillOpen = dialog.isVisible();
            if (stillOpen) {
                // A refused Save keeps what was typed, so the user can correct it.
                EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditPassWord")->text(), QString::fromUtf8(c.password));
                // A refused dialog stays open, and without this exec() would not return. The 0
                // expected below comes from here.
                dialog.reject();
            }
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, c.accepted ? 1 : 0);
        EXPECT_EQ(stillOpen, !c.accepted);
        // Exactly one warning per refused attempt and none for an accepted one.
        EXPECT_EQ(g_warnings, c.accepted ? QStringList()
                                         : QStringList{QStringLiteral("Account cannot be empty and only numbers and letters are allowed")});
    }
}

TEST_F(SystemConfigurationTest, WarningDialogShowsTheText)
{
    // Takes out the recorder that SetUp installed, so the real warning box opens.
    WidgetSystemConfiguration::setWarningShower(nullptr);
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    child<QLineEdit>(&dialog, "_lineEditPassWord")->clear();
    QString shown;
    // Two timers are needed because the click further down blocks. The outer one runs in the
    // dialog's loop and queues the inner one, which can then only fire from the loop of the
    // warning box.
    QTimer::singleShot(0, &dialog, [&] {
        // The warning runs its own loop; look at it from there, then dismiss both.
        QTimer::singleShot(0, [&] {
            QWidget *warning = QApplication::activeModalWidget();
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(warning->objectName(), QStringLiteral("DlgWarning"));
            EXPECT_EQ(warning->parentWidget(), nullptr);
            shown = warning->findChild<QLabel *>(QStringLiteral("_labelWarningText"))->text();
            warning->findChild<QPushButton *>(QStringLiteral("_btnYes"))->click();
        });
        // Returns only after the inner callback has pressed the button of the warning. The dialog
        // behind it must still be open then.
        child<QPushButton>(&dialog, "_btnSaveParameter")->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(shown, QStringLiteral("Account cannot be empty and only numbers and letters are allowed"));
}

TEST_F(SystemConfigurationTest, PageListAndStackIndexes)
{
    WidgetSystemConfiguration dialog(nullptr, panels);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("WidgetSystemConfiguration"));
    EXPECT_EQ(dialog.size(), QSize(800, 700));
    EXPECT_EQ(dialog.minimumSize(), QSize(800, 700));
    EXPECT_EQ(dialog.maximumSize(), QSize(800, 700));
    // Masked to the two flags of interest, since the window type and other bits are set as well.
    EXPECT_EQ(dialog.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
              Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto *list = child<QListWidget>(&dialog, "_listWidget");
    auto *stack = child<QStackedWidget>(&dialog, "_stackedWidget");
    // The position in this table is the page's index in the stack, and the entries below refer to
    // pages by that number.
    const char *pages[] = {"_pageLibFile", "_pageLock", "_pageLanguage", "_pageLocalStorage", "_pageLensControl",
                           "_pageRenderer", "_pageMarkers", "_pageTimeSettings", "_pageFeverScanning",
                           "_pagePlayerSettings", "_pageWebServer", "_pageTimingCommand", "_pageUnit",
                           "_pageMarker", "_pageReport", "_pageOptionalPages"};
    // Guards the loop below, which would otherwise use a null page if one were missing.
    ASSERT_EQ(stack->count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stack->widget(i)->objectName(), QLatin1String(pages[i]));
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(list->currentRow(), 0);
    // Row and stack index are not the same: the list has 9 entries for 16 pages. "Measurements" is
    // row 5 but opens page 6, and page 5, "_pageRenderer", has no entry.
    const std::pair<const char *, int> entries[] = {{"File", 0},        {"Lock", 1},          {"Language", 2},
                                                    {"Storage", 3},     {"Lens control", 4},  {"Measurements", 6},
                                                    {"Time Settings", 7}, {"Ruzid Orirning", 8},
                                                    {"Optional pages", 15}};
    ASSERT_EQ(list->count(), 9);
    // Runs backwards because row 0 is already current and selecting it first would change nothing.
    // Going down, each step is a real change, and the loop ends on row 0 with page 0 for the check
    // that follows.
    for (int row = 8; row >= 0; --row) {
        EXPECT_EQ(list->item(row)->text(), QLatin1String(entries[row].first));
        list->setCurrentRow(row);
        EXPECT_EQ(stack->currentIndex(), entries[row].second) << entries[row].first;
    }
    // An entry whose text is no page leaves the stack where it is.
    list->item(2)->setText(QStringLiteral("Other"));
    list->setCurrentRow(2);
    EXPECT_EQ(stack->currentIndex(), 0);
}

TEST_F(SystemConfigurationTest, OnlyEnglishIsOfferedAndHiddenControls)
{
    s_LanguageType = 2;
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    // These controls exist and can be found by name but are hidden one by one. The dialog is never
    // shown here, so isHidden() is the useful test; isVisible() would be false for every control.
    const char *hidden[] = {"_radioButtonSimplifiedChinese", "_radioButtonRussian", "_radioButtonSpanish",
                            "_radioButtonKorean", "_radioButtonGerman", "_btnUseDefault", "_groupBoxDistanceUnit",
                            "_groupBoxViewLogFiles", "_spinBoxSeqPacket", "_labelImage", "_lineEditImageDir",
                            "_browseImageDir"};
    for (const char *name : hidden)
        EXPECT_TRUE(child<QWidget>(&dialog, name)->isHidden()) << name;
    EXPECT_FALSE(child<QRadioButton>(&dialog, "_radioButtonEnglish")->isHidden());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "_radioButtonEnglish")->isChecked());
    // The lock password and the client secret are both masked on screen.
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditPassWord")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditRequstTokenAPIClientSecret")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QComboBox>(&dialog, "_cbRecordingMode")->count(), 3);
    EXPECT_EQ(child<QSpinBox>(&dialog, "_spinBoxVideoPacket")->suffix(), QStringLiteral("Minutes"));
    EXPECT_EQ(child<QSpinBox>(&dialog, "_spinBoxCaptureClearRegularly")->suffix(), QStringLiteral(" days Ago"));
    EXPECT_TRUE(dialog.imageFolderText().endsWith(QStringLiteral("/E:")));
}

TEST_F(SystemConfigurationTest, SequenceSizeLabel)
{
    WidgetSystemConfiguration dialog(nullptr, panels);
    auto *spin = child<QSpinBox>(&dialog, "_spinBoxSeqPacketSize");
    auto *label = child<QLabel>(&dialog, "_labelSeqPacketSize");
    // The label appears from 1024 upwards and shows the value divided by 1024 with one decimal:
    // 1536 gives "1.5 G". The second null case comes last to check that a label already shown is
    // hidden again.
    const std::pair<int, const char *> cases[] = {{1023, nullptr}, {1024, "1.0 G"}, {1536, "1.5 G"}, {10240, "10.0 G"}, {5, nullptr}};
    for (const auto &c : cases) {
        spin->setValue(c.first);
        EXPECT_EQ(!label->isHidden(), c.second != nullptr) << c.first;
        if (c.second) {
            EXPECT_EQ(label->text(), QLatin1String(c.second));
        }
    }
}

TEST_F(SystemConfigurationTest, PlayerSettingsResetStaysAfterClose)
{
    setUnusualSettings();
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    // The reset goes straight into the settings without waiting for Save, which is why the checks
    // after close() still see it.
    child<QPushButton>(&dialog, "_btnRestore2Default")->click();
    EXPECT_FALSE(child<QCheckBox>(&dialog, "_checkBoxEnablePlaySettings")->isChecked());
    dialog.close();
    PlayerSettings fresh;
    // The expected record comes from the same function that defines the defaults, so no values are
    // repeated here.
    initPlayerSettings(fresh);
    for (const PlayerSettings &p : PlaySettings)
        EXPECT_EQ(p, fresh);
    EXPECT_FALSE(enablePlaySettings);
    // The reset left the box unchecked, so the first click turns it on and enables the panels, and
    // the second turns both off again.
    child<QCheckBox>(&dialog, "_checkBoxEnablePlaySettings")->click();
    EXPECT_TRUE(child<QWidget>(&dialog, "scrollAreaWidgetContents")->isEnabled());
    child<QCheckBox>(&dialog, "_checkBoxEnablePlaySettings")->click();
    EXPECT_FALSE(child<QWidget>(&dialog, "scrollAreaWidgetContents")->isEnabled());
}

TEST_F(SystemConfigurationTest, ImmediateSettingsAndDefaults)
{
    setUnusualSettings();
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    // Loading has replaced the 1 set above, so the next click makes a real change back to 1.
    EXPECT_EQ(RendererType, 2);
    // This choice is written by the click itself, with no apply in between.
    child<QRadioButton>(&dialog, "_radioButtonGDI")->click();
    EXPECT_EQ(RendererType, 1);
    // The web server was on in the unusual settings, so one click turns it off and also disables
    // its host field.
    child<QCheckBox>(&dialog, "_checkBoxEnableWebServer")->click();
    EXPECT_FALSE(EnableWebServer);
    EXPECT_FALSE(child<QLineEdit>(&dialog, "_lineEditWebServerHost")->isEnabled());
    // The button is hidden in this dialog, but click() works on a hidden button as long as it is
    // enabled.
    child<QPushButton>(&dialog, "_btnUseDefault")->click();
    EXPECT_EQ(TempUnit, 0);
    EXPECT_EQ(s_LanguageType, 1);
    EXPECT_EQ(ReportPageSize, 0);
    EXPECT_TRUE(ReportUseLogo);
    EXPECT_EQ(ReportLogo, QStringLiteral("default"));
    EXPECT_TRUE(ReportHeader.isEmpty());
    // Only the field shows the default account; the setting behind it is checked at the end of the
    // test.
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditUserName")->text(), QStringLiteral("admin"));
    EXPECT_EQ(child<QListWidget>(&dialog, "_listWidgetLibFile")->count(), 0);
    EXPECT_EQ(LockUsername, QStringLiteral("op1"));  // the account itself waits for Save
}

// Takes the place of the system's folder chooser and checks the caption it is called with.
QString pickDataIr(QWidget *, const QString &caption)
{
    EXPECT_EQ(caption, QStringLiteral("Choose folder"));
    return QStringLiteral("C:/data/ir");
}

// An empty path is what a cancelled choice gives, and it must add nothing to the list.
QString pickNothing(QWidget *, const QString &)
{
    return QString();
}

TEST_F(SystemConfigurationTest, LibraryFoldersAreAddedAndRemoved)
{
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    auto *list = child<QListWidget>(&dialog, "_listWidgetLibFile");
    // Counted first, so the test does not depend on how many folders the list starts with.
    const int start = list->count();
    WidgetSystemConfiguration::setFolderPicker(&pickDataIr);
    child<QPushButton>(&dialog, "_browseDir")->click();
    // The same folder is added a second time on purpose: the list does not filter duplicates, so
    // the count grows by two.
    child<QPushButton>(&dialog, "_browseDir")->click();
    WidgetSystemConfiguration::setFolderPicker(&pickNothing);
    child<QPushButton>(&dialog, "_browseDir")->click();
    ASSERT_EQ(list->count(), start + 2);
    // Kept with this system's separators, so the folder stays usable here.
    EXPECT_EQ(list->item(start)->text(), QStringLiteral("C:/data/ir"));
    dialog.applyUiToSettings();
    // Both copies reach the setting, so duplicates are not dropped when applying either.
    EXPECT_EQ(LibraryDirs.count(QStringLiteral("C:/data/ir")), 2);
    // Removal works on the selected row and not on the text, so the second copy of the folder
    // stays.
    list->item(start)->setSelected(true);
    child<QPushButton>(&dialog, "_RemoveDir")->click();
    EXPECT_EQ(list->count(), start + 1);
}

TEST_F(SystemConfigurationTest, SaveFolderComesFromTheSaveAsDialog)
{
    QDir(app.path()).mkpath(QStringLiteral("lib/sub"));
    // The missing folder comes first, so the save-as dialog has to skip it and start on "lib".
    LibraryDirs = QStringList{app.file(QStringLiteral("missing")), app.file(QStringLiteral("lib"))};
    WidgetSystemConfiguration dialog(nullptr, panels);
    dialog.loadSettingsToUi();
    auto pressSaveInSaveAs = [] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), QStringLiteral("DlgSaveAs2Report"));
        // The dialog is opened for a folder only, so its name and type row must be hidden.
        // isVisibleTo() asks about that row relative to its own window.
        EXPECT_FALSE(w->findChild<QWidget *>(QStringLiteral("_widgetContainerInput"))->isVisibleTo(w));
        w->findChild<QPushButton *>(QStringLiteral("_btnSave"))->click();
    };
    // Has to be queued before the click, which does not return until the save-as dialog has
    // closed.
    QTimer::singleShot(0, pressSaveInSaveAs);
    child<QPushButton>(&dialog, "_btnSelectAlarmPath_Capture")->click();
    // Nothing was selected by hand, so this is the folder the save-as dialog started on, with the
    // trailing slash that GetSaveDir() adds.
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditAlarmPath_Capture")->text(), app.file(QStringLiteral("lib/")));

    // A cancelled choice keeps the text.
    QTimer::singleShot(0, [] {
        QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("_btnCancel"))->click();
    });
    child<QPushButton>(&dialog, "_btnSelectAlarmPath_Video")->click();
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditAlarmPath_Video")->text(), defaultVideoPath);

    QTimer::singleShot(0, [] {
        QWidget *w = QApplication::activeModalWidget();
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("_treeWidget"));
        // With the missing folder skipped, item 0 is "lib" and its first child is "sub".
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        w->findChild<QPushButton *>(QStringLiteral("_btnSave"))->click();
    });
    child<QPushButton>(&dialog, "_btnSelectAlarmPath_Seq")->click();
    EXPECT_EQ(child<QLineEdit>(&dialog, "_lineEditAlarmPath_Seq")->text(), app.file(QStringLiteral("lib/sub/")));
}

} // namespace

// One check box per optional page on its own page of the list: each shows its switch of
// "Pages" and Save writes only the switches that changed, with a tip that a restart applies
// them; an unchanged Save writes none and shows no tip.
TEST_F(SystemConfigurationTest, OptionalPagesAreSwitchedFromTheDialog)
{
    // The tip dialog is a local that is registered globally on the next line, so it has to be
    // unregistered before this function ends.
    DialogTip tip;
    setTipDialog(&tip);
    // The first text is the key of the switch and also the end of the check box's object name; the
    // second is the label shown to the user.
    const std::pair<const char *, const char *> boxes[] = {
        {"LogSearch", "Log Search"},
        {"TemperatureLog", "Temperature log"},
        {"IntelligentMonitoring", "Intelligent monitoring"},
        {"ThermalRadar", "Thermal Radar"},
        {"WebPages", "Web Page"},
        {"CustomerPtz", "Customer PTZ panel"},
        {"FieldOfView", "Two fields of view panel"},
        {"FactoryTest", "Factory test panel"},
    };
    struct Case
    {
        const char *name;
        QStringList onBefore;
        // Pressed in this order, and each click toggles, so a key listed twice ends where it
        // began.
        QStringList clicked;
        QStringList onAfter;
        bool tipShown;
    };
    // In the third row ThermalRadar goes off, CustomerPtz goes on and FactoryTest is left alone.
    // The last row clicks one box twice, which shows that Save compares the final state and does
    // not count clicks.
    const Case cases[] = {
        {"nothing changed", {"WebPages"}, {}, {"WebPages"}, false},
        {"one turned on", {}, {"LogSearch"}, {"LogSearch"}, true},
        {"one off, one on", {"ThermalRadar", "FactoryTest"}, {"ThermalRadar", "CustomerPtz"},
         {"FactoryTest", "CustomerPtz"}, true},
        {"on and off again", {}, {"TemperatureLog", "TemperatureLog"}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reading an empty object turns all switches off, so a case does not inherit those of the
        // one before.
        PageSwitches::read(QJsonObject());
        for (const QString &key : c.onBefore)
            PageSwitches::setEnabled(key, true);
        WidgetSystemConfiguration dialog(nullptr, panels);
        dialog.loadSettingsToUi();
        auto *list = child<QListWidget>(&dialog, "_listWidget");
        list->setCurrentRow(8);
        QWidget *page = child<QStackedWidget>(&dialog, "_stackedWidget")->currentWidget();
        ASSERT_EQ(page->objectName(), QStringLiteral("_pageOptionalPages"));
        for (const auto &b : boxes) {
            // The temporary name lives until the end of this full expression, so the pointer from
            // constData() stays valid during the call.
            auto *box = child<QCheckBox>(page, (QByteArray("_checkBoxPage") + b.first).constData());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QLatin1String(b.second));
            EXPECT_EQ(box->isChecked(), c.onBefore.contains(QLatin1String(b.first))) << b.first;
        }
        for (const QString &key : c.clicked)
            child<QCheckBox>(page, ("_checkBoxPage" + key).toLatin1().constData())->click();
        QStringList shown;
        // Connected after loading and clicking, so only tips raised by applying are recorded.
        const QMetaObject::Connection recording =
            QObject::connect(&tip, &DialogTip::signalShowTip, [&shown](const QString &text) { shown << text; });
        dialog.applyUiToSettings();
        // The lambda refers to this pass's `shown`, while `tip` lives on through all cases, so the
        // connection must end with the pass.
        QObject::disconnect(recording);
        for (const auto &b : boxes)
            EXPECT_EQ(PageSwitches::enabled(QLatin1String(b.first)), c.onAfter.contains(QLatin1String(b.first)))
                << b.first;
        // At most one tip per Save: the third case changes two switches and still shows a single
        // text.
        EXPECT_EQ(shown, c.tipShown ? QStringList{"Restart the program to apply the page changes."} : QStringList());
    }
    // A file that had no "Pages" group keeps none after an unchanged Save.
    PageSwitches::read(QJsonObject());
    {
        WidgetSystemConfiguration dialog(nullptr, panels);
        dialog.loadSettingsToUi();
        dialog.applyUiToSettings();
    }
    QJsonObject root;
    // Writing into an empty object shows what a save would add to the file; the group must not
    // appear just because the dialog was applied.
    PageSwitches::write(root);
    EXPECT_FALSE(root.contains(QStringLiteral("Pages")));
    setTipDialog(nullptr);
    // The switches are shared by the whole process, so they are left off for the tests that
    // follow.
    PageSwitches::read(QJsonObject());
}
