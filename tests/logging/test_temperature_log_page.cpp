// The log-management page and the trend chart offscreen on an SQLite file (checked with the
// sqlite3 CLI): quick ranges, limits, curves, tip, zoom, deletes, the export checked with
// ImageMagick's identify, and the published controller's lifetime.
#include "Callout.h"
#include "GuiSettingsGroups.h"
#include "CurvetrendChartView.h"
#include "LogCapture.h"
#include "TempLogBackends.h"
#include "WLM_Control.h"
#include "WidgetLogManagement.h"
#include "WidgetLogManagement_Curvetrend.h"
#include "ui_WidgetLogManagement.h"
#include "ui_WidgetLogManagement_Curvetrend.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineSeries>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace QtCharts;

namespace {

// These tests drive the log page through its real buttons and editors and compare what the widgets
// show with what the sqlite3 CLI finds in the same file. Each test gets its own temporary
// directory, database and page, so no rows carry over. Most load known samples first, then set a
// range, then click search, delete or export, because those actions read the selected camera and
// the two editors. File and confirmation dialogs and the current date are replaced through hooks
// shared by the whole class, so they must be reset around each test.
const QString kMac = QStringLiteral("112233445566");

class TempLogPage : public ::testing::Test
{
protected:
    // Order matters: the settings group has to be in place before the page connects, or the page
    // would not open this test's file. A failed ASSERT here makes gtest skip the test body, but
    // TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        backend = makeBackend(QStringLiteral("sqlite"), dir);
        setGuiSettingsGroupForTest();
        page = std::make_unique<WidgetLogManagement>();
        page->resize(1300, 800);
        ASSERT_EQ(WLM_Control::published(), page->control());
        ASSERT_TRUE(page->control()->IniMySqlEnv());
        ASSERT_TRUE(page->control()->ConnectMySQL());
        // The form holds the chart page under a more general type, so the cast also checks that
        // the promoted widget class is really the one created.
        chart = qobject_cast<WidgetLogManagement_Curvetrend *>(page->form()->_pageCurvetrend);
        ASSERT_NE(chart, nullptr);
        WidgetLogManagement_Curvetrend::hooks() = {};
    }
    void TearDown() override
    {
        // The hooks outlive the test object, and some hold lambdas that capture a test's locals by
        // reference. Clearing them keeps the next test from calling into variables that no longer
        // exist.
        WidgetLogManagement_Curvetrend::hooks() = {};
        WLM_Control::setClock({});
    }
    // The page reads its backend from gui.json's group, as in the client.
    void setGuiSettingsGroupForTest()
    {
        setGuiSettingsGroup(QStringLiteral("TemperatureLog"),
                            QJsonObject{{QStringLiteral("Driver"), QStringLiteral("QSQLITE")},
                                        {QStringLiteral("File"), backend.settings.file}});
    }
    // A failing statement is recorded but does not stop the test, and the output is returned all
    // the same. Since toInt() gives 0 for text that is no number, the check on ok is what tells an
    // error from a true count of 0.
    QString cli(const QString &s)
    {
        bool ok = false;
        const QString out = backend.sql(s, &ok);
        EXPECT_TRUE(ok) << out.toStdString();
        return out;
    }
    // Samples every second over [start, start + n s) for the camera; max 30 + i % 10.
    void load(const QDateTime &start, int n)
    {
        // The table and the device entry are made by the page's own controller, and only the
        // samples come from the CLI. The table must exist before the INSERT.
        WLM_Control *c = page->control();
        c->CreateSqlTable(kMac);
        c->ReplaceDevicelist(kMac, QStringLiteral("127.0.0.1"), QStringLiteral("Gate-0"));
        // The recursion starts at 0 and adds rows while i < n - 1, so n = 600 gives i = 0..599.
        // Row 63 gets the time start + 63000 ms and the values 33, 25.3 and 20. The seed row is
        // always produced, so n must be at least 1.
        cli(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                           "INSERT INTO mac%2 SELECT %3 + 1000 * i, 30 + i % 10, 25.0 + (i % 10) / 10.0, 20 FROM s")
                .arg(n - 1).arg(kMac).arg(start.toMSecsSinceEpoch()));
        // Refreshing after the inserts puts the new camera in the combo box, from which search and
        // delete take their device.
        chart->form()->_btnFreshDeviceList->click();
    }
    void setRange(const QDateTime &a, const QDateTime &b)
    {
        chart->form()->_dateTimeEditPrevious->setDateTime(a);
        chart->form()->_dateTimeEditNext->setDateTime(b);
    }

    // Members are destroyed in reverse order, so the page goes before the directory that holds its
    // database file.
    QTemporaryDir dir;
    TempLogBackend backend;
    std::unique_ptr<WidgetLogManagement> page;
    // Not owned: it points into the page's form and dangles once the page is reset.
    WidgetLogManagement_Curvetrend *chart = nullptr;
};

TEST_F(TempLogPage, ListSwitchesPagesAndThePublicationGoesWithThePage)
{
    QListWidget *list = page->form()->_listWidget;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Curve trend"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Alarm log"));
    // Starting with row 1 and coming back to it covers a switch in both directions.
    for (int row : {1, 0, 1}) {
        list->setCurrentRow(row);
        EXPECT_EQ(page->form()->_stackedWidget->currentIndex(), row);
    }
    EXPECT_EQ(page->title(), QStringLiteral("DB"));
    LogCapture log;
    page->form()->_btnIsConnected->click();
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: mySQL IsConnected  true"))) << log.joined().toStdString();
    // From here on the chart and list pointers must not be used, as their widgets went with the
    // page.
    page.reset();
    EXPECT_EQ(WLM_Control::published(), nullptr);
    // Without a controller the chart's actions do nothing.
    WidgetLogManagement_Curvetrend alone;
    alone.form()->_btnFreshDeviceList->click();
    EXPECT_EQ(alone.form()->_comboBoxDeviceList->count(), 0);
    EXPECT_FALSE(alone.form()->_btnSearch->isEnabled());
}

TEST_F(TempLogPage, QuickRangesSetEditorsAndAxis)
{
    const QDate today(2024, 3, 15);
    // A fixed date makes the expected ranges independent of the day the test runs.
    WidgetLogManagement_Curvetrend::hooks().today = [today] { return today; };
    const struct
    {
        QPushButton *button;
        int days;
    } cases[] = {{chart->form()->_btnLastWeek, 7}, {chart->form()->_btnLastMonth, 30}, {chart->form()->_btnLastDay, 0}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.days);
        k.button->click();
        const QDateTime start(today.addDays(-k.days), QTime(0, 0, 0));
        const QDateTime end(today, QTime(23, 59, 59));
        EXPECT_EQ(chart->form()->_dateTimeEditPrevious->dateTime(), start);
        EXPECT_EQ(chart->form()->_dateTimeEditNext->dateTime(), end);
        EXPECT_EQ(chart->timeAxis()->min(), start);
        EXPECT_EQ(chart->timeAxis()->max(), end);
    }
    // The loop ended on the one-day range, so the week is chosen again before the displayed text
    // is compared; month and day appear without leading zeros.
    chart->form()->_btnLastWeek->click();
    EXPECT_EQ(chart->form()->_dateTimeEditPrevious->text(), QStringLiteral("2024/3/8 00:00:00"));
    EXPECT_EQ(chart->form()->_dateTimeEditNext->text(), QStringLiteral("2024/3/15 23:59:59"));
}

TEST_F(TempLogPage, TemperatureLimitsAndSpinBoxRange)
{
    chart->form()->_spinBoxY_low->setValue(0);
    chart->form()->_spinBoxY_high->setValue(50);
    EXPECT_EQ(chart->temperatureAxis()->min(), 0);
    EXPECT_EQ(chart->temperatureAxis()->max(), 50);
    QSpinBox *high = chart->form()->_spinBoxY_high;
    EXPECT_EQ(high->minimum(), -200);
    EXPECT_EQ(high->maximum(), 5000);
    EXPECT_EQ(high->singleStep(), 10);
    // QSpinBox clamps a value above its maximum instead of refusing it, so 6000 becomes 5000.
    high->setValue(6000);
    EXPECT_EQ(high->value(), 5000);
}

TEST_F(TempLogPage, SearchDrawsThreeCurvesHideShowKeepsPointsTipAndZoom)
{
    const QDateTime start(QDate(2024, 3, 15), QTime(10, 0, 0));
    load(start, 600);
    ASSERT_EQ(chart->form()->_comboBoxDeviceList->count(), 1);
    EXPECT_EQ(chart->form()->_comboBoxDeviceList->itemText(0), QStringLiteral("127.0.0.1_Gate-0"));
    EXPECT_EQ(chart->form()->_comboBoxDeviceList->itemData(0).toString(), kMac);
    EXPECT_TRUE(chart->form()->_btnSearch->isEnabled());
    // Both bounds are samples: 10:01:00 .. 10:02:00 inclusive gives 61 points.
    setRange(start.addSecs(60), start.addSecs(120));
    chart->form()->_btnSearch->click();
    ASSERT_EQ(chart->maxSeries()->count(), 61);
    EXPECT_EQ(chart->avgSeries()->count(), 61);
    EXPECT_EQ(chart->minSeries()->count(), 61);
    EXPECT_EQ(qint64(chart->maxSeries()->at(0).x()), start.addSecs(60).toMSecsSinceEpoch());
    // Point 3 of the result is sample 63 of the load, since the range starts at sample 60: 30 + 63
    // % 10 = 33.
    EXPECT_DOUBLE_EQ(chart->maxSeries()->at(3).y(), 33);
    EXPECT_EQ(chart->timeAxis()->min(), start.addSecs(60)); // the axis follows the editors

    // The points are copied before hiding, to show that the check box changes only the visibility
    // and no new search is needed.
    const QVector<QPointF> before = chart->avgSeries()->pointsVector();
    chart->form()->_checkBoxShowAvg->click();
    EXPECT_FALSE(chart->avgSeries()->isVisible());
    chart->form()->_checkBoxShowAvg->click();
    EXPECT_TRUE(chart->avgSeries()->isVisible());
    EXPECT_EQ(chart->avgSeries()->pointsVector(), before);

    // The tip: local time and one decimal.
    const QPointF sample(double(start.toMSecsSinceEpoch()), 36.04);
    chart->slot_tipInfo(sample, true);
    ASSERT_NE(chart->tip(), nullptr);
    EXPECT_TRUE(chart->tip()->isVisible());
    EXPECT_EQ(chart->tip()->text(), start.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QStringLiteral("\n36.0 ℃"));
    chart->slot_tipInfo(sample, false);
    EXPECT_FALSE(chart->tip()->isVisible());

    // A wheel turn away from the user zooms in; a search shows the whole chart again.
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get())) << "not within 5 s";
    CurvetrendChartView *view = chart->form()->_chartView;
    const QPoint at = view->rect().center();
    // An angle delta of 120 is one notch of an ordinary wheel. The event goes to the viewport
    // because that is where a graphics view receives its mouse and wheel input.
    QWheelEvent in(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &in);
    EXPECT_TRUE(chart->chart()->isZoomed());
    // The search left the axis spanning 60 s, so a narrower span shows that the zoom reached the
    // time axis.
    EXPECT_LT(chart->timeAxis()->max().toMSecsSinceEpoch() - chart->timeAxis()->min().toMSecsSinceEpoch(), 60 * 1000);
    chart->form()->_btnSearch->click();
    EXPECT_FALSE(chart->chart()->isZoomed());
    EXPECT_EQ(chart->timeAxis()->min(), start.addSecs(60));
    EXPECT_EQ(chart->timeAxis()->max(), start.addSecs(120));
    // This turn starts from the unzoomed chart, so the span must grow past the searched 60 s.
    QWheelEvent out(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &out);
    EXPECT_GT(chart->timeAxis()->max().toMSecsSinceEpoch() - chart->timeAxis()->min().toMSecsSinceEpoch(), 60 * 1000);
}

TEST_F(TempLogPage, DeletesAskAndRemoveExactlyTheRangeOrAll)
{
    const QDateTime start(QDate(2024, 3, 15), QTime(10, 0, 0));
    load(start, 100);
    setRange(start.addSecs(10), start.addSecs(19));
    QStringList asked;
    bool answer = false;
    // The lambda reads answer at the time of each click, so the loop can change the reply without
    // installing a new hook.
    WidgetLogManagement_Curvetrend::hooks().confirm = [&](const QString &text) {
        asked << text;
        return answer;
    };
    const QString table = QStringLiteral("mac") + kMac;
    // The order is part of the test: both refusals come first and must leave all 100 rows. The
    // confirmed range 10..19 s includes both ends and removes 10 rows, leaving 90, and the last
    // case removes the rest.
    const struct
    {
        QPushButton *button;
        bool yes;
        int left;
    } cases[] = {{chart->form()->_btnClear, false, 100}, {chart->form()->_btlClearAll, false, 100},
                 {chart->form()->_btnClear, true, 90}, {chart->form()->_btlClearAll, true, 0}};
    for (const auto &k : cases) {
        answer = k.yes;
        k.button->click();
        EXPECT_EQ(cli(QStringLiteral("select count(*) from %1").arg(table)).toInt(), k.left);
    }
    EXPECT_EQ(cli(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
    // Four questions for four clicks: a refused delete asks too, and the texts below follow the
    // order of the cases.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0], QStringLiteral("确认要删除设备[127.0.0.1_Gate-0]\n 2024-03-15 10:00:10 ~ 2024-03-15 10:00:19 之间的曲线数据吗"));
    EXPECT_EQ(asked[1], QStringLiteral("确认要删除设备[127.0.0.1_Gate-0]\n 所有的曲线数据吗"));
}

TEST_F(TempLogPage, RangeDeleteKeepsTheNeighboursOfTheBounds)
{
    const QDateTime start(QDate(2024, 3, 15), QTime(10, 0, 0));
    load(start, 30);
    setRange(start.addSecs(10), start.addSecs(19));
    WidgetLogManagement_Curvetrend::hooks().confirm = [](const QString &) { return true; };
    chart->form()->_btnClear->click();
    const qint64 t = start.toMSecsSinceEpoch();
    EXPECT_EQ(cli(QStringLiteral("select count(*) from mac%1 where time between %2 and %3").arg(kMac).arg(t + 10000).arg(t + 19000)).toInt(), 0);
    // A row count alone would not notice a range shifted by one second; the samples at 9 s and 20
    // s must both still be there.
    EXPECT_EQ(cli(QStringLiteral("select count(*) from mac%1 where time in (%2, %3)").arg(kMac).arg(t + 9000).arg(t + 20000)).toInt(), 2);
}

TEST_F(TempLogPage, ExportWritesAJpegAndACancelWritesNothing)
{
    const QDateTime start(QDate(2024, 3, 15), QTime(10, 0, 0));
    load(start, 60);
    setRange(start, start.addSecs(59));
    chart->form()->_btnSearch->click();
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get())) << "not within 5 s";
    // An empty name stands for a cancelled file dialog.
    WidgetLogManagement_Curvetrend::hooks().saveFileName = [](QWidget *) { return QString(); };
    chart->form()->_btnExport->click();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 0);
    const QString file = dir.path() + QStringLiteral("/chart.jpg");
    WidgetLogManagement_Curvetrend::hooks().saveFileName = [file](QWidget *) { return file; };
    chart->form()->_btnExport->click();
    ASSERT_TRUE(QFileInfo::exists(file));
    QProcess identify;
    identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), file});
    ASSERT_TRUE(identify.waitForFinished(60000)) << "not within 60 s";
    // The picture must have the view's own size in pixels, which is read after the window has been
    // shown and laid out.
    const QString size = QStringLiteral("JPEG %1 %2").arg(chart->form()->_chartView->width()).arg(chart->form()->_chartView->height());
    EXPECT_EQ(QString::fromLatin1(identify.readAllStandardOutput()).trimmed(), size);
}

} // namespace
