// Small widgets offscreen: date-range widgets, small controls, spinner, display widgets.
#include "ComboBoxStyle.h"
#include "IconHelper.h"
#include "ImageLabel.h"
#include "MainDialogRef.h"
#include "PushButtonToolTip.h"
#include "QColorLabel.h"
#include "QComboBoxNoWheel.h"
#include "QDateLabel.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QLabelOsdTitle.h"
#include "SearchRange.h"
#include "WaitingSpinnerWidget.h"
#include "WidgetEditDate.h"
#include "WidgetWaiting.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Delivers the event synchronously, so the widget's handler has run when this returns and a check
// can follow at once. `local` is in the widget's own coordinates, and the global position is
// derived from where the widget stands now. For a move, pass NoButton as `button` and the held
// buttons in `buttons`, as Qt itself does.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// QRect's right() and bottom() are inclusive, hence the <= in both loops: QRect(92, 50, 16, 16)
// scans x 92 to 107 and y 50 to 65. The rectangle must lie inside the image; an empty one gives
// false.
bool hasColour(const QImage &img, const QRect &r, bool (*test)(const QColor &))
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(img.pixelColor(x, y)))
                return true;
    return false;
}

// Needs low green and blue as well as high red, so the white background (255, 255, 255) does not
// pass.
bool reddish(const QColor &c)
{
    return c.red() > 180 && c.green() < 100 && c.blue() < 100;
}
bool bluish(const QColor &c)
{
    return c.blue() > 180 && c.red() < 100;
}

} // namespace

TEST(SearchRange, StartsAsTodaysWholeDay)
{
    QDateTime start, end;
    defaultSearchRange(start, end);
    EXPECT_EQ(start, QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
    EXPECT_EQ(end, QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
    QLabel label;
    setTodayRangeText(&label);
    const QString today = QDate::currentDate().toString("yyyy/MM/dd");
    EXPECT_EQ(label.text(), "    " + today + " 00:00:00\n    " + today + " 23:59:59");
    setTodayRangeText(nullptr);
}

TEST(QDateLabel, EditorKeepsTheSearchRange)
{
    // The range lives in globals that this test overwrites, so it is saved here and put back at
    // the end for the tests that follow.
    const QDateTime savedStart = searchRangeStart, savedEnd = searchRangeEnd;
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    QDateLabel label(&mainWindow);
    label.setGeometry(20, 20, 200, 40);
    mainWindow.show();

    // Without the main window nothing opens.
    setMainDialog(nullptr);
    // The release alone is sent, with no press before it, because the release is what opens the
    // editor. menu() staying null shows that the menu is created on the first real opening.
    sendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(label.menu(), nullptr);
    setMainDialog(&mainWindow);
    // Right and middle clicks open nothing.
    sendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    sendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(label.menu(), nullptr);

    // First opening: the editor shows the stored range; the typed values are abandoned.
    const QDateTime later(QDate(2030, 1, 2), QTime(10, 0, 0));
    const QDateTime earlier(QDate(2020, 6, 7), QTime(8, 9, 10));
    bool opened = false;
    // The click at the end of this step does not return until the menu closes: `opened` is checked
    // right after it with no event processing between. The timer must therefore be queued before
    // the click, and its lambda must close the menu, or the test would hang.
    QTimer::singleShot(50, [&] {
        auto *begin = label.editor()->findChild<QDateTimeEdit *>("_dateTimeEditBegin");
        auto *end = label.editor()->findChild<QDateTimeEdit *>("_dateTimeEditEnd");
        opened = label.menu() && label.menu()->isVisible() && label.editor()->isVisible();
        EXPECT_EQ(begin->dateTime(), searchRangeStart);
        EXPECT_EQ(end->dateTime(), searchRangeEnd);
        begin->setDateTime(later);
        label.menu()->close(); // a click outside: nothing stored
    });
    sendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(searchRangeStart, savedStart);

    // Second opening: OK stores a start later than the end unchanged and relabels.
    QTimer::singleShot(50, [&] {
        auto *begin = label.editor()->findChild<QDateTimeEdit *>("_dateTimeEditBegin");
        auto *end = label.editor()->findChild<QDateTimeEdit *>("_dateTimeEditEnd");
        // Seeing savedStart again, and not the 2030 date typed before, shows that the editor is
        // refilled from the stored range when it opens.
        EXPECT_EQ(begin->dateTime(), savedStart) << "abandoned values are lost";
        begin->setDateTime(later);
        end->setDateTime(earlier);
        QTest::mouseClick(label.editor()->findChild<QPushButton *>("_pushButtonOk"), Qt::LeftButton);
    });
    sendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(label.menu()->isVisible());
    EXPECT_EQ(searchRangeStart, later);
    EXPECT_EQ(searchRangeEnd, earlier);
    EXPECT_EQ(label.text(), "    2030/01/02 10:00:00\n    2020/06/07 08:09:10");
    EXPECT_EQ(label.editor()->findChild<QLabel *>("_labelBegin")->text(), "Starting time");
    EXPECT_EQ(label.editor()->findChild<QLabel *>("_labelEnd")->text(), "End Time");
    setMainDialog(nullptr);
    searchRangeStart = savedStart;
    searchRangeEnd = savedEnd;
}

TEST(QComboBoxNoWheel, WheelLeavesTheSelectionAndGoesToTheParents)
{
    // A plain combo box takes the wheel and changes its selection; ours leaves the event
    // unaccepted, which is what lets Qt hand it on to an enclosing scroll area.
    for (const bool noWheel : {false, true}) {
        QWidget parent;
        QComboBox *combo = noWheel ? new QComboBoxNoWheel(&parent) : new QComboBox(&parent);
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(1);
        parent.show();
        const QPoint at(10, 10);
        // An angle delta of -120 is one notch downwards, which takes the plain combo box from
        // index 1 to 2. That run is the control: it proves the event would have had an effect.
        QWheelEvent wheel(QPointF(at), QPointF(combo->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        EXPECT_EQ(combo->currentIndex(), noWheel ? 1 : 2);
        EXPECT_EQ(wheel.isAccepted(), !noWheel);
    }
}

TEST(SmallControls, ComboStyleAndToolTipButton)
{
    const QString style = comboBoxStyleSheet();
    const QStringList selectors = {"QComboBox{", "QComboBox:disabled{", "QComboBox::drop-down{",
                                   "QComboBox::drop-down:hover{", "QComboBox::down-arrow{", "QComboBox::down-arrow:on{",
                                   "QComboBox QAbstractItemView{", "QComboBox QAbstractItemView::item{",
                                   "QComboBox QAbstractItemView::item:selected{"};
    // Each selector must be found after the previous one. Starting at -1 lets the first sit at
    // position 0, and a missing selector also fails because indexOf returns -1, which is never
    // greater than `last`. Order matters because in Qt style sheets the later of two equally
    // specific rules wins.
    int last = -1;
    for (const QString &s : selectors) {
        const int at = style.indexOf(s);
        EXPECT_GT(at, last) << s.toStdString();
        last = at;
    }
    EXPECT_TRUE(style.contains("background:rgb(72, 72, 73)"));

    QWidget window;
    auto *button = new PushButtonToolTip(&window);
    button->setToolTip("Zoom in");
    window.show();
    // Qt by default shows tool tips for active windows only. Asserting that this window is
    // inactive makes the check below prove that the button shows its tip itself on Enter.
    ASSERT_NE(QApplication::activeWindow(), &window);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Zoom in");
    QToolTip::hideText();
}

TEST(IconHelper, FontAwesomeGlyphs)
{
    IconHelper icons;
    ASSERT_TRUE(icons.hasIconFont());
    EXPECT_TRUE(icons.iconFont().family().contains("FontAwesome", Qt::CaseInsensitive));
    QPixmap glyph;
    icons.iconPixmap(glyph, QChar(0xF00E), 20);
    ASSERT_EQ(glyph.size(), QSize(40, 40));
    const QImage img = glyph.toImage();
    int painted = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            painted += qAlpha(img.pixel(x, y)) > 0;
    EXPECT_GT(painted, 30);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    QPushButton button;
    icons.setZoomInButton(&button, 12);
    EXPECT_EQ(button.text(), QString(QChar(0xF00E)));
    EXPECT_EQ(button.styleSheet(), "color: rgb(0, 160, 230);");
    EXPECT_EQ(button.font().pointSize(), 12);
}

TEST(QLabelOsdTitle, DragAndPictureCoordinates)
{
    QWidget page;
    page.resize(800, 650);
    auto *title = new QLabelOsdTitle(&page);
    title->setGeometry(100, 100, 50, 20);
    page.show();

    // No region yet: no drag at all.
    sendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, QPoint(25, 15), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(title->pos(), QPoint(100, 100));

    title->setMoveRegion(10, 10, 729, 585); // 720 x 576
    sendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    sendMouse(title, QEvent::MouseMove, QPoint(25, 15), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(title->pos(), QPoint(120, 110));
    // A step that would touch the region's border is refused.
    sendMouse(title, QEvent::MouseMove, QPoint(5 - 110, 5), Qt::NoButton, Qt::LeftButton);
    // Local positions count from the title's present place, so -105 is a shift of -110 from the
    // press point and would put x at 120 - 110 = 10, the region's left edge. One pixel less gives
    // 11, which is accepted.
    EXPECT_EQ(title->pos(), QPoint(120, 110));
    sendMouse(title, QEvent::MouseMove, QPoint(5 - 109, 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(title->pos(), QPoint(11, 110));

    // 384 x 288 picture coordinates onto the 720 x 576 region.
    title->moveToImagePos(192, 144);
    // 192 / 384 and 144 / 288 are both one half, so the title lands half of 720 and half of 576
    // from the region's corner at (10, 10).
    EXPECT_EQ(title->pos(), QPoint(10 + 360, 10 + 288));
    title->moveToImagePos(384, 288);
    EXPECT_EQ(title->pos(), QPoint(730, 586)) << "ratios of exactly 1 are accepted";
    title->moveToImagePos(385, 0);
    EXPECT_EQ(title->pos(), QPoint(730, 586));
    title->moveToImagePos(-1, 0);
    EXPECT_EQ(title->pos(), QPoint(730, 586));
    // At (730, 586) the unclamped result would be 720 * 384 / 720 = 384 and 288, one past the last
    // column and row.
    EXPECT_EQ(title->imagePos(), QPoint(383, 287)) << "clamped to the picture";
    title->move(10, 10);
    EXPECT_EQ(title->imagePos(), QPoint(0, 0));
    title->move(0, 0);
    EXPECT_EQ(title->imagePos(), QPoint(0, 0));

    title->SetOriImgSize(QSize(1920, 1080));
    EXPECT_EQ(title->oriImgSize(), QSize(720, 576));
    title->moveToImagePos(360, 288);
    EXPECT_EQ(title->pos(), QPoint(10 + 360, 10 + 288));
    title->move(10 + 719, 10);
    EXPECT_EQ(title->imagePos(), QPoint(719, 0));

    QLabelOsdTitle fresh;
    EXPECT_EQ(fresh.imagePos(), QPoint(0, 0));
}

TEST(WaitingSpinnerWidget, DefaultsLimitsAndParent)
{
    QWidget parent;
    parent.resize(166, 137);
    parent.show();
    auto *spinner = new WaitingSpinnerWidget(&parent, true, true);
    EXPECT_EQ(spinner->size(), QSize(40, 40));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(spinner->timerInterval(), 31);
    spinner->start();
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isSpinning());
    EXPECT_FALSE(parent.isEnabled());
    // Centred in the parent: (166 - 40) / 2 = 63 and (137 - 40) / 2 = 48 with the half dropped.
    EXPECT_EQ(spinner->pos(), QPoint(63, 48));
    // qWaitFor runs the event loop, without which the spinner's timer could not fire. The 10 s is
    // an upper bound; the wait ends at the first step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinner->currentLine() > 0; }, 10000))
        << "the spinner's bright bar did not step on within 10 s";
    EXPECT_GT(spinner->currentLine(), 0) << "the bright bar steps on";
    spinner->stop();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(parent.isEnabled());
    EXPECT_EQ(spinner->currentLine(), 0);

    spinner->setRoundness(150);
    EXPECT_EQ(spinner->roundness(), 100.0);
    spinner->setRoundness(-5);
    EXPECT_EQ(spinner->roundness(), 0.0);
    spinner->setLineCount(12);
    spinner->setRevolutionsPerSecond(1);
    // 1000 ms / (12 lines * 1 revolution) = 83.3, cut to whole milliseconds.
    EXPECT_EQ(spinner->timerInterval(), 83);
    spinner->setLineLength(15);
    EXPECT_EQ(spinner->size(), QSize(50, 50));

    const QColor black(Qt::black);
    // The expected values follow a linear fade. With 20 lines and an 80 % trail the fade reaches
    // distance 16, as 19 * 0.8 = 15.2 rounded up. Each step lowers alpha by (1 - 0.0314) / 17 =
    // 0.057, giving 0.943 at distance 1 and 0.088 at 16; beyond that the minimum holds.
    EXPECT_NEAR(WaitingSpinnerWidget::currentLineColor(1, 20, 80, kPi, black).alphaF(), 0.943, 0.002);
    EXPECT_NEAR(WaitingSpinnerWidget::currentLineColor(16, 20, 80, kPi, black).alphaF(), 0.088, 0.002);
    for (int d = 17; d < 20; ++d)
        EXPECT_NEAR(WaitingSpinnerWidget::currentLineColor(d, 20, 80, kPi, black).alphaF(), 0.0314, 0.001);
    EXPECT_EQ(WaitingSpinnerWidget::currentLineColor(0, 1, 80, kPi, black).alphaF(), 1.0);

    WidgetWaiting waiting;
    EXPECT_EQ(waiting.size(), QSize(166, 137));
    // The same 166 x 137 parent size as above, hence the same spinner position. Here the spinner
    // runs from construction, and it leaves its parent enabled.
    EXPECT_EQ(waiting.spinner()->pos(), QPoint(63, 48));
    EXPECT_EQ(waiting.spinner()->timerInterval(), 83);
    EXPECT_TRUE(waiting.spinner()->isSpinning());
    EXPECT_TRUE(waiting.isEnabled());
    EXPECT_NEAR(WaitingSpinnerWidget::currentLineColor(9, 12, 70, 15, QColor(81, 4, 71)).alphaF(), 0.15, 0.005);
}

TEST(ImageLabel, PaintsPixmapImageOrText)
{
    ImageLabel label;
    label.resize(200, 100);
    QPixmap red(20, 20);
    red.fill(Qt::red);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    EXPECT_TRUE(label.paintTarget().isNull());
    label.setPixmap(red);
    red.fill(Qt::green); // the label keeps its own copy
    EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull()) << "not the QLabel pixmap";
    // A margin of 5 pixels on every side: 200 - 10 by 100 - 10.
    EXPECT_EQ(label.paintTarget(), QRect(5, 5, 190, 90));
    QImage shot = label.grab().toImage();
    EXPECT_TRUE(reddish(shot.pixelColor(100, 50)));
    EXPECT_FALSE(reddish(shot.pixelColor(2, 2)));
    label.setFillWhole(true);
    EXPECT_EQ(label.paintTarget(), QRect(0, 0, 200, 100));
    shot = label.grab().toImage();
    EXPECT_TRUE(reddish(shot.pixelColor(1, 1)));
    label.setImage(blue);
    EXPECT_TRUE(reddish(label.grab().toImage().pixelColor(1, 1))) << "the pixmap wins over the image";
    label.clearPixmap();
    shot = label.grab().toImage();
    EXPECT_TRUE(bluish(shot.pixelColor(1, 1)));
    // Blue in the far corner too means the 10 x 10 image is stretched to the whole 200 x 100
    // without keeping its proportions.
    EXPECT_TRUE(bluish(shot.pixelColor(198, 98)));
}

TEST(QColorLabel, Swatch)
{
    QColorLabel label;
    EXPECT_EQ(label.color(), QColor(255, 255, 255, 255));
    label.setColor(Qt::red);
    EXPECT_EQ(label.color(), QColor(Qt::red));
    const QPixmap swatch = label.pixmap(Qt::ReturnByValue);
    EXPECT_EQ(swatch.size(), QSize(90, 20));
    EXPECT_EQ(swatch.toImage().pixelColor(45, 10), QColor(Qt::red));
}

TEST(QGraphicsItemSmallTriangle, MarksMaximumBelowAndMinimumAbove)
{
    QGraphicsScene scene(0, 0, 200, 120);
    auto *item = new QGraphicsItemSmallTriangle;
    scene.addItem(item);
    item->setPos(100, 50);
    EXPECT_EQ(item->type(), 5);
    // The item's position is the marked point. The marker is centred on it, 100 - 8 to 100 + 8,
    // and hangs 16 below it; as a minimum marker it stands above, from 34 to 50.
    EXPECT_EQ(item->sceneBoundingRect(), QRectF(92, 50, 16, 16));
    QImage img(200, 120, QImage::Format_ARGB32);
    // Source and target rectangles are equal, so scene coordinates are pixel coordinates.
    // Refilling with white removes the marker drawn before, and the painter ends with the lambda,
    // before the image is read.
    auto render = [&] {
        img.fill(Qt::white);
        QPainter p(&img);
        scene.render(&p, QRectF(0, 0, 200, 120), QRectF(0, 0, 200, 120));
    };
    render();
    EXPECT_TRUE(hasColour(img, QRect(92, 50, 16, 16), reddish));
    // Fifteen rows, 34 to 48, leave out the row next to the marked point, where the edge of the
    // marker may touch.
    EXPECT_FALSE(hasColour(img, QRect(92, 34, 16, 15), reddish));
    item->setMinMarker();
    EXPECT_EQ(item->sceneBoundingRect(), QRectF(92, 34, 16, 16));
    render();
    EXPECT_TRUE(hasColour(img, QRect(92, 34, 16, 16), bluish));
    EXPECT_FALSE(hasColour(img, QRect(92, 51, 16, 15), reddish));
    item->setMaxMarker();
    EXPECT_FALSE(item->isMinMarker());
}
