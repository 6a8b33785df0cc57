// The temperature curve: automatic range, point limit, empty updates, copy data, options.
#include "DlgOptions.h"
#include "TempGraphicView.h"
#include "TempUnits.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

using namespace QtCharts;

namespace {

// The trailing tab in the tests' names is part of the column name and is kept.
QList<ValueColumn> cols(std::initializer_list<std::pair<const char *, float>> list)
{
    QList<ValueColumn> out;
    for (auto &p : list)
        out.append(ValueColumn{QString::fromLatin1(p.first), p.second});
    return out;
}

// Matches the whole name, tab included, and gives nullptr when none fits. The cast is unchecked,
// so the chart must hold line series only.
QLineSeries *series(TempGraphicView &v, const QString &name)
{
    for (QAbstractSeries *s : v.chartObject()->series())
        if (s->name() == name)
            return static_cast<QLineSeries *>(s);
    return nullptr;
}

// The axis keeps a margin of 5 around the extremes seen so far: 30 gives 25 to 35, 41 lifts the
// top to 46, 20 lowers the bottom to 15. Going back to 30 then moves neither end.
TEST(TempCurve, AutomaticRangeGrowsAndNeverShrinks)
{
    TempGraphicView v;
    v.updateSeries(0, cols({{"Sp1\t", 30}}), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->min(), 25);
    EXPECT_DOUBLE_EQ(v.valueAxis()->max(), 35);
    v.updateSeries(0, cols({{"Sp1\t", 41}}), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->max(), 46);
    v.updateSeries(0, cols({{"Sp1\t", 20}}), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->min(), 15);
    v.updateSeries(0, cols({{"Sp1\t", 30}}), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->min(), 15);
    EXPECT_DOUBLE_EQ(v.valueAxis()->max(), 46);
    v.updateSeries(1, cols({}), 0); // a window change clears and resets
    EXPECT_TRUE(v.chartObject()->series().isEmpty());
    EXPECT_DOUBLE_EQ(v.valueAxis()->min(), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->max(), 35);
}

TEST(TempCurve, PointLimitDropsTheOldest)
{
    TempGraphicView v;
    qint64 t = 1000000;
    // This clock moves on one second at each call, so the times rise without waiting.
    v.now = [&t] { return t += 1000; };
    v.setPointLimit(3);
    // Four values against a limit of three: 1.0 is dropped and 2.0 becomes the point at index 0.
    for (float value : {1.0f, 2.0f, 3.0f, 4.0f})
        v.updateSeries(0, cols({{"Sp1\t", value}}), 0);
    QLineSeries *s = series(v, QStringLiteral("Sp1\t"));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), 3);
    EXPECT_DOUBLE_EQ(s->at(0).y(), 2.0);
    EXPECT_DOUBLE_EQ(s->at(2).y(), 4.0);
}

// A column missing from a non-empty update loses its series at once, while an update without any
// columns clears the chart only when a second one follows.
TEST(TempCurve, EmptyUpdatesAndVanishingColumns)
{
    TempGraphicView v;
    v.updateSeries(0, cols({{"Sp1\t", 30}, {"Li1.Max\t", 40}}), 0);
    EXPECT_EQ(v.chartObject()->series().size(), 2);
    v.updateSeries(0, cols({{"Sp1\t", 31}}), 0); // Li1.Max went away
    EXPECT_EQ(v.chartObject()->series().size(), 1);
    v.updateSeries(0, cols({}), 0);
    EXPECT_EQ(v.chartObject()->series().size(), 1); // one empty update keeps them
    v.updateSeries(0, cols({}), 0);
    EXPECT_TRUE(v.chartObject()->series().isEmpty()); // the second clears
}

TEST(TempCurve, CopyDataText)
{
    TempGraphicView v;
    QApplication::clipboard()->setText(QStringLiteral("before"));
    v.slot_copyData();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")); // no series: nothing
    // Built in local time, so the expected stamps do not depend on the time zone of the machine.
    const qint64 t0 = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch();
    qint64 t = t0;
    v.now = [&t] { return t; };
    // TempUnit outlives this test, so its old value is put back for tests that follow in the same
    // process.
    const int unit = TempUnit;
    TempUnit = 0;
    // 30.125 is exact in a float, a true tie at two decimals, and the expected text wants 30.13,
    // not 30.12.
    v.updateSeries(0, cols({{"Sp1\t", 30.125f}, {"Bx2.Avg\t", 20}}), 0);
    t += 1000;
    v.updateSeries(0, cols({{"Sp1\t", 31}, {"Bx2.Avg\t", 21.5f}}), 0);
    TempUnit = unit;
    v.slot_copyData();
    // One line with all names, then a block for each series in column order. Each name brings its
    // own tab, hence the two tabs after it in the block heading.
    const QString expected = QStringLiteral(
        "Sp1\t Bx2.Avg\t \n\n"
        "Sp1\t\t2temp. measuring point(s)\nData and time\t\tTemp. value\n"
        "2026/03/04-05:06:07\t\t30.13\n2026/03/04-05:06:08\t\t31.00\n\n"
        "Bx2.Avg\t\t2temp. measuring point(s)\nData and time\t\tTemp. value\n"
        "2026/03/04-05:06:07\t\t20.00\n2026/03/04-05:06:08\t\t21.50\n\n");
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// An accepted dialog changes the limit only for a number above zero: 0 and abc leave 3000, 50 is
// taken. A cancelled one leaves the 7 set before.
TEST(TempCurve, OptionsKeepThePointLimitUnlessAPositiveCount)
{
    struct Case
    {
        const char *count;
        int limit;
    };
    const Case cases[] = {{"0", 3000}, {"abc", 3000}, {"50", 50}};
    for (const Case &c : cases) {
        TempGraphicView v;
        // Takes the place of showing the dialog; true means accepted, false cancelled. Fields are
        // found by object name, so renaming one in the dialog makes findChild return null here.
        v.runOptions = [&](DlgOptions &dlg) {
            dlg.findChild<QLineEdit *>(QStringLiteral("_lineEditPointCount"))->setText(QString::fromLatin1(c.count));
            return true;
        };
        v.slot_option();
        EXPECT_EQ(v.pointLimit(), c.limit) << c.count;
        EXPECT_FALSE(v.manualRange());
    }
    TempGraphicView v;
    v.runOptions = [](DlgOptions &) { return false; };
    v.setPointLimit(7);
    v.slot_option();
    EXPECT_EQ(v.pointLimit(), 7);
}

TEST(TempCurve, ManualRangeHoldsTheAxis)
{
    TempGraphicView v;
    v.updateSeries(0, cols({{"Sp1\t", 30}}), 0); // the window is chosen first: a change would reset
    v.runOptions = [](DlgOptions &dlg) {
        dlg.findChild<QRadioButton *>(QStringLiteral("_radioButtonManualY"))->setChecked(true);
        dlg.findChild<QLineEdit *>(QStringLiteral("_lineEditMax_Y"))->setText(QStringLiteral("80"));
        dlg.findChild<QLineEdit *>(QStringLiteral("_lineEditMin_Y"))->setText(QStringLiteral("-10"));
        return true;
    };
    v.slot_option();
    EXPECT_TRUE(v.manualRange());
    // An automatic range would grow to 125 for this value; the manual one stays at -10 to 80.
    v.updateSeries(0, cols({{"Sp1\t", 120}}), 0);
    EXPECT_DOUBLE_EQ(v.valueAxis()->min(), -10);
    EXPECT_DOUBLE_EQ(v.valueAxis()->max(), 80);
    v.slot_clearData(); // a clear returns to the automatic range
    EXPECT_FALSE(v.manualRange());
}

// With runOptions left unset, slot_option opens the real dialog and returns while it is still
// open; the count is applied on accept.
TEST(TempCurve, OptionsDialogOpensWithoutWaitingAndGoesWithTheCurve)
{
    // Answered: the count is taken. Left open while the curve goes: it goes along.
    auto v = std::make_unique<TempGraphicView>();
    v->slot_option();
    const auto openOptions = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<DlgOptions *>(w))
                return d;
        // The cast gives both returns one type, which the lambda's deduced return type needs.
        return static_cast<DlgOptions *>(nullptr);
    };
    QPointer<DlgOptions> dlg = openOptions();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->isWindow()); // not drawn into the curve
    dlg->findChild<QLineEdit *>(QStringLiteral("_lineEditPointCount"))->setText(QStringLiteral("40"));
    dlg->accept();
    EXPECT_EQ(v->pointLimit(), 40);
    // No event loop runs here, so a deletion posted by deleteLater would stay pending; this
    // delivers it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());

    v->slot_option();
    dlg = openOptions();
    ASSERT_FALSE(dlg.isNull());
    dlg->findChild<QLineEdit *>(QStringLiteral("_lineEditPointCount"))->setText(QStringLiteral("7"));
    // No events are delivered before the next check, so the dialog must be destroyed within the
    // curve's own destruction.
    v.reset();
    EXPECT_TRUE(dlg.isNull());
}

} // namespace
