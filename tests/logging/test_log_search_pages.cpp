// The result pages, the log-search page with its controller and worker, and the shell's
// switch: paging rules, cell texts, the device box, the disk gauge, Search, Next and Export
// over a log folder the writer made, and the page present only when gui.json turns it on.
#include "BtnWidgetControlPanel.h"
#include "DeviceRegistry.h"
#include "Dialog.h"
#include "DialogTip.h"
#include "LogThread.h"
#include "MainThreadRecorder.h"
#include "MtLogWriter.h"
#include "PageSwitches.h"
#include "ProgramSettings.h"
#include "SqliteCli.h"
#include "TempAppDir.h"
#include "TipDialogRef.h"
#include "Total_Control.h"
#include "WLS_Control.h"
#include "WidgetControlPanel.h"
#include "WidgetLogsSearching.h"
#include "WidgetLogsSearching_DataItems.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// findChild gives null for an unknown name, so the name must be the object name of a QLabel under
// the widget.
QString text(QWidget *w, const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); }
// QPushButton::click does nothing on a disabled button and otherwise emits clicked before it
// returns, so directly connected slots have run by the next line.
void click(QWidget *w, const char *name) { w->findChild<QPushButton *>(QLatin1String(name))->click(); }

TEST(ResultPages, InitialState)
{
    WidgetLogsSearching_DataItems pages;
    EXPECT_EQ(text(&pages, "_labelPageCode"), QStringLiteral("0/0"));
    EXPECT_EQ(text(&pages, "_labelSearchTotalRowCount"), QStringLiteral("Search results 0 Items"));
    EXPECT_EQ(text(&pages, "_labelEveryPageShow"), QStringLiteral("Every page shows:"));
    EXPECT_EQ(text(&pages, "_labelPage"), QStringLiteral("Page"));
    EXPECT_EQ(pages.RowsPerPage(), 50);
    EXPECT_EQ(pages.CurrentPage(), 0);
    EXPECT_EQ(pages.findChild<QComboBox *>(QStringLiteral("_comboBoxEveryPageShow"))->currentText(), QStringLiteral("50"));
    EXPECT_EQ(pages.findChild<QTableWidget *>()->columnCount(), 17);
}

// Each case brings a fresh widget to startPage, performs one action and checks index, label and
// signal. Pages are counted by rounding up, so 101 rows over 50 give 3, while a total of 0 shows
// 0/0. In these cases signal_Search goes with a change of index; a refused move leaves the page
// alone and emits nothing.
TEST(ResultPages, PagingTable)
{
    struct Case
    {
        const char *name;
        int total;
        int rows;       // rows per page chosen first ("20", "50" or "100")
        int startPage;  // index reached with Move to before the action
        const char *action; // "next", "previous", "move:<text>", "rows:<n>", "none"
        int page;       // index afterwards
        const char *label;
        bool emitted;
    };
    const Case cases[] = {
        {"101 over 50 is three pages", 101, 50, 0, "none", 0, "1/3", false},
        {"total 0", 0, 50, 0, "none", 0, "0/0", false},
        {"next at total 0", 0, 50, 0, "next", 0, "0/0", false},
        {"previous at total 0", 0, 50, 0, "previous", 0, "0/0", false},
        {"move at total 0", 0, 50, 0, "move:1", 0, "0/0", false},
        {"next moves", 101, 50, 0, "next", 1, "2/3", true},
        {"next on the last page", 101, 50, 2, "next", 2, "3/3", false},
        {"previous on the first page", 101, 50, 0, "previous", 0, "1/3", false},
        {"previous moves", 101, 50, 2, "previous", 1, "2/3", true},
        {"move to 0", 101, 50, 1, "move:0", 1, "2/3", false},
        {"move past the end", 101, 50, 1, "move:4", 1, "2/3", false},
        {"move to letters", 101, 50, 1, "move:ab", 1, "2/3", false},
        {"move to a page", 101, 50, 0, "move:3", 2, "3/3", true},
        {"fewer pages pull the index back", 120, 20, 5, "rows:100", 1, "2/2", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WidgetLogsSearching_DataItems pages;
        auto *box = pages.findChild<QComboBox *>(QStringLiteral("_comboBoxEveryPageShow"));
        auto *field = pages.findChild<QLineEdit *>(QStringLiteral("_lineEditMovedPage"));
        // The page size is chosen before the total and the move: with 120 rows, index 5 exists at
        // 20 per page (6 pages). Changing to 100 later leaves 2 pages, so the index is pulled back
        // to 1 and signal_Search carries 1 and 100.
        box->setCurrentText(QString::number(c.rows));
        pages.SetTotalCount(c.total);
        if (c.startPage > 0) {
            // The field takes page numbers from 1 while CurrentPage counts from 0, so index 2 is
            // reached by typing 3.
            field->setText(QString::number(c.startPage + 1));
            click(&pages, "_pushButtonMoveToPage");
            ASSERT_EQ(pages.CurrentPage(), c.startPage);
        }
        // Created after the move to the start page, so that move's own signal is not counted.
        QSignalSpy search(&pages, &WidgetLogsSearching_DataItems::signal_Search);
        const QString action = QLatin1String(c.action);
        if (action == QLatin1String("next"))
            click(&pages, "_pushButtonNext");
        else if (action == QLatin1String("previous"))
            click(&pages, "_pushButtonPrevious");
        else if (action.startsWith(QLatin1String("move:"))) {
            // Both prefixes, "move:" and "rows:", are five characters long.
            field->setText(action.mid(5));
            click(&pages, "_pushButtonMoveToPage");
        } else if (action.startsWith(QLatin1String("rows:")))
            box->setCurrentText(action.mid(5));
        EXPECT_EQ(pages.CurrentPage(), c.page);
        EXPECT_EQ(text(&pages, "_labelPageCode"), QLatin1String(c.label));
        ASSERT_EQ(search.count(), c.emitted ? 1 : 0);
        if (c.emitted) {
            EXPECT_EQ(search.first().at(0).toInt(), c.page);
            EXPECT_EQ(search.first().at(1).toInt(), pages.RowsPerPage());
        }
        // Once a total is set, the label has no space before the number and two after it, unlike
        // the initial text with "Items".
        EXPECT_EQ(text(&pages, "_labelSearchTotalRowCount"), QStringLiteral("Search results%1  ").arg(c.total));
    }
}

// A row keyed by field index 0 to 18. The order of the fields is not that of the table's columns,
// so changing a value here means finding the column that shows it.
mtInfoRow sampleRow()
{
    mtInfoRow row;
    const QVariantList values = {7, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("10.0.0.1"), 36.25, 12.04,
                                 25.56, 9001, -3001, 5001, 601, 401, 3, 7, 0.95, 1.5, 60, 0.96875, 23.3, 125};
    for (int i = 0; i < values.size(); ++i)
        row.insert(i, values[i]);
    return row;
}

// Row numbers run from 0 across the pages: index 2 at 50 rows a page starts at 2 * 50 = 100,
// whatever field 0 of the row holds.
TEST(ResultPages, CellTextsAndRowNumbersOfAPage)
{
    WidgetLogsSearching_DataItems pages;
    pages.SetTotalCount(300);
    pages.findChild<QLineEdit *>(QStringLiteral("_lineEditMovedPage"))->setText(QStringLiteral("3"));
    click(&pages, "_pushButtonMoveToPage");
    ASSERT_EQ(pages.CurrentPage(), 2);
    pages.SetItems({sampleRow(), sampleRow(), mtInfoRow()});
    auto *table = pages.findChild<QTableWidget *>();
    ASSERT_EQ(table->rowCount(), 3);
    // Some cells are rounded, scaled or joined: 36.25 reads 36.3, fields 9 and 10 become
    // (601,401), field 18 is divided by 10 (125 to 12.5) and field 15 by 100 (60 to 0.60). 0.95
    // reads 0.9 because its binary value lies just below 0.95.
    const char *expected[] = {"100", "2026-03-01 10:00:00", "10.0.0.1", "36.3", "12.0", "25.6", "(601,401)", "(3,7)",
                              "0.97", "23.3", "12.5", "0.9", "1.5", "0.60", "9001", "-3001", "5001"};
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(table->item(0, c)->text(), QLatin1String(expected[c])) << "column " << c;
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("101"));
    // A row without values reads as empty texts and zeros.
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("102"));
    EXPECT_EQ(table->item(2, 1)->text(), QString());
    EXPECT_EQ(table->item(2, 6)->text(), QStringLiteral("(0,0)"));
    EXPECT_EQ(table->item(2, 13)->text(), QStringLiteral("0.00"));
}

// Gives each test its own application directory and log path. m_log is just a path at this point;
// SetUp does not create the folder.
class LogSearchPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.path() + QStringLiteral("/Log");
    }
    TempAppDir m_app;
    QTemporaryDir m_dir;
    QString m_log;
};

TEST_F(LogSearchPageTest, DeviceBoxKeepsTheSameListAndRefillsAnother)
{
    WidgetLogsSearching page;
    auto *box = page.findChild<QComboBox *>(QStringLiteral("_comboBoxDeviceIP"));
    page.SetDeviceIps({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
    box->setCurrentIndex(2);
    page.SetDeviceIps({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
    EXPECT_EQ(box->currentIndex(), 2);
    page.SetDeviceIps({"10.0.0.2", "10.0.0.1", "10.0.0.3"});
    EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.2", "10.0.0.1", "10.0.0.3"}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(text(&page, "_labelHardDiskAvailableSize"), QStringLiteral("Disk Free space:"));
}

// The addresses are expected in ascending order, whatever order the devices were added in. The box
// must follow a full replacement, a removal, an addition and an empty registry without any further
// call on the page.
TEST_F(LogSearchPageTest, DeviceBoxFollowsTheRegistry)
{
    WidgetLogsSearching page;
    DeviceRegistry registry;
    page.control()->followDevices(&registry);
    auto device = [](const QString &ip) {
        PtrDeviceData d(new CDeviceData);
        d->ip = ip;
        return d;
    };
    registry.replaceAll({device("10.0.0.7"), device("10.0.0.5")});
    EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.5", "10.0.0.7"}));
    registry.remove("10.0.0.5");
    EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.7"}));
    registry.add(device("10.0.0.6"));
    EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.6", "10.0.0.7"}));
    {
        // The inner scope matters: the batch ends when this object is destroyed at the closing
        // brace, and the page then catches up with both changes at once.
        DeviceRegistry::Batch batch(registry);
        registry.remove("10.0.0.6");
        registry.add(device("10.0.0.4"));
        EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.6", "10.0.0.7"})) << "nothing is said inside a batch";
    }
    EXPECT_EQ(page.deviceIps(), (QStringList{"10.0.0.4", "10.0.0.7"}));
    registry.replaceAll({});
    EXPECT_TRUE(page.deviceIps().isEmpty());
}

// The bar shows the free share in whole percent, cut off and not rounded (99.9 of 100 gives 99),
// and 0 when the total is 0. The tip goes by the free size and not by the share: 50 of 0 shows an
// empty bar but no tip. 1.5 brings the tip and 2.0 does not.
TEST_F(LogSearchPageTest, DiskGaugeAndTheLowSpaceTip)
{
    DialogTip tip;
    setTipDialog(&tip);
    struct Case
    {
        float freeSize, total;
        int bar;
        bool tip;
    };
    const Case cases[] = {{1.5f, 100.0f, 1, true}, {2.0f, 100.0f, 2, false}, {99.9f, 100.0f, 99, false},
                          {0.0f, 0.0f, 0, true}, {50.0f, 0.0f, 0, false}};
    WidgetLogsSearching page;
    auto *bar = page.findChild<QProgressBar *>(QStringLiteral("_progressBarHardWare"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.freeSize);
        // A starting value that no case expects, so an expected 0 proves that the slot wrote it.
        bar->setValue(42);
        QSignalSpy shown(&tip, &DialogTip::signalShowTip);
        page.slot_UpdateDiskSize(c.freeSize, c.total);
        EXPECT_EQ(bar->value(), c.bar);
        ASSERT_EQ(shown.count(), c.tip ? 1 : 0);
        if (c.tip) {
            EXPECT_EQ(shown.first().first().toString(), QStringLiteral("Insufficient disk space"));
        }
    }
    // The tip dialog is a local, so the pointer registered above must not outlive it.
    setTipDialog(nullptr);
}

// Two cameras over yesterday and today, written by the writer: PER_DAY rows a day each.
void writeLogs(const QString &dir, int perDay)
{
    // The writer has to run before it gets the batch, and the callers count on the rows being on
    // disk once StopThread returns.
    MtLogWriter writer;
    writer.setLogDir(dir);
    writer.StartThread();
    QVector<MtLogSample> batch;
    // Days run from yesterday to today, and rows are 7 s apart from midnight, so each camera's
    // samples are in time order. With 130 rows a day the last falls 129 * 7 = 903 s after
    // midnight. MaxTemper repeats the row's number within its day, which lets a test recognise the
    // row in the table.
    for (int day = -1; day <= 0; ++day) {
        for (int n = 0; n < perDay; ++n) {
            for (const char *ip : {"127.0.0.1", "127.0.0.2"}) {
                MtLogSample s{QLatin1String(ip), QDateTime(QDate::currentDate().addDays(day), QTime(0, 0)).addSecs(n * 7), {}};
                s.info.MaxTemper = float(n);
                batch.append(s);
            }
        }
    }
    writer.append(batch);
    writer.StopThread();
}

// Runs the whole path from the page through its controller to a real worker thread and back. The
// results arrive through the event loop, so each step waits for a visible effect before the next
// one relies on it.
TEST_F(LogSearchPageTest, SearchNextAndExportThroughTheController)
{
    writeLogs(m_log, 130); // 130 rows of today (the default range) per camera
    LogThread worker;
    worker.setLogDir(m_log);
    WidgetLogsSearching page(nullptr, &worker);
    // Connected before the thread starts, so the signal of the first scan cannot be missed.
    MainThreadRecorder scanned(&worker, &LogThread::signal_UpdateIpDeviceInfo);
    page.control()->StartLogThread();
    ASSERT_TRUE(scanned.waitFor());
    auto *box = page.findChild<QComboBox *>(QStringLiteral("_comboBoxDeviceIP"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->count() == 2; }, 60000)) << "not within 60 s";
    EXPECT_EQ(page.deviceIps(), (QStringList{"127.0.0.1", "127.0.0.2"}));
    box->setCurrentIndex(1);

    auto *table = page.findChild<QTableWidget *>();
    click(&page, "_pushButtonSearch");
    // 130 rows at 50 a page make 3 pages. Label and row count are awaited together, so the checks
    // below see both the new total and the filled table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(&page, "_labelPageCode") == QLatin1String("1/3") && table->rowCount() == 50; }, 60000))
        << "not within 60 s";
    EXPECT_EQ(text(&page, "_labelSearchTotalRowCount"), QStringLiteral("Search results130  "));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("0.0"));

    click(&page, "_pushButtonNext");
    // The page label changes during the click itself, so it cannot tell whether the rows have
    // come. The row number can: the second page starts at 50, and its temperature is 50.0 as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->item(0, 0) && table->item(0, 0)->text() == QLatin1String("50"); }, 60000))
        << "not within 60 s";
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("50.0"));
    EXPECT_EQ(text(&page, "_labelPageCode"), QStringLiteral("2/3"));

    // A cancelled dialog sends nothing; a chosen file gets the camera's rows.
    MainThreadRecorder exported(&worker, &LogThread::signal_ExportFinished);
    // The asker captures this string by reference. It is still empty at the first click, which
    // stands for a cancelled dialog, and holds a path at the second.
    QString answer;
    int asked = 0;
    WidgetLogsSearching::setSaveFileAsker([&](QWidget *, const QString &caption, const QString &, const QString &filter) {
        ++asked;
        EXPECT_EQ(caption, QStringLiteral("Export to CSV file"));
        EXPECT_EQ(filter, QStringLiteral("CSV Files (*.csv)"));
        return answer;
    });
    click(&page, "_pushButtonExport");
    answer = m_dir.path() + QStringLiteral("/out.csv");
    click(&page, "_pushButtonExport");
    ASSERT_TRUE(exported.waitFor());
    // The asker is shared by the class and refers to locals of this test, so it is removed before
    // they go out of scope.
    WidgetLogsSearching::setSaveFileAsker({});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(exported.count(), 1);
    EXPECT_EQ(exported.first().at(0).toString(), answer);
    EXPECT_EQ(exported.first().at(1).toInt(), 130);

    // At exit the hub's hook waits for the worker.
    Total_Control hub;
    hub.setLogSearchControl(page.control());
    // Checked first, so that the worker's end below can be put down to EndLog.
    EXPECT_TRUE(worker.isRunning());
    hub.EndLog();
    EXPECT_FALSE(worker.isRunning());
}

// The export says how it ended: the rows written, or the file that could not be written.
TEST_F(LogSearchPageTest, ExportEndsWithATip)
{
    // Of the 12 rows written, 3 belong to one camera and today, hence "3 rows exported" below.
    writeLogs(m_log, 3);
    DialogTip tip;
    setTipDialog(&tip);
    QStringList tips;
    QObject::connect(&tip, &DialogTip::signalShowTip, [&tips](const QString &text) { tips << text; });
    LogThread worker;
    worker.setLogDir(m_log);
    WidgetLogsSearching page(nullptr, &worker);
    MainThreadRecorder scanned(&worker, &LogThread::signal_UpdateIpDeviceInfo);
    page.control()->StartLogThread();
    ASSERT_TRUE(scanned.waitFor());
    auto *box = page.findChild<QComboBox *>(QStringLiteral("_comboBoxDeviceIP"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->count() == 2; }, 60000)) << "no cameras listed within 60 s";
    // The second path lies in a folder that nobody creates, so the export must report a failure
    // and not make the folder. The message is expected with the platform's own separators.
    const struct
    {
        QString path;
        QString tip;
    } cases[] = {
        {m_dir.path() + QStringLiteral("/out.csv"), QStringLiteral("3 rows exported")},
        {m_dir.path() + QStringLiteral("/missing/out.csv"),
         QStringLiteral("Save failed: ") + QDir::toNativeSeparators(m_dir.path() + QStringLiteral("/missing/out.csv"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Emptied before the click, so the wait below ends on this case's tip and not on the one
        // before it.
        tips.clear();
        WidgetLogsSearching::setSaveFileAsker([&c](QWidget *, const QString &, const QString &, const QString &) {
            return c.path;
        });
        click(&page, "_pushButtonExport");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.isEmpty(); }, 60000)) << "no tip within 60 s";
        EXPECT_EQ(tips, QStringList{c.tip});
    }
    WidgetLogsSearching::setSaveFileAsker({});
    // The worker is waited for before the tip dialog is unregistered, so no export can still be
    // running when the locals are destroyed.
    page.control()->WaitLogThread();
    setTipDialog(nullptr);
}

// A page built without a worker must put up with each request. Export still asks for a file name,
// hence one question, but nothing is written; Search leaves the page label at 0/0. Starting and
// waiting must simply return.
TEST_F(LogSearchPageTest, WithoutAWorkerSearchAndExportDoNothing)
{
    WidgetLogsSearching page;
    int asked = 0;
    WidgetLogsSearching::setSaveFileAsker([&](QWidget *, const QString &, const QString &, const QString &) {
        ++asked;
        return m_dir.path() + QStringLiteral("/x.csv");
    });
    click(&page, "_pushButtonSearch");
    click(&page, "_pushButtonExport");
    page.control()->StartLogThread();
    page.control()->WaitLogThread();
    WidgetLogsSearching::setSaveFileAsker({});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/x.csv")));
    EXPECT_EQ(text(&page, "_labelPageCode"), QStringLiteral("0/0"));
}

// Switches and program settings are shared by the process, so they are reset both before and after
// each test; otherwise a page turned on here would appear in later tests.
class LogSearchSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the reset, so that settings read afterwards come from the temporary folder
        // and not from the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_keys.path().toLocal8Bit());
        resetProgramSettings();
        PageSwitches::read(QJsonObject());
    }
    void TearDown() override
    {
        PageSwitches::read(QJsonObject());
        resetProgramSettings();
    }
    TempAppDir m_app;
    QTemporaryDir m_keys;
};

// With the switch off, the dialog must build neither page nor threads, and the hub's calls for
// them must do nothing: the tab count stays at 2 and no Log folder appears.
TEST_F(LogSearchSwitchTest, OffThereIsNoTileWorkerWriterOrFile)
{
    Dialog d;
    // The dialog is not shown in this test, so isVisible would be false for every tile.
    // isVisibleTo asks whether the tile would show along with its panel.
    EXPECT_FALSE(d.controlPanelPage()->tile(QStringLiteral("_btnLogsSearching"))->isVisibleTo(d.controlPanelPage()));
    EXPECT_EQ(d.logSearchPage(), nullptr);
    EXPECT_TRUE(d.findChildren<LogThread *>().isEmpty());
    EXPECT_TRUE(d.findChildren<MtLogWriter *>().isEmpty());
    // Both calls reach the hub without a log page or writer behind them and must have no effect.
    d.hub()->timerTick();
    d.hub()->showWidget_LogsSearching();
    EXPECT_EQ(d.tabWidget()->count(), 2);
    EXPECT_FALSE(QFileInfo::exists(m_app.file(QStringLiteral("Log"))));
}

TEST_F(LogSearchSwitchTest, OnTheTileOpensTheTabAndExitStopsTheThreads)
{
    // The switch must be set before the dialog is built, because the page and its threads are
    // expected to exist as soon as the constructor returns.
    PageSwitches::setEnabled(QStringLiteral("LogSearch"), true);
    auto *d = new Dialog;
    auto *tile = d->controlPanelPage()->tile(QStringLiteral("_btnLogsSearching"));
    EXPECT_TRUE(tile->isVisibleTo(d->controlPanelPage()));
    ASSERT_NE(d->logSearchPage(), nullptr);
    EXPECT_EQ(d->tabWidget()->indexOf(d->logSearchPage()), -1); // built, not yet a tab
    // These pointers belong to the dialog's object tree and are valid only until the delete at the
    // end, so the final checks on the threads come before it.
    const QList<LogThread *> workers = d->findChildren<LogThread *>();
    const QList<MtLogWriter *> writers = d->findChildren<MtLogWriter *>();
    ASSERT_EQ(workers.size(), 1);
    ASSERT_EQ(writers.size(), 1);
    EXPECT_TRUE(workers.first()->isRunning());
    EXPECT_TRUE(writers.first()->isRunning());
    // Opening adds the page that was built earlier as a tab and makes it current; no second page
    // is made.
    d->hub()->showWidget_LogsSearching();
    EXPECT_EQ(d->tabWidget()->currentWidget(), d->logSearchPage());
    EXPECT_EQ(d->tabWidget()->tabText(d->tabWidget()->currentIndex()), QStringLiteral("DB"));
    // EndLog must stop both the search worker and the writer before it returns, since they are
    // checked with no wait in between.
    d->hub()->EndLog();
    EXPECT_FALSE(workers.first()->isRunning());
    EXPECT_FALSE(writers.first()->isRunning());
    delete d;
}

} // namespace
