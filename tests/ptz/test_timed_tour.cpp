// The weekly timed-tour dialog on its own: loading the camera's text (given to a session's
// command channel as the camera's answer), copying days, clearing, and the exact text a save
// sends, checked by jq.
#include "CDeviceData.h"
#include "HaiSiTcpThead.h"
#include "PtzScheduleJson.h"
#include "PyranoThread.h"
#include "TimedTourSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <thread>

namespace {

using namespace TimedTourTest;

// An untouched section in the form section() returns, "time/action/number": midnight, action 0,
// number 1. After a load it means the answer did not touch that section.
const QString kFresh = QStringLiteral("00:00:00/0/1");

// A dialog bound to a session that is not running: its channel takes the camera's answers
// as the reading thread would hand them over.
struct TourFixture : ::testing::Test
{
    TourFixture()
    {
        device.reset(new CDeviceData);
        device->session = &session;
        dialog.SetDeviceData(device);
    }

    // The camera answers with `text`: the channel keeps it and signals; the dialog loads it
    // when the queued signal comes.
    void answer(const QByteArray &text)
    {
        // Empty text goes in as a null pointer with size 0, so the channel also meets an answer
        // without a body. The signal is queued, so the dialog has loaded nothing until the events
        // are processed.
        session.GetHaiSiTcpThead()->dispatchReply(text.isEmpty() ? nullptr : text.constData(), text.size(), 0x112D);
        QCoreApplication::processEvents();
    }

    // The order matters: members are destroyed in reverse, so the dialog goes first and the
    // session, to which the device holds a plain pointer, goes last.
    PyranoThread session;
    PtrDeviceData device;
    DlgTimedTour dialog;
};

// A day array of `n` sections, section i at "0i:00:00" with action i % 4 and number i + 1.
QByteArray day(int n, int hourBase = 0)
{
    // hourBase shifts the number and the hour but not the action: day(2, 1) gives number 2 at
    // 01:00:00 with action 0, then number 3 at 02:00:00 with action 1.
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << QStringLiteral("{\"id\":%1,\"time\":\"%2:00:00\",\"type\":%3}")
                 .arg(i + 1 + hourBase)
                 .arg(i + hourBase, 2, 10, QLatin1Char('0'))
                 .arg(i % 4);
    return "[" + s.join(',').toUtf8() + "]";
}

QByteArray week(int days, int sections)
{
    // Day g starts g hours later, so days can be told apart: the last section of week(7, 6) is
    // 11:00:00 with action 1 and number 12.
    QByteArrayList d;
    for (int g = 0; g < days; ++g)
        d << day(sections, g);
    return "{\"TimeSection\":[" + d.join(',') + "]}";
}

TEST_F(TourFixture, FreshDialogSavesTheExactCompactTextJqAgrees)
{
    const QByteArray text = dialog.ScheduleText();
    // A fresh dialog saves 7 days of 6 sections, 42 equal objects. The keys id, time and type are
    // already in alphabetical order, so jq's key sorting must give back the same bytes.
    const QByteArray one = "{\"id\":1,\"time\":\"00:00:00\",\"type\":0}";
    QByteArrayList days;
    for (int g = 0; g < 7; ++g)
        days << "[" + QByteArrayList{one, one, one, one, one, one}.join(',') + "]";
    EXPECT_EQ(text, "{\"TimeSection\":[" + days.join(',') + "]}");
    EXPECT_TRUE(text.startsWith("{\"TimeSection\":[[{\"id\":1,\"time\":\"00:00:00\",\"type\":0},"));
    EXPECT_EQ(text.count("{\"id\""), 42);
    EXPECT_EQ(jq(text, {"-cS", "."}), text) << "Qt's compact form is jq's sorted compact form";
    EXPECT_TRUE(hasScheduleShape(text));
    EXPECT_LT(text.size(), 10240);
}

TEST_F(TourFixture, EditedAndClearedSectionsSaveAsShown)
{
    // The last argument counts from zero while the saved id counts from one, so 7 is expected as
    // id 8.
    setSection(dialog, 3, 1, "08:30:00", 2, 7);
    dialog.Pages()[6]->findChild<QPushButton *>("_btnClear6")->click();
    // A cleared section has an empty number, unlike a fresh one, which shows 1. It is saved as id
    // 0.
    EXPECT_EQ(section(dialog, 6, 5), "00:00:00/0/");
    const QByteArray text = dialog.ScheduleText();
    EXPECT_EQ(jq(text, {"-c", ".TimeSection[3][1], .TimeSection[6][5]"}),
              "{\"id\":8,\"time\":\"08:30:00\",\"type\":2}\n{\"id\":0,\"time\":\"00:00:00\",\"type\":0}");
    EXPECT_EQ(jq(text, {"-cS", "."}), text);
    EXPECT_TRUE(hasScheduleShape(text));

    dialog.findChild<QPushButton *>("_btnClearSettings")->click();
    const QByteArray cleared = dialog.ScheduleText();
    // The filter counts the sections that differ from a cleared one. Zero therefore also proves
    // that the section edited above was reset.
    EXPECT_EQ(jq(cleared, {"-c", "[.TimeSection[][]|select(. != {\"id\":0,\"time\":\"00:00:00\",\"type\":0})]|length"}),
              "0");
}

TEST_F(TourFixture, LoadTable)
{
    struct Row
    {
        const char *name;
        QByteArray text;
        // page, section, expected "time/type/number" (checked after the answer).
        QList<std::tuple<int, int, QString>> expect;
    };
    const QByteArray sevenBySix = week(7, 6);
    // Each field is taken or refused by itself: a bad time leaves 00:00:00 while the action and
    // number beside it still load. Skipped entries keep their place, so the object after the 7
    // lands in section 1 of page 1, not section 0. Days and sections beyond seven and six are
    // dropped, and those the answer lacks stay as they were.
    const QList<Row> rows = {
        {"invalid JSON", "{\"TimeSection\":[[{\"id\":2", {{0, 0, kFresh}, {6, 5, kFresh}}},
        {"null", "null", {{0, 0, kFresh}}},
        {"empty answer", "", {{0, 0, kFresh}}},
        {"no TimeSection", "{\"Sections\":[[{\"id\":2,\"time\":\"01:00:00\",\"type\":1}]]}", {{0, 0, kFresh}}},
        {"TimeSection not an array", "{\"TimeSection\":{\"0\":[]}}", {{0, 0, kFresh}}},
        {"root an array", "[[{\"id\":2,\"time\":\"01:00:00\",\"type\":1}]]", {{0, 0, kFresh}}},
        {"full week", sevenBySix, {{0, 0, "00:00:00/0/1"}, {0, 5, "05:00:00/1/6"}, {6, 5, "11:00:00/1/12"}}},
        {"nine days of eight sections: the first seven and six", week(9, 8),
         {{0, 5, "05:00:00/1/6"}, {6, 0, "06:00:00/0/7"}, {6, 5, "11:00:00/1/12"}}},
        {"two days of two sections: the rest kept", week(2, 2),
         {{0, 0, "00:00:00/0/1"}, {1, 1, "02:00:00/1/3"}, {0, 2, kFresh}, {3, 0, kFresh}}},
        {"type 7 leaves the action empty", "{\"TimeSection\":[[{\"id\":4,\"time\":\"03:04:05\",\"type\":7}]]}",
         {{0, 0, "03:04:05/-1/4"}}},
        {"25:00:00 and 08:30 keep the time",
         "{\"TimeSection\":[[{\"id\":3,\"time\":\"25:00:00\",\"type\":2},{\"id\":5,\"time\":\"08:30\",\"type\":3}]]}",
         {{0, 0, "00:00:00/2/3"}, {0, 1, "00:00:00/3/5"}}},
        {"id 0, 256 and missing show no number; missing type is 0",
         "{\"TimeSection\":[[{\"id\":0,\"time\":\"01:00:00\",\"type\":1},{\"id\":256,\"time\":\"02:00:00\",\"type\":1},"
         "{\"time\":\"03:00:00\"},{\"id\":\"9\",\"time\":9,\"type\":\"x\"}]]}",
         {{0, 0, "01:00:00/1/"}, {0, 1, "02:00:00/1/"}, {0, 2, "03:00:00/0/"}, {0, 3, "00:00:00/0/"}}},
        {"non-array day and non-object section skipped",
         "{\"TimeSection\":[5,[7,{\"id\":9,\"time\":\"09:00:00\",\"type\":1}]]}",
         {{0, 0, kFresh}, {1, 0, kFresh}, {1, 1, "09:00:00/1/9"}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A new dialog for each row, because a load keeps whatever the answer does not mention and
        // values from an earlier row would otherwise show through.
        DlgTimedTour fresh;
        fresh.SetDeviceData(device);
        answer(r.text);
        for (const auto &[p, s, want] : r.expect)
            EXPECT_EQ(section(fresh, p, s), want) << "page " << p << " section " << s;
    }
    // Saving after "type" 7 sends -1 for the empty action.
    answer("{\"TimeSection\":[[{\"id\":4,\"time\":\"03:04:05\",\"type\":7}]]}");
    // The fixture's dialog is bound to the same session and has loaded the table's answers too, so
    // only the section that this last answer overwrites is compared.
    EXPECT_EQ(jq(dialog.ScheduleText(), {"-c", ".TimeSection[0][0]"}), "{\"id\":4,\"time\":\"03:04:05\",\"type\":-1}");
}

TEST_F(TourFixture, LoadingNeedsASession)
{
    DlgTimedTour lone;
    lone.SetDeviceData(PtrDeviceData(new CDeviceData));
    // The temporary text lives until the call returns, so the pointer stays valid while the
    // channel reads it. The answer belongs to the fixture's session, not to the lone device, which
    // has none.
    session.GetHaiSiTcpThead()->dispatchReply(week(7, 6).constData(), week(7, 6).size(), 0x112D);
    // Called directly, since no session is there to signal this dialog. Had the week been loaded,
    // section 5 of page 0 would read 05:00:00/1/6.
    lone.slot_ptzscheduleArrive();
    EXPECT_EQ(section(lone, 0, 5), kFresh);
}

TEST_F(TourFixture, CopyToOtherDays)
{
    struct Row
    {
        int fromPage;
        const char *button;
        QList<int> changed; // pages that become equal to fromPage
    };
    const QList<Row> rows = {
        {0, "_btnSync2workday", {1, 2, 3, 4, 5}}, // Sunday to Monday..Friday
        {3, "_btnSync2workday", {1, 2, 4, 5}},    // Wednesday to Monday, Tuesday, Thursday, Friday
        {6, "_btnSync2workday", {1, 2, 3, 4, 5}}, // Saturday: never itself nor Sunday
        {2, "_btnSync2everyday", {0, 1, 3, 4, 5, 6}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::to_string(r.fromPage) + r.button);
        DlgTimedTour d;
        // Every section gets its own value, so a copy from the wrong page or section shows up.
        // Section 2 of page 3 becomes 13:12:00/3/21, the number being 3 * 6 + 2 + 1.
        for (int p = 0; p < 7; ++p)
            for (int s = 0; s < 6; ++s)
                setSection(d, p, s, QStringLiteral("%1:%2:00").arg(p + 10).arg(s + 10), p % 4, p * 6 + s);
        d.Pages()[r.fromPage]->findChild<QPushButton *>(r.button)->click();
        for (int p = 0; p < 7; ++p)
            for (int s = 0; s < 6; ++s) {
                // Pages outside the list must keep their own values: after copying page 3 to the
                // workdays, section 2 of page 1 reads 13:12:00/3/21 while page 0 still has
                // 10:12:00/0/3.
                const int from = r.changed.contains(p) ? r.fromPage : p;
                EXPECT_EQ(section(d, p, s), QStringLiteral("%1:%2:00/%3/%4").arg(from + 10).arg(s + 10).arg(from % 4).arg(from * 6 + s + 1))
                    << "page " << p;
            }
    }
}

TEST_F(TourFixture, WeekButtonsShowTheirDayAndPagesKeepEdits)
{
    auto *stack = dialog.findChild<QStackedWidget *>("_stackedWidget");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentIndex(), 0);
    setSection(dialog, 0, 0, "07:00:00", 1, 4);
    // The buttons count from 1 and the pages from 0, so the fifth button shows page 4.
    dialog.findChild<QPushButton *>("_pushButtonWeek5")->click();
    EXPECT_EQ(stack->currentWidget(), dialog.Pages()[4]);
    dialog.findChild<QPushButton *>("_pushButtonWeek1")->click();
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(section(dialog, 0, 0), "07:00:00/1/5");
    EXPECT_EQ(dialog.findChild<QLabel *>("_labelTitle")->text(), QStringLiteral("定时巡航"));
    EXPECT_EQ(dialog.Pages()[3]->findChild<QLabel *>("_labelWeekTitle")->text(), QStringLiteral("周三"));
}

// The camera's answer coming after the dialog is gone is only kept by the channel.
TEST_F(TourFixture, AnswerAfterTheDialogClosedIsOnlyKept)
{
    auto *d = new DlgTimedTour;
    d->SetDeviceData(device);
    const QByteArray text = week(7, 6);
    // Dispatching from another thread makes the notification a queued event for the GUI thread.
    // The join ensures that it is posted before the dialog is deleted, and keeps the text alive
    // while the thread reads it.
    std::thread reader([&] { session.GetHaiSiTcpThead()->dispatchReply(text.constData(), text.size(), 0x112D); });
    reader.join();
    delete d; // the queued notification is still pending
    // Qt drops the events still pending for a destroyed object, so this turn must not reach the
    // deleted dialog.
    QCoreApplication::processEvents();
    EXPECT_EQ(session.GetHaiSiTcpThead()->ptzSchedule(), text);
}

} // namespace
