// The intelligent-monitoring page without a database: the settings file with the password in
// the credential store (read back with jq), the camera tree and its deployment colours, the
// page's log list and buttons, and the alarm statistics page.
#include "LogCapture.h"
#include "MonitoringSettingsFile.h"
#include "PictureServerAddress.h"
#include "MonitoringTestSupport.h"
#include "PicturePreviewThread.h"
#include "WidgetIntelligentMonitoring.h"
#include "WidgetIntelligentMonitoring_AlarmStatistics.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the external jq program, so the files are judged by a JSON reader other than the page's
// own. With -c the result is compact JSON text: strings keep their quotes, and a filter with
// commas gives one line per value. A failed run is reported through EXPECT, and the caller still
// gets whatever was printed.
QString jq(const QString &filter, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("jq"), {QStringLiteral("-c"), filter, path});
    EXPECT_TRUE(p.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Compares with EXPECT, so one call reports every differing field. Failures point at the lines in
// here, so callers that loop set SCOPED_TRACE to name their row. The picture server port is not
// compared; tests that care check it themselves.
void expectSettings(const DataBaseSettings &s, int kind, const QString &host, int port, const QString &user,
                    const QString &password, const QString &db)
{
    EXPECT_EQ(s.kind, kind);
    EXPECT_EQ(s.host, host);
    EXPECT_EQ(s.port, port);
    EXPECT_EQ(s.user, user);
    EXPECT_EQ(s.password, password);
    EXPECT_EQ(s.databaseName, db);
}

TEST(MonitoringSettings, NoFileKeepsTheDefaultsAndExitWritesThemWithThePasswordOnlyInTheStore)
{
    MonitoringFolder f;
    {
        // The inner block ends the control's life before the file is read, because the settings
        // are written when the control is destroyed.
        auto c = f.control();
        expectSettings(c->GetDataBaseSettings(), 1, "127.0.0.1", 1433, "root", "vemb", "QTDSN");
    }
    const QByteArray file = f.readSettings();
    // The comparison is byte for byte, so it also fixes the key spelling, the key order (capitals
    // sort before small letters) and the absence of white space.
    EXPECT_EQ(file, QByteArray(R"({"database":{"DatabaseName":"QTDSN","HostName":"127.0.0.1","UserName":"root","dataBasePort":1433,"dataBastType":1,"pictureServerPort":9090}})"));
    EXPECT_EQ(jq(".database.dataBastType, .database.HostName, .database.dataBasePort, .database.UserName, .database.DatabaseName",
                 f.settingsPath()),
              QStringLiteral("1\n\"127.0.0.1\"\n1433\n\"root\"\n\"QTDSN\""));
    EXPECT_EQ(jq(".database | has(\"Password\")", f.settingsPath()), QStringLiteral("false"));
    EXPECT_EQ(f.storedPassword(), QStringLiteral("vemb"));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(f.storePath()).constData(), &st), 0);
    // The mask drops the file type bits that stat puts into st_mode. What remains must be exactly
    // read and write for the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The escaped quote belongs to the expected text because jq prints a string value with its
    // quotes. The prefix shows that the entry holds protected text under this credential name.
    EXPECT_TRUE(jq(".MsSqlServerConnect", f.storePath()).startsWith(QStringLiteral("\"enc1:")));
    EXPECT_FALSE(f.allBytes().contains("vemb")) << "clear text password found";
}

TEST(MonitoringSettings, FilesAsReadTable)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        const char *host;
        int port;
        const char *user;
        const char *db;
    };
    // Every row expects kind 1, the first one too, although its file says 0. Only a whole number
    // is taken as a port: 3306.5 and "3306" both fall back to 1433, while the plain 1 in the fifth
    // row is kept. The last row is an ordinary literal because a raw string would not turn
    // \xd6\xd0 into two bytes; read as GB18030 they are the single character U+4E2D.
    const Case cases[] = {
        {"ODBC kind loads as MySQL", R"({"database":{"dataBastType":0,"HostName":"db.example","dataBasePort":3306,"UserName":"u","DatabaseName":"wqk"}})", "db.example", 3306, "u", "wqk"},
        {"no host is empty, no port is 1433", R"({"database":{"dataBastType":1,"UserName":"u","DatabaseName":"wqk"}})", "", 1433, "u", "wqk"},
        {"fractional port is 1433", R"({"database":{"HostName":"h","dataBasePort":3306.5,"UserName":"u","DatabaseName":"d"}})", "h", 1433, "u", "d"},
        {"port as text is 1433", R"({"database":{"HostName":"h","dataBasePort":"3306","UserName":"u","DatabaseName":"d"}})", "h", 1433, "u", "d"},
        {"non-string members are empty", R"({"database":{"HostName":5,"dataBasePort":1,"UserName":[],"DatabaseName":{}}})", "", 1, "", ""},
        {"GB18030 text", QByteArray("{\"database\":{\"HostName\":\"h\",\"UserName\":\"\xd6\xd0\",\"DatabaseName\":\"d\"}}"), "h", 1433, "\u4e2d", "d"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps a file or store entry saved by one row from reaching the
        // next. The control is declared after it and so is destroyed first, while the folder still
        // exists.
        MonitoringFolder f;
        f.writeSettings(c.file);
        auto control = f.control();
        // No password in file or store: empty.
        expectSettings(control->GetDataBaseSettings(), 1, QString::fromUtf8(c.host), c.port, QString::fromUtf8(c.user), "",
                       QString::fromUtf8(c.db));
    }
}

// A file without a usable "database" object counts as damaged as a whole, so even the default
// password stays. That differs from a readable file lacking a password, which loads as an empty
// one.
TEST(MonitoringSettings, DamagedFilesKeepTheSettings)
{
    // The last entry gives its length because it contains a zero byte; built from the bare
    // literal, the array would stop there and hold two bytes instead of four.
    const QByteArray damaged[] = {"", "{", "[1,2]", R"({"database":[1]})", R"({"db":{}})", R"({"database":"x"})",
                                  QByteArray("\xff\xfe\x00{", 4)};
    for (const QByteArray &bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        MonitoringFolder f;
        f.writeSettings(bytes);
        {
            auto c = f.control();
            expectSettings(c->GetDataBaseSettings(), 1, "127.0.0.1", 1433, "root", "vemb", "QTDSN");
        }
        // The save at exit keeps what the damaged file held aside.
        QFile bad(f.settingsPath() + ".bad");
        // The empty first entry needs its .bad file as well, so opening it is a check of its own:
        // reading a file that was never made would also give no bytes.
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), bytes);
        // jq can read the settings file again, so the save replaced the damaged content with a
        // complete document and did not merely copy it aside.
        EXPECT_EQ(jq(".database.HostName", f.settingsPath()), QStringLiteral("\"127.0.0.1\""));
    }
}

TEST(MonitoringSettings, OlderFilesPasswordMovesToTheStoreAtTheNextSave)
{
    MonitoringFolder f;
    f.writeSettings(R"({"database":{"dataBastType":1,"HostName":"h","dataBasePort":3306,"UserName":"u","Password":"it's-old","DatabaseName":"d"}})");
    {
        auto c = f.control();
        EXPECT_EQ(c->GetDataBaseSettings().password, QStringLiteral("it's-old"));
        // Loading alone leaves the store untouched. The password moves there only with the save in
        // the next step, which also drops the member from the settings file.
        EXPECT_EQ(f.storedPassword(), QStringLiteral("<none>"));
        c->saveMonitoringJson();
        EXPECT_EQ(jq(".database | has(\"Password\")", f.settingsPath()), QStringLiteral("false"));
        EXPECT_EQ(f.storedPassword(), QStringLiteral("it's-old"));
    }
    // Read back from the store alone; a changed password replaces it there.
    auto c = f.control();
    EXPECT_EQ(c->GetDataBaseSettings().password, QStringLiteral("it's-old"));
    // The settings are fetched as a whole, changed in one field and handed back, so the other
    // fields keep what was loaded.
    DataBaseSettings s = c->GetDataBaseSettings();
    s.password = QStringLiteral("new-pw");
    c->SetDataBaseSettings(s);
    c->saveMonitoringJson();
    EXPECT_EQ(f.storedPassword(), QStringLiteral("new-pw"));
    EXPECT_FALSE(f.allBytes().contains("it's-old"));
    EXPECT_FALSE(f.allBytes().contains("new-pw"));
}

TEST(MonitoringSettings, AStoreThatCannotProtectKeepsNothingInClear)
{
    MonitoringFolder f;
    // The first function protects and the second unprotects. An empty result from the first means
    // that protection failed, and the store must then write nothing rather than fall back to the
    // plain text.
    auto store = std::make_shared<CredentialStore>(
        f.storePath(), [](const QString &) { return QString(); }, [](const QString &, QString *) { return false; });
    // The capture starts before the control exists, so it also sees messages from the save made
    // when the control is destroyed.
    LogCapture log;
    {
        // Built directly and not through the folder's helper, because this control has to use the
        // failing store. Leaving the block triggers the save.
        WIM_Control c(f.settingsPath(), store);
    }
    EXPECT_TRUE(log.contains(QStringLiteral("credential not stored")));
    EXPECT_FALSE(QFile::exists(f.storePath()));
    EXPECT_EQ(jq(".database | has(\"Password\")", f.settingsPath()), QStringLiteral("false"));
    EXPECT_FALSE(f.allBytes().contains("vemb"));
}

TEST(MonitoringSettings, CredentialStoreKeepsEntriesByNameAndRejectsAnotherKey)
{
    MonitoringFolder f;
    auto store = f.store();
    ASSERT_TRUE(store->store("a", "secret-a"));
    ASSERT_TRUE(store->store("b", "secret-b"));
    QString out;
    ASSERT_TRUE(store->lookup("a", &out));
    EXPECT_EQ(out, "secret-a");
    ASSERT_TRUE(store->store("a", ""));  // an empty secret removes the entry
    EXPECT_FALSE(store->lookup("a", &out));
    // The second entry is read after the first was removed, which shows that removal rewrites the
    // store without losing its other names.
    ASSERT_TRUE(store->lookup("b", &out));
    EXPECT_EQ(out, "secret-b");
    // Another user's key cannot read it.
    SecretProtector other(f.dir.path() + "/other/secret.key");
    // Both stores use the same file and differ only in the key, so the failing lookup is due to
    // the key and not to an absent entry. The lambdas hold the protector by reference, so it has
    // to be declared before the store and outlive it.
    CredentialStore foreign(f.storePath(), [&](const QString &p) { return other.protect(p); },
                            [&](const QString &t, QString *p) { return other.unprotect(t, p); });
    EXPECT_FALSE(foreign.lookup("b", &out));
}

// Fixture with a page on a temporary settings folder. The folder member stands before the page, so
// it is built first and destroyed last, and the page can still save into it on its way out.
class Page : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // release() gives up the unique_ptr's ownership, so from here on the control lives and
        // ends with the page. ExitSavesTheFieldsApplied depends on that, as destroying the page
        // must write the settings.
        page = std::make_unique<WidgetIntelligentMonitoring>(nullptr, f.control().release());
        tree = page->findChild<QTreeWidget *>("_treeWidget");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the tree
        // without checking it again.
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override
    {
        // The page goes before the connection is forgotten. A test may already have destroyed it;
        // resetting an empty pointer does nothing.
        page.reset();
        forgetConnection();
    }
    // Builds a record from a path of up to five levels. The path must not be empty, since its last
    // part becomes the camera's name; levels beyond its end become empty strings.
    static CameraInfoRecord camera(int no, const QStringList &path, int deployed)
    {
        CameraInfoRecord r;
        r.cameraNo = no;
        r.name = path.last();
        for (int i = 0; i < 5; ++i)
            r.level[i] = path.value(i);
        r.deployed = deployed;
        return r;
    }
    // The tree as text: one line per item, indented by depth, with "*" for not deployed.
    QString shape() const
    {
        QStringList lines;
        // A std::function held by reference lets the lambda call itself for the children.
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            // Deployment is read back from the background colour alone, so an item counts as
            // deployed whenever its colour is not exactly the one for not deployed.
            const bool notDeployed = item->background(0).color() == WidgetIntelligentMonitoring::notDeployedColor();
            // The camera number sits in the item's user data; a level without one reads as 0 and
            // prints no number. Camera 12 at depth 4 and not deployed gives eight spaces and then
            // "cam2* #12".
            lines << QString(depth * 2, ' ') + item->text(0) + (notDeployed ? "*" : "")
                    + (item->data(0, Qt::UserRole).toInt() ? QStringLiteral(" #%1").arg(item->data(0, Qt::UserRole).toInt()) : "");
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines.join('\n');
    }
    // Returns the first exact match at any depth, or null. The tests use the result unchecked and
    // therefore pass only texts that occur once in their tree.
    QTreeWidgetItem *find(const QString &text) const
    {
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    MonitoringFolder f;
    std::unique_ptr<WidgetIntelligentMonitoring> page;
    QTreeWidget *tree = nullptr;
};

TEST_F(Page, TreeMergesCommonLevelsAndARepeatedPathAddsNothing)
{
    LogCapture log;
    page->AddTreeItem(camera(11, {"A", "B", "C", "D", "cam1"}, 1));
    page->AddTreeItem(camera(12, {"A", "B", "X", "Y", "cam2"}, 0));
    page->AddTreeItem(camera(13, {"E", "F", "G", "H", "cam3"}, 1));
    EXPECT_EQ(log.count("Exist?"), 0);
    // Same path as camera 11 but another number and deployment state. The existing item must keep
    // both its number and its colour, and only the log tells of the attempt.
    page->AddTreeItem(camera(14, {"A", "B", "C", "D", "cam1"}, 0));
    EXPECT_EQ(log.count("Reruvere-VID: AddTreeItem Exist? "), 1);
    // Cameras 11 and 12 share A and B and branch below B. Only the item of camera 12 has the mark,
    // so adding a camera that is not deployed does not colour the levels above it.
    EXPECT_EQ(shape(), QStringLiteral("A\n  B\n    C\n      D\n        cam1 #11\n    X\n      Y\n        cam2* #12\n"
                                      "E\n  F\n    G\n      H\n        cam3 #13"));
    EXPECT_EQ(find("cam1")->icon(0).isNull(), false);
    EXPECT_TRUE(find("B")->isExpanded());
}

TEST_F(Page, SelectionGivesItsCamerasAndRecoloursItsItems)
{
    page->AddTreeItem(camera(11, {"A", "B", "C", "D", "cam1"}, 0));
    page->AddTreeItem(camera(12, {"A", "B", "X", "Y", "cam2"}, 0));
    page->AddTreeItem(camera(13, {"E", "F", "G", "H", "cam3"}, 0));
    struct Case
    {
        const char *select;
        std::vector<int> cameras;
    };
    // Selecting a level yields all cameras below it in tree order, and selecting a camera yields
    // just that one. The null row selects nothing and expects an empty list.
    const Case cases[] = {{"A", {11, 12}}, {"B", {11, 12}}, {"X", {12}}, {"cam1", {11}}, {"E", {13}}, {nullptr, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select ? c.select : "nothing");
        tree->clearSelection();
        if (c.select)
            find(c.select)->setSelected(true);
        EXPECT_EQ(page->GetSelectedCameraNos(), c.cameras);
    }
    page->SetAllItemsDeployColor(false);
    // The last row of the table left nothing selected, so B is now the whole selection. The colour
    // spreads down from B to both cameras but not up to A, and the E branch stays as it was.
    find("B")->setSelected(true);
    page->SetSelectedItemDeployColor(true);
    EXPECT_EQ(shape(), QStringLiteral("A*\n  B\n    C\n      D\n        cam1 #11\n    X\n      Y\n        cam2 #12\n"
                                      "E*\n  F*\n    G*\n      H*\n        cam3* #13"));
    page->SetAllItemsDeployColor(true);
    EXPECT_FALSE(shape().contains('*'));
}

TEST_F(Page, ElevenLogLinesKeepTheTenNewest)
{
    auto *list = page->findChild<QListWidget *>("_listWidgetLog");
    for (int i = 1; i <= 11; ++i)
        page->GetControl()->AddLog(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(0)->text(), "line 11");
    EXPECT_EQ(list->item(9)->text(), "line 2");
}

TEST_F(Page, FormButtonsAndFields)
{
    auto *stack = page->findChild<QStackedWidget *>("_stackedWidget");
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(page->findChild<QPushButton *>("_btnShowPageMain")->isChecked());
    const char *buttons[] = {"_btnShowPageMain", "_btnShowPageAlarmRecord", "_btnShowPageStatistics", "_btnShowPageManager"};
    // This order never clicks the button of the page already shown, so each click has to switch
    // pages, and the loop ends on the main page again.
    for (int i : {3, 1, 2, 0}) {
        QTest::mouseClick(page->findChild<QPushButton *>(buttons[i]), Qt::LeftButton);
        EXPECT_EQ(stack->currentIndex(), i);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(page->findChild<QPushButton *>(buttons[j])->isChecked(), i == j);
    }
    auto *kind = page->findChild<QComboBox *>("_comboBoxDataBaseType");
    EXPECT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_FALSE(kind->isEnabled());
    EXPECT_EQ(page->findChild<QLineEdit *>("_lineEditPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->findChild<QLineEdit *>("_lineEditDataBasePort")->text(), "1433");
    EXPECT_EQ(page->findChild<QLineEdit *>("_lineEditSearch")->placeholderText(), "Search");
    EXPECT_EQ(page->title(), QStringLiteral("智能监控"));

    // Applying: a port that is not a number is 0.
    page->findChild<QLineEdit *>("_lineEditHostName")->setText("10.1.2.3");
    // The third character is a letter. The form turns such text into 0, unlike the settings file,
    // where an unusable port becomes 1433.
    page->findChild<QLineEdit *>("_lineEditDataBasePort")->setText("33o6");
    page->findChild<QLineEdit *>("_lineEditPassword")->setText("pw'\"");
    QTest::mouseClick(page->findChild<QPushButton *>("_btnApplyDataBaseSettings"), Qt::LeftButton);
    expectSettings(page->GetControl()->GetDataBaseSettings(), 1, "10.1.2.3", 0, "root", "pw'\"", "QTDSN");
    // Typing alone does not change the control's settings: refresh fills the field from the
    // control and so brings back the last applied host.
    page->findChild<QLineEdit *>("_lineEditHostName")->setText("changed");
    QTest::mouseClick(page->findChild<QPushButton *>("_btnRefreshDataBaseSettings"), Qt::LeftButton);
    EXPECT_EQ(page->findChild<QLineEdit *>("_lineEditHostName")->text(), "10.1.2.3");
    QTest::mouseClick(page->findChild<QCheckBox *>("_checkBoxEnableLog"), Qt::LeftButton);
    EXPECT_TRUE(page->GetControl()->IsLogEnabled());
}

TEST_F(Page, ReturnInTheSearchFieldChangesNothing)
{
    page->AddTreeItem(camera(11, {"A", "B", "C", "D", "cam1"}, 1));
    find("C")->setSelected(true);
    const QString before = shape();
    auto *search = page->findChild<QLineEdit *>("_lineEditSearch");
    // The text names an existing camera that is not the selected item, so a jump of the selection
    // would be noticed below.
    search->setText("cam1");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(shape(), before);
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems().first()->text(0), "C");
    EXPECT_EQ(page->findChild<QStackedWidget *>("_stackedWidget")->currentIndex(), 0);
}

TEST_F(Page, ExitSavesTheFieldsApplied)
{
    page->findChild<QLineEdit *>("_lineEditHostName")->setText("10.9.9.9");
    QTest::mouseClick(page->findChild<QPushButton *>("_btnApplyDataBaseSettings"), Qt::LeftButton);
    // Destroying the page runs the exit save. The folder belongs to the fixture and is still there
    // to be read.
    page.reset();
    EXPECT_EQ(jq(".database.HostName", f.settingsPath()), QStringLiteral("\"10.9.9.9\""));
}

TEST_F(Page, MonitoringWithoutADatabaseLeavesTreeAndWallAlone)
{
    // Port 1 on loopback: nothing listens, the connection fails at once.
    DataBaseSettings s = page->GetControl()->GetDataBaseSettings();
    s.port = 1;
    page->GetControl()->SetDataBaseSettings(s);
    int prompts = 0;
    // The counter takes the place of the prompt, so a failed connection does not wait for a user.
    // Two clicks on start must raise it once only.
    page->GetControl()->setConnectFailurePrompt([&](const QString &) { ++prompts; });
    page->AddTreeItem(camera(11, {"A", "B", "C", "D", "cam1"}, 1));
    auto *wall = page->findChild<WidgetIntelligentMonitoring_PicturePreview *>("_pagePicturePreview");
    // A cell that already shows a camera: neither stopped nor replaced by the failed start.
    wall->setCellCamera(0, camera(11, {"A", "B", "C", "D", "cam1"}, 1));
    // Fatal, because the checks after the clicks use this thread without testing it again.
    ASSERT_NE(wall->cell(0)->downloadThread(), nullptr);
    // Fetched before the clicks, so the checks at the end look at the thread that existed before
    // the failed starts.
    PicturePreviewThread *polling = page->GetControl()->pollingThread();
    LogCapture log;
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(page->GetControl()->IsDataBaseOpen());
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(wall->cell(0)->downloadThread()->isTaskRunning());
    EXPECT_EQ(wall->cell(0)->titleText(), "cam1");
    // Starts at 1 because cell 0 holds the camera set above. The other cells must still be in
    // their unused state: no thread, number 0, no title and alarm -1.
    for (int i = 1; i < WidgetIntelligentMonitoring_PicturePreview::kCellCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wall->cell(i)->downloadThread(), nullptr);
        EXPECT_EQ(wall->cell(i)->cameraNo(), 0);
        EXPECT_EQ(wall->cell(i)->titleText(), "");
        EXPECT_FALSE(wall->cell(i)->isAlarmShown());
        EXPECT_EQ(wall->cellAlarm(i), -1);
    }
    // The polling thread was never started and has no window table.
    EXPECT_FALSE(polling->IsPolling());
    // A QThread that has run reports isFinished() as true afterwards. Neither running nor finished
    // therefore means never started, which isRunning() alone could not tell.
    EXPECT_FALSE(polling->isRunning());
    EXPECT_FALSE(polling->isFinished());
    EXPECT_EQ(polling->WndNo(0), 0);
    EXPECT_EQ(polling->GetPagePicturePreview(), nullptr);
    EXPECT_EQ(log.count("Reruvere-VID: enter PicturePreviewThread"), 0);
}

TEST(AlarmStatistics, CountsAndShares)
{
    WidgetIntelligentMonitoring_AlarmStatistics page;
    auto text = [&](const char *name) { return page.findChild<QLabel *>(name)->text(); };
    // The form's own texts have no blank before the percent sign, while showStatistics() writes
    // one, so the two zero states can be told apart.
    EXPECT_EQ(text("_labelFalseAlarmPercentage"), "0.00%");
    EXPECT_EQ(text("_labelProcessedPercentage"), "0.00%");
    struct Case
    {
        int total, real, notHandled;
        const char *falseShare, *processedShare, *falseCount, *trueCount, *alarmCount, *processedCount;
    };
    // In these rows the third number appears as the false alarm count, and the processed count is
    // the second plus the third. For 8, 3, 1 that makes 3 + 1 = 4 processed, 4 / 8 = 50.00 % and 1
    // / 8 = 12.50 %. A total of 0 must give 0.00 % for both shares instead of a division by zero.
    const Case cases[] = {
        {8, 3, 1, "12.50 %", "50.00 %", "1", "3", "8", "4"},
        {3, 1, 1, "33.33 %", "66.67 %", "1", "1", "3", "2"},
        {0, 0, 0, "0.00 %", "0.00 %", "0", "0", "0", "0"},
        {7, 7, 0, "0.00 %", "100.00 %", "0", "7", "7", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        page.showStatistics(c.total, c.real, c.notHandled);
        EXPECT_EQ(text("_labelFalseAlarmPercentage"), c.falseShare);
        EXPECT_EQ(text("_labelProcessedPercentage"), c.processedShare);
        EXPECT_EQ(text("_labelFalseAlarmCount"), c.falseCount);
        EXPECT_EQ(text("_labelTrueAlarmCount"), c.trueCount);
        EXPECT_EQ(text("_labelAlarmCount"), c.alarmCount);
        EXPECT_EQ(text("_labelProcessedCount"), c.processedCount);
        // The camera pane has no source and keeps its form texts.
        EXPECT_EQ(text("label_5"), "0.00%");
        EXPECT_EQ(text("label_8"), "0");
        EXPECT_EQ(text("label_15"), "0");
    }
}

TEST(AlarmStatistics, QuickRangesAndNoController)
{
    WidgetIntelligentMonitoring_AlarmStatistics page;
    auto *begin = page.findChild<QDateEdit *>("_dateEditBegin");
    auto *end = page.findChild<QDateEdit *>("_dateEditEnd");
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(page.findChild<QPushButton *>("_btnLastWeek")->isChecked());
    EXPECT_EQ(end->date(), today);
    // The preselected range begins five days before today; the month button moves only the
    // beginning, to 30 days before, and the end stays today.
    EXPECT_EQ(begin->date(), today.addDays(-5));
    QTest::mouseClick(page.findChild<QPushButton *>("_btnLastMonth"), Qt::LeftButton);
    EXPECT_FALSE(page.findChild<QPushButton *>("_btnLastWeek")->isChecked());
    EXPECT_EQ(begin->date(), today.addDays(-30));
    EXPECT_EQ(end->date(), today);
    QTest::mouseClick(page.findChild<QPushButton *>("_btnLastWeek"), Qt::LeftButton);
    EXPECT_EQ(begin->date(), today.addDays(-5));
    // No controller: the search changes nothing.
    page.showStatistics(8, 3, 1);
    QTest::mouseClick(page.findChild<QPushButton *>("_btnSearch"), Qt::LeftButton);
    EXPECT_EQ(page.findChild<QLabel *>("_labelFalseAlarmPercentage")->text(), "12.50 %");
    EXPECT_EQ(page.findChild<QLabel *>("_labelAlarmCount")->text(), "8");
}

TEST(MonitoringSettingsFileTest, SerializedSettingsReadBack)
{
    DataBaseSettings s;
    // The quote here and the backslash in the user name need escaping in JSON, and the host also
    // has characters outside ASCII; all must survive the round trip. The port is the highest
    // possible one.
    s.host = QStringLiteral("主机\"x");
    s.port = 65535;
    s.user = QStringLiteral("u\\v");
    s.databaseName = QString();
    s.pictureServerPort = 18080;
    DataBaseSettings back;
    // Filled beforehand, so the check for an empty value below proves that parse() clears it when
    // the file has no password.
    QString legacy = "x";
    ASSERT_TRUE(MonitoringSettingsFile::parse(MonitoringSettingsFile::serialize(s), &back, &legacy));
    // The password is compared with itself, which takes it out of this check, since serialized
    // settings do not carry it. The null database name comes back as an empty string.
    expectSettings(back, 1, s.host, 65535, s.user, back.password, "");
    EXPECT_EQ(back.pictureServerPort, 18080);
    EXPECT_TRUE(legacy.isEmpty());
    EXPECT_FALSE(MonitoringSettingsFile::serialize(s).contains('\n'));
}

} // namespace

namespace {
TEST(MonitoringSettingsFileTest, PictureServerPortIsTheDefaultWhenMissingOrOutOfRange)
{
    // The values 0 and 65536 lie just outside the valid range of 1 to 65535. A number written as
    // text is not converted, so "8081" in quotes gives the default while the plain 8081 is taken.
    const struct { const char *json; int port; } cases[] = {
        {R"({"database":{"HostName":"h"}})", 9090},
        {R"({"database":{"HostName":"h","pictureServerPort":8081}})", 8081},
        {R"({"database":{"HostName":"h","pictureServerPort":0}})", 9090},
        {R"({"database":{"HostName":"h","pictureServerPort":65536}})", 9090},
        {R"({"database":{"HostName":"h","pictureServerPort":"8081"}})", 9090},
    };
    for (const auto &c : cases) {
        DataBaseSettings s;
        // The null last argument shows that a caller with no interest in an older file's password
        // may leave it out.
        ASSERT_TRUE(MonitoringSettingsFile::parse(c.json, &s, nullptr)) << c.json;
        EXPECT_EQ(s.pictureServerPort, c.port) << c.json;
    }
}

TEST(PictureServerAddressTest, MapsTheTablesPathsAndFetchesOnlyTheServersAddresses)
{
    const PictureServerAddress server(QStringLiteral("127.0.0.1"), 18080);
    // The prefix must match exactly, in letter case and in the kind of slash, before it is
    // replaced by the server's address; in the first row what follows it, \cam3\p.jpg, becomes
    // /cam3/p.jpg. A path that does not match only gets forward slashes. Fetching needs plain
    // http, the server's own host and port, and no user name in the address.
    const struct { const char *path; const char *prefix; const char *address; bool fetchable; } cases[] = {
        {"d:\\wqk\\cam3\\p.jpg", "d:\\wqk", "http://127.0.0.1:18080/cam3/p.jpg", true},
        {"d:/wqk/2020/a.jpg", "d:/wqk", "http://127.0.0.1:18080/2020/a.jpg", true},
        {"d:/wqk/p.jpg", "d:\\wqk", "d:/wqk/p.jpg", false},
        {"D:\\WQK\\p.jpg", "d:\\wqk", "D:/WQK/p.jpg", false},
        {"http://127.0.0.1:18080/x.jpg", "d:/wqk", "http://127.0.0.1:18080/x.jpg", true},
        {"http://127.0.0.1:9090/x.jpg", "d:/wqk", "http://127.0.0.1:9090/x.jpg", false},
        {"http://evil.example:18080/x.jpg", "d:/wqk", "http://evil.example:18080/x.jpg", false},
        {"https://127.0.0.1:18080/x.jpg", "d:/wqk", "https://127.0.0.1:18080/x.jpg", false},
        {"file:///etc/passwd", "d:/wqk", "file:///etc/passwd", false},
        {"http://u:p@127.0.0.1:18080/x.jpg", "d:/wqk", "http://u:p@127.0.0.1:18080/x.jpg", false},
        {"", "d:/wqk", "", false},
    };
    for (const auto &c : cases) {
        const QString mapped = server.Map(QString::fromUtf8(c.path), QString::fromUtf8(c.prefix));
        EXPECT_EQ(mapped, QString::fromUtf8(c.address)) << c.path;
        // The test is made on the mapped address, the form in which a path would be requested, and
        // not on the path from the table.
        EXPECT_EQ(server.IsFetchable(mapped), c.fetchable) << c.path;
    }
}

TEST(PollingThread, WindowTableKeepsItsBoundsAndAThreadWithoutConnectionEndsAtOnce)
{
    PicturePreviewThread thread;
    LogCapture log;
    // The table has 256 entries, 0 to 255. Both ends are written, and then the first index beyond
    // each end, which must be ignored when writing and read as 0.
    thread.SetWndNo(0, 7);
    thread.SetWndNo(255, 9);
    thread.SetWndNo(256, 5);
    thread.SetWndNo(-1, 5);
    EXPECT_EQ(thread.WndNo(0), 7);
    EXPECT_EQ(thread.WndNo(255), 9);
    EXPECT_EQ(thread.WndNo(256), 0);
    EXPECT_EQ(thread.WndNo(-1), 0);
    for (int i = 1; i < 255; ++i)
        ASSERT_EQ(thread.WndNo(i), 0) << i;
    // Only the two entries inside the table were taken.
    EXPECT_EQ(log.lines().filter("Reruvere-VID: SetWndNo"), (QStringList{"Reruvere-VID: SetWndNo 0 7", "Reruvere-VID: SetWndNo 255 9"}));
    // Without a connection name the thread runs once and ends at once.
    EXPECT_FALSE(thread.isFinished());
    thread.StartPolling();
    // The wait is fatal on timeout because the checks that follow hold only once the thread has
    // ended.
    ASSERT_TRUE(thread.wait(60000)) << "not within 60 s";
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.IsPolling());
    // One enter and one leave message show that the thread's function really ran and returned, and
    // that the end was not just a start that never happened.
    EXPECT_EQ(log.count("Reruvere-VID: enter PicturePreviewThread"), 1);
    EXPECT_EQ(log.count("Reruvere-VID: leave PicturePreviewThread"), 1);
    EXPECT_EQ(thread.ownConnectionName(), "");
    // The window table outlasts the run, so it has to be cleared explicitly; both end entries go
    // back to 0.
    thread.ClearWndNo();
    EXPECT_EQ(thread.WndNo(0), 0);
    EXPECT_EQ(thread.WndNo(255), 0);
    thread.StopPolling();
    EXPECT_FALSE(thread.IsPolling());
    // A stop does not run the thread again.
    EXPECT_EQ(log.count("Reruvere-VID: enter PicturePreviewThread"), 1);
}
} // namespace
