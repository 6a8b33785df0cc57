// The live-view log panel, the palette range handles with their strip, and the table
// value cell, driven by the events and calls their owners send.
#include "ProgramSettings.h"
#include "TableItemValueEdit.h"
#include "WidgetHistogram.h"
#include "WidgetOnlinePreview_Log.h"
#include "widgetTwoHandles.h"
#include "widgetTwoHandlesSlider.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Reads both cells without a check, and QTableWidget::item returns null for a cell never filled,
// so the row must exist with both columns set.
QStringList row(QTableWidget *t, int r) { return {t->item(r, 0)->text(), t->item(r, 1)->text()}; }

TEST(LogPanel, AddressesGetTimeAndLastPartOthersStayAsGiven)
{
    WidgetOnlinePreview_Log log;
    auto *t = log.findChild<QTableWidget *>("_tableWidget");
    ASSERT_NE(t, nullptr);
    const QRegularExpression time(QStringLiteral("^\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    struct Case
    {
        QString source, message, second;
        bool timed;
    };
    // A source of four parts separated by dots counts as an address, whether or not the parts are
    // numbers; its last part goes in front of the message. In "1.2.3." that part is empty, so the
    // message stays as it is but the time is still shown. Five parts, or none, leave both texts
    // untouched.
    const Case cases[] = {
        {"192.168.1.117", "Online", "117Online", true},
        {"10.0.0.7", "Offline", "7Offline", true},
        {"a.b.c.d", "Reconn.1", "dReconn.1", true},
        {"1.2.3.", "-RTSP 1", "-RTSP 1", true},
        {"SpecialDebug", "5000", "5000", false},
        {"", "Connect failed", "Connect failed", false},
        {"1.2.3.4.5", "x", "x", false},
    };
    for (const Case &c : cases) {
        // The date is taken before and again after the call, so a run that crosses midnight still
        // matches one of the two.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("MMdd"));
        // The newest message is inserted at the top, which is why row 0 is read after each call.
        log.slot_logMsg(c.source, c.message);
        const QStringList top = row(t, 0);
        EXPECT_EQ(top.at(1), c.second) << c.source.toStdString();
        if (c.timed) {
            EXPECT_TRUE(time.match(top.at(0)).hasMatch()) << top.at(0).toStdString();
            EXPECT_TRUE(top.at(0).startsWith(before) ||
                        top.at(0).startsWith(QDateTime::currentDateTime().toString(QStringLiteral("MMdd"))));
        } else {
            EXPECT_EQ(top.at(0), c.source);
        }
    }
    EXPECT_EQ(t->rowCount(), int(std::size(cases)));
    EXPECT_EQ(row(t, int(std::size(cases)) - 1).at(1), QStringLiteral("117Online")); // oldest at the bottom
}

TEST(LogPanel, ClearAndTheRowBound)
{
    WidgetOnlinePreview_Log log;
    auto *t = log.findChild<QTableWidget *>("_tableWidget");
    auto *clear = log.findChild<QPushButton *>("_btnClearLog");
    clear->click(); // empty: nothing happens
    EXPECT_EQ(t->rowCount(), 0);
    // Sends five messages more than the bound, numbered from 0. The oldest five, 0 to 4, drop out,
    // so the bottom row is 5 and the top row is kMaxRows + 4.
    for (int i = 0; i < WidgetOnlinePreview_Log::kMaxRows + 5; ++i)
        log.slot_logMsg(QStringLiteral("cam"), QString::number(i));
    EXPECT_EQ(t->rowCount(), WidgetOnlinePreview_Log::kMaxRows);
    EXPECT_EQ(row(t, 0).at(1), QString::number(WidgetOnlinePreview_Log::kMaxRows + 4));
    EXPECT_EQ(row(t, t->rowCount() - 1).at(1), QStringLiteral("5"));
    clear->click();
    EXPECT_EQ(t->rowCount(), 0);
    EXPECT_TRUE(log.findChild<QPushButton *>("_btnSaveAs")->isHidden());
    EXPECT_EQ(clear->text(), QStringLiteral("Clear log"));
}

TEST(LogPanel, SpanishWidensTheClearButton)
{
    s_LanguageType = Lan_Spanish;
    WidgetOnlinePreview_Log log;
    // The language counts while the panel is being built, so it can be set back at once; the wider
    // button remains. Setting it back before the check also keeps a failure from leaving Spanish
    // to later tests.
    s_LanguageType = Lan_English;
    EXPECT_EQ(log.findChild<QPushButton *>("_btnClearLog")->minimumWidth(), 94 + 30);
}

// Mouse events with an explicit screen position (the handles read the screen position).
void mouse(QWidget *w, QEvent::Type type, QPoint screen, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Worked out anew for each event, because the widget may have moved since the last one and the
    // same screen point then has another local position. sendEvent delivers at once, so the caller
    // can check the result on the next line.
    const QPointF local = w->mapFromGlobal(screen);
    QMouseEvent e(type, local, local, QPointF(screen), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(RangeHandles, DragMovesSidewaysByTheMouseAndTheOwnerMayCorrect)
{
    QWidget strip;
    strip.resize(400, 40);
    widgetTwoHandles handle(&strip);
    handle.setGeometry(100, 5, 10, 30);
    handle.setHandleType(HandleRight);
    QSignalSpy willMove(&handle, &widgetTwoHandles::WillMoveTo);
    QSignalSpy endMove(&handle, &widgetTwoHandles::EndMove);

    mouse(&handle, QEvent::MouseButtonPress, QPoint(1000, 500), Qt::LeftButton, Qt::LeftButton);
    // The mouse goes 30 to the right and 40 down from the press; the handle takes the 30 alone,
    // from x 100 to 130.
    mouse(&handle, QEvent::MouseMove, QPoint(1030, 540), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(handle.pos(), QPoint(130, 5)); // vertical never changes
    ASSERT_EQ(willMove.count(), 1);
    EXPECT_EQ(willMove.at(0).at(0).toInt(), 130);
    ASSERT_EQ(endMove.count(), 1);
    EXPECT_EQ(endMove.at(0).at(0).value<HandleType>(), HandleRight);

    // A receiver that answers 0 makes the handle jump to 0 on that step.
    QObject::connect(&handle, &widgetTwoHandles::WillMoveTo, [&handle](int) { handle.setMoveTarget(0); });
    // The mouse is now 50 to the right of the press, so 100 + 50 = 150 is announced. WillMoveTo
    // comes before the move and the receiver runs within it, so its setMoveTarget(0) replaces the
    // 150 in time.
    mouse(&handle, QEvent::MouseMove, QPoint(1050, 500), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(handle.pos(), QPoint(0, 5));
    EXPECT_EQ(willMove.at(1).at(0).toInt(), 150);
    EXPECT_EQ(endMove.count(), 2);
}

TEST(RangeHandles, RightButtonDragAndUnsetTypeAndMoveWithoutPress)
{
    QWidget strip;
    strip.resize(400, 40);
    widgetTwoHandles handle(&strip);
    handle.setGeometry(100, 0, 10, 30);
    QSignalSpy willMove(&handle, &widgetTwoHandles::WillMoveTo);
    QSignalSpy endMove(&handle, &widgetTwoHandles::EndMove);
    mouse(&handle, QEvent::MouseButtonPress, QPoint(500, 10), Qt::RightButton, Qt::RightButton);
    // A drag is recognised by the buttons held during the move. With the right one held, the
    // handle stays and both signals keep silent.
    mouse(&handle, QEvent::MouseMove, QPoint(560, 10), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(handle.pos(), QPoint(100, 0));
    EXPECT_EQ(willMove.count(), 0);
    EXPECT_EQ(endMove.count(), 0);

    // No left press yet: the offsets of construction (0, 0) apply; the type is left.
    mouse(&handle, QEvent::MouseMove, QPoint(42, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(handle.pos(), QPoint(42, 0));
    ASSERT_EQ(endMove.count(), 1);
    EXPECT_EQ(endMove.at(0).at(0).value<HandleType>(), HandleLeft);
}

TEST(RangeHandles, StripReportsOldThenNewSize)
{
    WidgetHistogram strip;
    strip.resize(400, 28);
    strip.show();
    // The spy is attached after show(), so the resize event that belongs to the first display is
    // not counted. A visible widget gets its event within resize().
    QSignalSpy resized(&strip, &WidgetHistogram::resizeSignal);
    strip.resize(500, 28);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toSize(), QSize(400, 28));
    EXPECT_EQ(resized.at(0).at(1).toSize(), QSize(500, 28));
}

TEST(RangeHandles, SliderDragsItselfWithTheLeftButton)
{
    QWidget parent;
    parent.resize(600, 100);
    widgetTwoHandlesSlider slider(&parent);
    slider.move(50, 10);
    EXPECT_EQ(slider.height(), 30);
    mouse(&slider, QEvent::MouseButtonPress, QPoint(300, 300), Qt::LeftButton, Qt::LeftButton);
    // The mouse moves 20 to the right and 90 down; x goes from 50 to 70 and y stays 10. The events
    // go to the slider itself, not to the handle it contains.
    mouse(&slider, QEvent::MouseMove, QPoint(320, 390), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(slider.pos(), QPoint(70, 10));
    EXPECT_NE(slider.findChild<widgetTwoHandles *>("widget_2"), nullptr);
}

TEST(ValueCell, ButtonsShowOnEnterUnlessLocked)
{
    TableItemValueEdit cell;
    cell.show();
    auto *add = cell.findChild<QPushButton *>("_btnAdd");
    auto *sub = cell.findChild<QPushButton *>("_btnSub");
    EXPECT_TRUE(add->isHidden());
    // Both events live on the stack and are used several times, which works because sendEvent does
    // not take ownership of them.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&cell, &enter);
    EXPECT_FALSE(add->isHidden());
    EXPECT_FALSE(sub->isHidden());
    QApplication::sendEvent(&cell, &leave);
    EXPECT_TRUE(add->isHidden());

    // The lock takes the mouse out of play: entering no longer shows the buttons and leaving no
    // longer hides them. setButtonsVisible still works, so the owner decides alone while the lock
    // is on.
    cell.setButtonsLocked(true);
    QApplication::sendEvent(&cell, &enter);
    EXPECT_TRUE(add->isHidden());
    cell.setButtonsVisible(true);
    EXPECT_FALSE(add->isHidden());
    QApplication::sendEvent(&cell, &leave);
    EXPECT_FALSE(add->isHidden());
    EXPECT_FALSE(sub->isHidden());
}

TEST(ValueCell, TabAsksForTheNextCellOnceAndKeepsTheText)
{
    TableItemValueEdit cell;
    cell.setText(QStringLiteral("emissivity"));
    QSignalSpy tab(&cell, &TableItemValueEdit::signal_TabNext);
    QKeyEvent tabKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // The key goes to the inner line edit, where the focus is while typing, and the cell must
    // catch it there. The event carries a tab character as text, so the unchanged text shows that
    // it was not typed in.
    QApplication::sendEvent(cell.lineEdit(), &tabKey);
    EXPECT_EQ(tab.count(), 1);
    EXPECT_EQ(cell.text(), QStringLiteral("emissivity"));
    // Shift with Tab arrives as a key of its own and must not ask for the next cell.
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(cell.lineEdit(), &backTab);
    EXPECT_EQ(tab.count(), 1);
    // Other keys still reach the line edit. After setText the cursor stands at the end, so the
    // letter is appended.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(cell.lineEdit(), &letter);
    EXPECT_EQ(cell.text(), QStringLiteral("emissivitya"));
}

TEST(ValueCell, AddAndSubCarryTheCellNeverTheButton)
{
    TableItemValueEdit cell;
    QSignalSpy add(&cell, &TableItemValueEdit::AddLine);
    QSignalSpy sub(&cell, &TableItemValueEdit::SubLine);
    cell.findChild<QPushButton *>("_btnAdd")->click();
    cell.findChild<QPushButton *>("_btnSub")->click();
    ASSERT_EQ(add.count(), 1);
    ASSERT_EQ(sub.count(), 1);
    // The signal carries the cell although the click came from a button inside it, so a receiver
    // gets the widget that was placed in the table and not one of its children.
    EXPECT_EQ(add.at(0).at(0).value<QWidget *>(), &cell);
    EXPECT_EQ(sub.at(0).at(0).value<QWidget *>(), &cell);
    cell.setPlaceholderText(QStringLiteral("Value"));
    EXPECT_EQ(cell.lineEdit()->placeholderText(), QStringLiteral("Value"));
    cell.setReportStyle();
    EXPECT_EQ(cell.lineEdit()->styleSheet(), QStringLiteral("background: transparent;"));
}

} // namespace
