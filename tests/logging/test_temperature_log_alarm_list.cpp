// The alarm log page offscreen on an SQLite file and on Debian's MariaDB server started by the
// test, checked with each backend's CLI: paging, the rows, deleting (files only inside the
// program's picture folders), clear-all, copying out, the preview and the disabled actions.
#include "DebugExeParams.h"
#include "ImageLabel.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempLogBackends.h"
#include "WLM_Control.h"
#include "WidgetLogManagement_AlarmList.h"
#include "ui_WidgetLogManagement_AlarmList.h"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The MariaDB server is shared by the tests that need it, so it is stopped once, after the last
// test, and not by the fixture.
class StopServer : public ::testing::Environment
{
public:
    void TearDown() override { stopSharedMariaDb(); }
};
// GoogleTest takes ownership of the object and deletes it. The variable exists so that the
// registration runs during static initialisation, before the tests start.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new StopServer);

// Noon in local time, like the times shown in the page's date editors, so the tests do not depend
// on the time zone.
const qint64 kT0 = QDateTime(QDate(2024, 3, 15), QTime(12, 0, 0)).toMSecsSinceEpoch();
const QString kGate = QStringLiteral("112233445566");
const QString kStray = QStringLiteral("AABBCCDDEEFF"); // not in the device list

// What a rich-text or plain tool tip shows.
QString shownText(const QString &tip)
{
    QTextDocument doc;
    // Qt's own guess decides how the tip is read, as in a label with automatic text format. A
    // plain path that looks like markup would be read as HTML and lose characters, and the
    // comparison would show it.
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    return doc.toPlainText();
}

// The target of the first link of a label's rich text.
QString linkTarget(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    // Links are a property of the text fragments inside each block, so both levels are walked. The
    // target comes back with its HTML entities already decoded and can be compared with a plain
    // path; without a link the result is empty.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return it.fragment().charFormat().anchorHref();
    return {};
}

// Creates the parent folders as well. The format is given explicitly and does not depend on the
// suffix, and the result is false when saving fails, so callers assert on it.
bool writePicture(const QString &path, Qt::GlobalColor color = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "JPG");
}

// Each test runs once per backend name. The page works on the published controller, so control has
// to live longer than page, and ui points into page and is valid only as long as it is.
class AlarmList : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The server is needed for this backend alone; asking for it here makes a failed start end
        // the test with the server's message.
        if (QLatin1String(GetParam()) == QLatin1String("mariadb")) {
            QString error;
            ASSERT_NE(sharedMariaDb(&error), nullptr) << error.toStdString();
        }
        backend = makeBackend(QLatin1String(GetParam()), dir);
        // The clock is static and the lambda holds this fixture, so TearDown has to replace it
        // before the fixture goes away.
        WLM_Control::setClock([this] { return clockMs; });
        control = std::make_unique<WLM_Control>();
        control->setSettings(backend.settings);
        ASSERT_TRUE(control->IniMySqlEnv());
        ASSERT_TRUE(control->ConnectMySQL());
        // The page finds its controller through this published pointer and is not given one
        // directly.
        WLM_Control::publish(control.get());
        // The two folders are program settings that outlive the fixture. Their old values are kept
        // for TearDown, and the new ones lie inside the temporary folder, so deleting pictures
        // cannot touch real ones. One path ends in a slash and the other does not.
        savedImg = readTextSetting(defaultImgPath);
        savedAlarm = readTextSetting(alarmCaptureDir);
        writeTextSetting(defaultImgPath, dir.filePath(QStringLiteral("capture")));
        writeTextSetting(alarmCaptureDir, dir.filePath(QStringLiteral("alarm")) + QLatin1Char('/'));
        // The hooks stand in for the confirmation and folder dialogs and are shared by the whole
        // program, so a test must not inherit those of the one before.
        WidgetLogManagement_AlarmList::hooks() = {};
        page = std::make_unique<WidgetLogManagement_AlarmList>();
        page->resize(1200, 700);
        ui = page->form();
    }
    void TearDown() override
    {
        // The order matters: the page goes first because it uses the controller, and the pointer
        // is withdrawn before the controller is destroyed, so nobody can reach a dead object
        // through it.
        page.reset();
        WidgetLogManagement_AlarmList::hooks() = {};
        WLM_Control::publish(nullptr);
        control.reset();
        WLM_Control::setClock({});
        writeTextSetting(defaultImgPath, savedImg);
        writeTextSetting(alarmCaptureDir, savedAlarm);
    }
    // Runs the statement through the backend's command-line client, so the database is checked
    // independently of the connection under test. On failure the output is shown.
    QString cli(const QString &s)
    {
        bool ok = false;
        const QString out = backend.sql(s, &ok);
        EXPECT_TRUE(ok) << out.toStdString();
        return out.trimmed();
    }
    int alarmRows() { return cli(QStringLiteral("select count(*) from alarmlist")).toInt(); }
    // Alarm i at kT0 + i seconds.
    void alarm(int i, const QString &mac, int type, float max, const QString &path)
    {
        // InsertAlarmItem() takes no time, so the row is stamped from the injected clock, which
        // must be set first.
        clockMs = kT0 + 1000 * qint64(i);
        control->InsertAlarmItem(mac, type, max, path);
    }
    void refreshAndSearch()
    {
        // Only kGate is entered in the device list; kStray stays unknown. The refresh must come
        // before the search, because the search button is disabled until then and click() on a
        // disabled button does nothing.
        control->ReplaceDevicelist(kGate, QStringLiteral("127.0.0.1"), QStringLiteral("Gate"));
        ui->_btnFreshDeviceList->click();
        // The range runs from one minute before kT0 to one hour after it, enough for alarms 0 to
        // 3600.
        ui->_dateTimeEditPrevious->setDateTime(QDateTime::fromMSecsSinceEpoch(kT0 - 60000));
        ui->_dateTimeEditNext->setDateTime(QDateTime::fromMSecsSinceEpoch(kT0 + 3600000));
        ui->_btnSearch->click();
    }
    void selectRows(std::initializer_list<int> rows)
    {
        ui->_tableWidget->clearSelection();
        // In extended mode each selectRow() would replace the selection before it, leaving just
        // the last row. Multi-selection adds them up, and the usual mode is put back afterwards.
        ui->_tableWidget->setSelectionMode(QAbstractItemView::MultiSelection);
        for (int r : rows)
            ui->_tableWidget->selectRow(r);
        ui->_tableWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    QString path(int row) const { return WidgetLogManagement_AlarmList::picturePath(ui->_tableWidget, row); }

    QTemporaryDir dir;
    TempLogBackend backend;
    qint64 clockMs = kT0;
    std::unique_ptr<WLM_Control> control;
    std::unique_ptr<WidgetLogManagement_AlarmList> page;
    Ui::WidgetLogManagement_AlarmList *ui = nullptr;
    QString savedImg, savedAlarm;
};

TEST_P(AlarmList, PagesThroughOneHundredAndTwentyAlarms)
{
    // Every third alarm is from the unknown camera: 40 of kStray and 80 of kGate. A search over
    // all cameras must count both kinds to reach 120.
    for (int i = 0; i < 120; ++i)
        alarm(i, i % 3 ? kGate : kStray, 0, 40.0f, QStringLiteral("/none/%1.jpg").arg(i));
    LogCapture log;
    refreshAndSearch();
    enum Action { None, Next, Previous, GoTo3, Size20, EmptySearch, Size50, WidenThenSize20 };
    // 120 alarms make pages of 50, 50 and 20, or six pages of 20. Next on the last page and
    // Previous on the first change nothing. Going to 20 per page keeps the page number, so 3/3
    // becomes 3/6. In an empty result there is no page to keep, and the label stays at 0/0.
    const struct
    {
        Action action;
        const char *label;
        int rows;
        int pageCount;
    } steps[] = {
        {None, "1/3", 50, 3},     {Next, "2/3", 50, 3},     {Next, "3/3", 20, 3}, {Next, "3/3", 20, 3},
        {Previous, "2/3", 50, 3}, {Previous, "1/3", 50, 3}, {Previous, "1/3", 50, 3},
        {GoTo3, "3/3", 20, 3},    {Size20, "3/6", 20, 6},   {EmptySearch, "0/0", 0, 0}, {Size50, "0/0", 0, 0},
        // The range holds alarms again before any search: the page-size change reads page 1.
        {WidenThenSize20, "1/6", 20, 6},
    };
    for (const auto &s : steps) {
        switch (s.action) {
        case None:
            break;
        case Next:
            ui->_btnNextPage->click();
            break;
        case Previous:
            ui->_btnPreviousPage->click();
            break;
        case GoTo3:
            // The page box is limited to the existing pages, so a number past the end cannot be
            // entered.
            EXPECT_EQ(ui->_spinBoxPageNo->minimum(), 1);
            EXPECT_EQ(ui->_spinBoxPageNo->maximum(), 3);
            ui->_spinBoxPageNo->setValue(3);
            ui->_convertPageNo->click();
            break;
        case Size20:
            ui->_comboBoxItemCountEveryPage->setCurrentText(QStringLiteral("20"));
            break;
        case EmptySearch:
            // The start moves to two hours after kT0, beyond the end of the range, so no alarm can
            // match.
            ui->_dateTimeEditPrevious->setDateTime(QDateTime::fromMSecsSinceEpoch(kT0 + 7200000));
            ui->_btnSearch->click();
            break;
        case Size50:
            ui->_comboBoxItemCountEveryPage->setCurrentText(QStringLiteral("50"));
            break;
        case WidenThenSize20:
            ui->_dateTimeEditPrevious->setDateTime(QDateTime::fromMSecsSinceEpoch(kT0 - 60000));
            ui->_comboBoxItemCountEveryPage->setCurrentText(QStringLiteral("20"));
            break;
        }
        SCOPED_TRACE(s.label);
        EXPECT_EQ(ui->_labelPageNo->text(), QString::fromLatin1(s.label));
        EXPECT_EQ(ui->_tableWidget->rowCount(), s.rows);
        EXPECT_EQ(page->pageCount(), s.pageCount);
        // The first column numbers the rows of the page and starts at 1 again on each one.
        for (int r = 0; r < ui->_tableWidget->rowCount(); ++r)
            ASSERT_EQ(ui->_tableWidget->item(r, 0)->text(), QString::number(r + 1));
    }
    // No statement failed (no negative offset); pages hold the alarms newest first.
    EXPECT_FALSE(log.contains(QStringLiteral("SearchAlarmInfo MySQL! false"))) << log.joined().toStdString();
    // The loop ended with 20 per page. Back at 50 and newest first, page 1 holds alarms 119 to 70,
    // page 2 holds 69 to 20 and page 3 holds 19 to 0.
    ui->_comboBoxItemCountEveryPage->setCurrentText(QStringLiteral("50"));
    ui->_btnSearch->click();
    ui->_btnNextPage->click();
    ASSERT_EQ(ui->_tableWidget->rowCount(), 50);
    EXPECT_EQ(path(0), QStringLiteral("/none/69.jpg"));
    EXPECT_EQ(path(49), QStringLiteral("/none/20.jpg"));
    ui->_btnNextPage->click();
    ASSERT_EQ(ui->_tableWidget->rowCount(), 20);
    EXPECT_EQ(path(19), QStringLiteral("/none/0.jpg"));
}

TEST_P(AlarmList, RowsShowEveryCameraKindRoundedTemperatureAndAnExactPath)
{
    // Each part breaks a different mistake: the quotes would end an HTML attribute, the tags would
    // turn into markup, the double space would collapse and "&lt;" would be decoded to another
    // character. The slash in "</b>" also splits the path, so part of the name is a folder, which
    // writePicture() creates.
    const QString odd = dir.filePath(QStringLiteral("capture/a\"b'<b>x</b>  &lt;.jpg"));
    ASSERT_TRUE(writePicture(odd));
    alarm(0, kStray, 1, 71.46f, odd);
    alarm(1, kGate, 0, 35.0f, QStringLiteral("/none/plain.jpg"));
    refreshAndSearch();
    ASSERT_EQ(ui->_comboBoxDeviceList->itemText(0), QStringLiteral("全部"));
    ASSERT_EQ(ui->_tableWidget->rowCount(), 2);
    // Newest first, so row 0 is the alarm of kGate. The camera missing from the device list still
    // gets its row, with empty address and name. 71.46 is rounded to 71.5, and 35 keeps its
    // decimal.
    const struct
    {
        int row;
        const char *ip, *name, *kind, *max;
    } rows[] = {{0, "127.0.0.1", "Gate", "全局", "35.0"}, {1, "", "", "区域", "71.5"}};
    for (const auto &r : rows) {
        EXPECT_EQ(ui->_tableWidget->item(r.row, 1)->text(), QString::fromUtf8(r.ip));
        EXPECT_EQ(ui->_tableWidget->item(r.row, 2)->text(), QString::fromUtf8(r.name));
        EXPECT_EQ(ui->_tableWidget->item(r.row, 4)->text(), QString::fromUtf8(r.kind));
        EXPECT_EQ(ui->_tableWidget->item(r.row, 5)->text(), QString::fromUtf8(r.max));
    }
    // The picture column holds a label widget and not a table item, so it has to be fetched with
    // cellWidget().
    auto *label = qobject_cast<QLabel *>(ui->_tableWidget->cellWidget(1, 6));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(shownText(label->toolTip()), odd);
    EXPECT_EQ(path(1), odd);
    // The link reads "查看" and no markup of the path; its target is the path itself.
    QTextDocument shown;
    shown.setHtml(label->text());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("查看"));
    EXPECT_EQ(linkTarget(label->text()), odd);
    // One camera: only its alarm.
    ui->_comboBoxDeviceList->setCurrentIndex(ui->_comboBoxDeviceList->findData(kGate));
    // The box keeps the camera's MAC as item data, which is how kGate was found. The row of kStray
    // must now be gone.
    ui->_btnSearch->click();
    ASSERT_EQ(ui->_tableWidget->rowCount(), 1);
    EXPECT_EQ(path(0), QStringLiteral("/none/plain.jpg"));
}

TEST_P(AlarmList, DeletesRowsAndOnlyTheProgramsPictures)
{
    const QString a = dir.filePath(QStringLiteral("capture/20240315/a.jpg"));
    const QString b = dir.filePath(QStringLiteral("alarm/127.0.0.1/b.jpg"));
    const QString outside = dir.filePath(QStringLiteral("elsewhere/c.jpg"));
    const QString link = dir.filePath(QStringLiteral("capture/link.jpg")); // points outside
    for (const QString &p : {a, b, outside})
        ASSERT_TRUE(writePicture(p));
    // The link lies inside a picture folder but leads to a file outside. Judging by the path as
    // written would accept it, so the target has to be resolved before deleting.
    ASSERT_TRUE(QFile::link(outside, link));
    // Inserted in reverse: newest first, the table then shows a, b, outside and link as rows 0 to
    // 3.
    alarm(0, kGate, 0, 40.0f, link);
    alarm(1, kGate, 0, 40.0f, outside);
    alarm(2, kGate, 0, 40.0f, b);
    alarm(3, kGate, 0, 40.0f, a);
    refreshAndSearch();
    ASSERT_EQ(ui->_tableWidget->rowCount(), 4);
    ASSERT_EQ(path(0), a);
    LogCapture log;
    selectRows({0, 1});
    ui->_btnClear->click();
    // Deleted rows are hidden and not removed, so the remaining ones keep their row numbers 2 and
    // 3.
    EXPECT_TRUE(ui->_tableWidget->isRowHidden(0));
    EXPECT_TRUE(ui->_tableWidget->isRowHidden(1));
    EXPECT_FALSE(ui->_tableWidget->isRowHidden(2));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(alarmRows(), 2);
    // The page label follows the deletion at once, without a new search: two alarms are left and
    // fit on one page.
    EXPECT_EQ(ui->_labelPageNo->text(), QStringLiteral("1/1"));
    // The deleted rows are gone for every later action, selected or not.
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    WidgetLogManagement_AlarmList::hooks().folder = [&](QWidget *) { return out; };
    ui->_tableWidget->selectAll();
    ui->_btnExport->click();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{QStringLiteral("c.jpg"), QStringLiteral("link.jpg")}));
    // If the export still took in the two hidden rows, it would look for pictures already deleted
    // and log them as missing.
    EXPECT_FALSE(log.contains(QStringLiteral("it is missing"))) << log.joined().toStdString();
    // Database rows naming files elsewhere lose their rows; the files stay.
    ui->_btnClear->click();
    EXPECT_EQ(alarmRows(), 0);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // One message for the file outside and one for the link.
    EXPECT_EQ(log.count(QStringLiteral("Alarm picture kept, it is outside the picture folders")), 2)
        << log.joined().toStdString();
    ui->_btnSearch->click();
    EXPECT_EQ(ui->_labelPageNo->text(), QStringLiteral("0/0"));
}

TEST_P(AlarmList, ClearAllAsksAndDeletesOnlyFilesDirectlyInTheAlarmFolder)
{
    const QString folder = dir.filePath(QStringLiteral("alarm"));
    const QString top = folder + QStringLiteral("/top.jpg");
    const QString sub = folder + QStringLiteral("/127.0.0.1/sub.jpg");
    const QString hidden = folder + QStringLiteral("/.hidden.jpg");
    for (const QString &p : {top, sub, hidden})
        ASSERT_TRUE(writePicture(p));
    alarm(0, kGate, 0, 40.0f, top);
    alarm(1, kStray, 1, 40.0f, sub);
    refreshAndSearch();
    // One camera is chosen on purpose: clear-all ignores the filter and also removes the alarm of
    // kStray.
    ui->_comboBoxDeviceList->setCurrentIndex(ui->_comboBoxDeviceList->findData(kGate));
    // The refusal comes first and must leave both rows and the files as they were, so the second
    // pass starts from the same state.
    for (bool answer : {false, true}) {
        QStringList asked;
        // Replaces the message box and records its text. The list is new in each pass, so the
        // comparison also proves that one click asks exactly once.
        WidgetLogManagement_AlarmList::hooks().confirm = [&](const QString &text) {
            asked << text;
            return answer;
        };
        ui->_btlClearAll->click();
        ASSERT_EQ(asked, QStringList{QStringLiteral("确认要删除所有报警日志吗?")});
        EXPECT_EQ(alarmRows(), answer ? 0 : 2);
        // Only the visible file directly in the folder follows the answer. The one in the camera's
        // subfolder and the hidden one stay even after a yes, although the rows are gone.
        EXPECT_EQ(QFileInfo::exists(top), !answer);
        EXPECT_TRUE(QFileInfo::exists(sub));
        EXPECT_TRUE(QFileInfo::exists(hidden));
    }
    EXPECT_EQ(ui->_labelPageNo->text(), QStringLiteral("0/0"));
    EXPECT_EQ(ui->_tableWidget->rowCount(), 0);
}

TEST_P(AlarmList, CopiesSelectedPicturesAndLogsWhatItSkips)
{
    const QString target = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString fresh = dir.filePath(QStringLiteral("capture/fresh.jpg"));
    const QString taken = dir.filePath(QStringLiteral("capture/taken.jpg"));
    const QString missing = dir.filePath(QStringLiteral("capture/missing.jpg"));
    ASSERT_TRUE(writePicture(fresh));
    ASSERT_TRUE(writePicture(taken));
    {
        // A file of the same name is already in the target folder. Its different content shows
        // later whether it was overwritten.
        QFile f(target + QStringLiteral("/taken.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    alarm(0, kGate, 0, 40.0f, missing);
    alarm(1, kGate, 0, 40.0f, taken);
    alarm(2, kGate, 0, 40.0f, fresh);
    alarm(3, kGate, 0, 40.0f, dir.filePath(QStringLiteral("capture/unselected.jpg")));
    // This picture exists, so it would turn up in the target folder if the export ignored the
    // selection.
    ASSERT_TRUE(writePicture(dir.filePath(QStringLiteral("capture/unselected.jpg"))));
    refreshAndSearch();
    ASSERT_EQ(path(1), fresh);
    WidgetLogManagement_AlarmList::hooks().folder = [&](QWidget *) { return target; };
    LogCapture log;
    // Newest first, row 0 is the unselected picture, and rows 1 to 3 are fresh, taken and missing.
    // The one that can be copied comes first and the two to be skipped follow.
    selectRows({1, 2, 3});
    ui->_btnExport->click();
    QFile copied(target + QStringLiteral("/fresh.jpg"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    QFile original(fresh);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original.readAll());
    QFile kept(target + QStringLiteral("/taken.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    // The new copy and the file that was there before; neither the missing nor the unselected
    // picture adds one.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("the folder already holds ") + target + QStringLiteral("/taken.jpg")));
    EXPECT_TRUE(log.contains(QStringLiteral("it is missing: ") + missing));
    // No folder chosen: nothing copied.
    WidgetLogManagement_AlarmList::hooks().folder = [](QWidget *) { return QString(); };
    // The earlier copy is removed first. If it were left in place, the check below could not tell
    // whether the export had run again.
    QFile::remove(target + QStringLiteral("/fresh.jpg"));
    ui->_btnExport->click();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/fresh.jpg")));
}

TEST_P(AlarmList, PreviewLoadsOncePerRowAndForgetsOnASearch)
{
    const QString red = dir.filePath(QStringLiteral("capture/red.jpg"));
    const QString broken = dir.filePath(QStringLiteral("capture/broken.jpg"));
    ASSERT_TRUE(writePicture(red));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists but cannot be decoded, which is a different case from a missing one.
        f.write("not a picture");
    }
    alarm(0, kGate, 0, 40.0f, broken);
    alarm(1, kGate, 0, 40.0f, red);
    refreshAndSearch();
    ASSERT_EQ(path(0), red);
    auto *preview = ui->_labelImage;
    // A second click on row 0 does not load again. The broken file counts as a load and clears the
    // preview, so going back to row 0 loads a third time. A search leaves the picture on show but
    // forgets which row it belongs to, because the row may now stand for another alarm; the next
    // click on row 0 is load number four.
    const struct
    {
        int row; // -1: a new search
        int loads;
        bool picture;
    } clicks[] = {{0, 1, true}, {0, 1, true}, {1, 2, false}, {0, 3, true}, {-1, 3, true}, {0, 4, true}};
    for (const auto &c : clicks) {
        if (c.row < 0)
            ui->_btnSearch->click();
        else
            page->on__tableWidget_itemClicked(ui->_tableWidget->item(c.row, 1));
        EXPECT_EQ(page->previewLoads(), c.loads) << c.row;
        EXPECT_EQ(!preview->paintTarget().isNull(), c.picture) << c.row;
    }
    page->on__tableWidget_itemClicked(nullptr); // no item: nothing
    EXPECT_EQ(page->previewLoads(), 4);
}

TEST_P(AlarmList, ActionsWaitForARefreshWithAPublishedController)
{
    // Written straight through the controller, so there is a row to lose if one of the actions
    // below worked when it should not.
    alarm(0, kGate, 0, 40.0f, dir.filePath(QStringLiteral("capture/x.jpg")));
    QPushButton *actions[] = {ui->_btnSearch,   ui->_btnExport,       ui->_btnClear,    ui->_btlClearAll,
                              ui->_btnNextPage, ui->_btnPreviousPage, ui->_convertPageNo};
    for (QPushButton *b : actions)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // -1 stands for no page read yet, and 50 is the page size before the user chooses one.
    EXPECT_EQ(page->pageIndex(), -1);
    EXPECT_EQ(page->pageSize(), 50);
    EXPECT_EQ(ui->_comboBoxItemCountEveryPage->count(), 5);
    // With no controller published, the refresh has no device list to read and must leave the
    // buttons disabled.
    WLM_Control::publish(nullptr);
    ui->_btnFreshDeviceList->click();
    for (QPushButton *b : actions)
        EXPECT_FALSE(b->isEnabled());
    // Without a controller every action does nothing.
    int asked = 0;
    // Counts the question and then answers yes, so a clear-all that got this far would really
    // delete.
    WidgetLogManagement_AlarmList::hooks().confirm = [&](const QString &) { return ++asked, true; };
    // The slots are called directly because click() would be stopped by the disabled buttons and
    // test nothing here.
    page->on__btnSearch_clicked();
    page->on__btnClear_clicked();
    page->on__btlClearAll_clicked();
    EXPECT_EQ(ui->_tableWidget->rowCount(), 0);
    // With the leading space this is the label's starting text; a search without results writes
    // "0/0". It shows that no action has touched the label.
    EXPECT_EQ(ui->_labelPageNo->text(), QStringLiteral(" 0/0"));
    EXPECT_EQ(asked, 0); // the device box is empty
    EXPECT_EQ(alarmRows(), 1);
    WLM_Control::publish(control.get());
    // The same page recovers once a controller is published again, without being created anew.
    refreshAndSearch();
    for (QPushButton *b : actions)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(ui->_tableWidget->rowCount(), 1);
}

// The backend name ends up in the test name, so one backend can be picked with a filter.
// GoogleTest accepts only letters, digits and underscores there, which any added backend name must
// respect.
INSTANTIATE_TEST_SUITE_P(Backends, AlarmList, ::testing::Values("sqlite", "mariadb"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
