// The common dialogs offscreen: tip, warning, mask, frameless helper, options and about box.
#include "DialogAboutExe.h"
#include "DialogTip.h"
#include "DialogWarning.h"
#include "DlgOptions.h"
#include "DlgWarning.h"
#include "FramelessHelper.h"
#include "MaskWidget.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Runs `action` once the event loop of a modal exec is running.
void whenModal(std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
}

struct TipTiming
{
    explicit TipTiming(int ms) : saved(DialogTip::timing()) { DialogTip::timing().closeAfterMs = ms; }
    ~TipTiming() { DialogTip::timing() = saved; }
    DialogTipTiming saved;
};

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class CountingWindow : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

TEST(DialogTip, NoticeFromAWorkerThreadShowsOnTheGuiThreadAndHidesItself)
{
    TipTiming timing(200);
    DialogTip tip;
    EXPECT_TRUE(tip.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(tip.windowFlags() & Qt::WindowStaysOnTopHint);
    std::thread worker([&tip] { emit tip.signalShowTip(QStringLiteral("Camera 192.0.2.5 disconnected")); });
    worker.join();
    EXPECT_FALSE(tip.isVisible()) << "nothing happens on the worker thread";
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 2000)) << "not within 2 s";
    EXPECT_EQ(tip.tipText(), "Camera 192.0.2.5 disconnected");
    const QWidget *desktop = QApplication::desktop();
    EXPECT_EQ(tip.pos(), QPoint(desktop->width() - tip.width(), desktop->height() - tip.height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 3000)) << "not within 3 s";
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_FALSE(tip.isTimerRunning());
}

TEST(DialogTip, HoverKeepsItAndLeavingStartsAFreshCount)
{
    TipTiming timing(150);
    DialogTip tip;
    tip.ShowTip("hover me");
    ASSERT_TRUE(tip.isVisible());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tip, &enter);
    QTest::qWait(400);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_FALSE(tip.isTimerRunning());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tip, &leave);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 2000)) << "not within 2 s";
    EXPECT_GE(t.elapsed(), 140);
}

TEST(DialogTip, PermanentNoticeStaysUntilOk)
{
    TipTiming timing(100);
    DialogTip tip;
    emit tip.permanentSignalShowTip("stays");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isVisible(); }, 2000)) << "not within 2 s";
    QTest::qWait(300);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_FALSE(tip.isTimerRunning());
    // A self-closing notice now replaces the text but the count does not restart.
    tip.ShowTip("replaces");
    QTest::qWait(300);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.tipText(), "replaces");
    QTest::mouseClick(child<QPushButton>(&tip, "_btnOk"), Qt::LeftButton);
    EXPECT_FALSE(tip.isVisible());
}

TEST(DialogTip, NewNoticeReplacesTextWithoutRestartingTheCount)
{
    // Read from the close timer itself, so a slow machine cannot make a late timer look
    // like a restarted one.
    TipTiming timing(2000);
    DialogTip tip;
    tip.ShowTip("first");
    const QTimer *closeTimer = tip.findChild<QTimer *>();
    ASSERT_NE(closeTimer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closeTimer->remainingTime() < 1990; }, 1500))
        << "not within 1500 ms";
    ASSERT_TRUE(tip.isVisible());
    const int before = closeTimer->remainingTime();
    tip.ShowTip("<p>second <b>bold</b></p>");
    EXPECT_LE(closeTimer->remainingTime(), before) << "the count went on";
    EXPECT_EQ(tip.tipText(), "second bold") << "text that looks like rich text is shown as rich text";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip.isVisible(); }, 5000)) << "not within 5 s";
    tip.ShowTip(QString());
    EXPECT_TRUE(tip.isVisible());
}

TEST(DlgWarning, TextsFlagsAndResults)
{
    {
        DlgWarning dlg;
        EXPECT_EQ(child<QLabel>(&dlg, "_labelTitle")->text(), "Warning");
        EXPECT_EQ(child<QLabel>(&dlg, "_labelWarningText")->text(), "Main text");
        EXPECT_EQ(child<QPushButton>(&dlg, "_btnYes")->text(), "Yes");
        EXPECT_EQ(child<QPushButton>(&dlg, "_btnNo")->text(), "No");
        EXPECT_TRUE(child<QLabel>(&dlg, "_labelImage")->text().isEmpty());
        EXPECT_EQ(dlg.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                  Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        dlg.setMainText("Delete the device?");
        EXPECT_EQ(child<QLabel>(&dlg, "_labelWarningText")->text(), "Delete the device?");
        EXPECT_TRUE(child<QLabel>(&dlg, "_labelWarningText")->wordWrap());
    }
    const struct
    {
        const char *button;
        int result;
    } presses[] = {{"_btnYes", 1}, {"_btnNo", 0}, {"_btnClose", 0}};
    for (const auto &p : presses) {
        DlgWarning dlg;
        whenModal([&] { QTest::mouseClick(child<QPushButton>(&dlg, p.button), Qt::LeftButton); });
        EXPECT_EQ(dlg.exec(), p.result) << p.button;
    }
    DlgWarning esc;
    whenModal([&] { QTest::keyClick(&esc, Qt::Key_Escape); });
    EXPECT_EQ(esc.exec(), 0);
}

TEST(DlgWarning, AutoConfirmAndAnEarlierNo)
{
    const DlgWarningTiming saved = DlgWarning::timing();
    DlgWarning::timing().msPerSecond = 50;
    {
        DlgWarning dlg;
        dlg.autoConfirmAfter(2);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(dlg.exec(), 1);
        EXPECT_GE(t.elapsed(), 90);
    }
    {
        auto *dlg = new DlgWarning;
        dlg->autoConfirmAfter(4);
        whenModal([dlg] { QTest::mouseClick(dlg->findChild<QPushButton *>("_btnNo"), Qt::LeftButton); });
        EXPECT_EQ(dlg->exec(), 0);
        delete dlg;
        QTest::qWait(300); // the timer died with the dialog
    }
    DlgWarning::timing() = saved;
}

TEST(MaskWidget, CoversTheMainWindowWhileANamedDialogShows)
{
    QWidget mainWindow;
    mainWindow.setGeometry(50, 60, 400, 300);
    mainWindow.show();
    MaskWidget *mask = MaskWidget::instance();
    EXPECT_EQ(mask, MaskWidget::instance());
    mask->setMainWidget(&mainWindow);
    mask->setDialogNames({"DlgWarning", "DialogCreateChildDir", "WidgetEditImage", "WidgetSystemConfiguration"});
    EXPECT_NEAR(mask->windowOpacity(), 0.7, 0.005); // kept in 1/255 steps
    EXPECT_EQ(mask->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_TRUE(mask->windowFlags() & Qt::WindowStaysOnTopHint);

    {
        DlgWarning dlg;
        bool maskedDuringExec = false;
        QRect maskRect;
        whenModal([&] {
            maskedDuringExec = mask->isVisible();
            maskRect = mask->geometry();
            QTest::mouseClick(dlg.findChild<QPushButton *>("_btnNo"), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.exec(), 0);
        EXPECT_TRUE(maskedDuringExec);
        EXPECT_EQ(maskRect, QRect(mainWindow.mapToGlobal(QPoint(0, 0)), mainWindow.size()));
        EXPECT_FALSE(mask->isVisible()) << "closing the dialog removes the layer";
    }
    // Another name, or the same name in another case, leaves the window undimmed.
    for (const char *name : {"dlgwarning", "DialogTip", ""}) {
        QDialog other;
        other.setObjectName(name);
        other.show();
        EXPECT_TRUE(other.isVisible());
        EXPECT_FALSE(mask->isVisible()) << name;
    }
    // Moving the main window: the mask follows when it is shown next.
    mainWindow.setGeometry(120, 80, 320, 200);
    QDialog named;
    named.setObjectName("WidgetSystemConfiguration");
    named.show();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->geometry(), QRect(mainWindow.mapToGlobal(QPoint(0, 0)), mainWindow.size()));
    named.hide();
    EXPECT_FALSE(mask->isVisible());
    mask->setDialogNames({});
    named.show();
    EXPECT_FALSE(mask->isVisible());
    named.hide();
    mask->setMainWidget(nullptr);
}

TEST(FramelessHelper, DragsOnlyWithinTheTitleHeight)
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    FramelessHelper *helper = attachStandardFramelessHelper(&window);
    EXPECT_EQ(helper->titleHeight(), 28);
    EXPECT_FALSE(helper->isResizable());
    EXPECT_TRUE(helper->isMovable());

    const struct
    {
        int y;
        bool moves;
    } cases[] = {{27, true}, {28, false}, {0, true}, {150, false}};
    for (const auto &c : cases) {
        window.move(100, 100);
        const QPoint start(60, c.y);
        sendMouse(&window, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(window.pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100)) << "press at y " << c.y;
    }
    // A press on the top border inside the strip moves a helper that does not resize.
    window.move(100, 100);
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(12, 2), Qt::NoButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseButtonRelease, QPoint(12, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(110, 100));
    EXPECT_EQ(window.size(), QSize(300, 200));
    QHoverEvent overCorner(QEvent::HoverMove, QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&window, &overCorner);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor) << "a helper that does not resize never sets a cursor";

    helper->setTitleHeight(0);
    EXPECT_EQ(helper->titleHeight(), 28);
    helper->setBorderWidth(0);
    EXPECT_EQ(helper->borderWidth(), 5);
}

TEST(FramelessHelper, SwallowsPressesAndRegistersOnce)
{
    CountingWindow window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(10, 10, 200, 100);
    window.show();
    FramelessHelper helper(&window);
    helper.activateOn(&window);
    helper.activateOn(&window);
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window.presses, 0);
    EXPECT_TRUE(window.hasMouseTracking());
    EXPECT_TRUE(window.testAttribute(Qt::WA_Hover));
    helper.removeFrom(&window);
    EXPECT_FALSE(helper.isActivatedOn(&window));
    EXPECT_FALSE(window.hasMouseTracking());
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(window.presses, 1) << "one filter was installed and it is gone";
}

TEST(FramelessHelper, ResizableBordersCursorsAndRubberBands)
{
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setMinimumSize(150, 80);
    window.setGeometry(100, 100, 300, 200);
    window.show();
    FramelessHelper helper(&window);
    helper.activateOn(&window);
    helper.setTitleHeight(28);

    auto hover = [&](const QPoint &local) {
        QHoverEvent e(QEvent::HoverMove, QPointF(local), QPointF(local));
        QApplication::sendEvent(&window, &e);
        return window.cursor().shape();
    };
    EXPECT_EQ(hover(QPoint(3, 3)), Qt::SizeFDiagCursor);
    EXPECT_EQ(hover(QPoint(298, 100)), Qt::SizeHorCursor);
    EXPECT_EQ(hover(QPoint(298, 2)), Qt::SizeBDiagCursor);
    EXPECT_EQ(hover(QPoint(100, 198)), Qt::SizeVerCursor);
    EXPECT_EQ(hover(QPoint(150, 100)), Qt::ArrowCursor);
    hover(QPoint(298, 100));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // Corner drag resizes from that corner, even inside the title strip.
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(-17, -7), Qt::NoButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseButtonRelease, QPoint(-17, -7), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.geometry(), QRect(QPoint(83, 93), QPoint(399, 299)));

    // Dragging the left border past the minimum width keeps the left edge.
    const QRect before = window.geometry();
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(1, 100), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(250, 100), Qt::NoButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseButtonRelease, QPoint(250, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_GE(window.width(), 150);

    // Rubber band on move: the window stays during the drag and jumps at the release.
    EXPECT_FALSE(helper.hasRubberBand(&window));
    helper.setRubberBandOnMove(true);
    EXPECT_TRUE(helper.hasRubberBand(&window));
    const QPoint at = window.pos();
    sendMouse(&window, QEvent::MouseButtonPress, QPoint(100, 15), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, QPoint(140, 45), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window.pos(), at);
    sendMouse(&window, QEvent::MouseButtonRelease, QPoint(140, 45), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.pos(), at + QPoint(40, 30));
    helper.setRubberBandOnMove(false);
    EXPECT_FALSE(helper.hasRubberBand(&window));

    window.showMaximized();
    EXPECT_EQ(hover(QPoint(1, 1)), Qt::ArrowCursor) << "a maximized window shows no resize cursor";
}

TEST(DlgOptions, TableOfInputs)
{
    DlgOptions dlg;
    EXPECT_EQ(child<QLabel>(&dlg, "_labelTitle")->text(), "Options");
    EXPECT_EQ(child<QGroupBox>(&dlg, "groupBox")->title(), "Regular");
    EXPECT_EQ(child<QGroupBox>(&dlg, "groupBox_2")->title(), "Number of points");
    EXPECT_EQ(child<QLabel>(&dlg, "_labelMax")->text(), "Max. value");
    EXPECT_EQ(child<QLabel>(&dlg, "_labelMin")->text(), "Min. value");
    auto *count = child<QLineEdit>(&dlg, "_lineEditPointCount");
    auto *max = child<QLineEdit>(&dlg, "_lineEditMax_Y");
    auto *min = child<QLineEdit>(&dlg, "_lineEditMin_Y");
    auto *autoY = child<QRadioButton>(&dlg, "_radioButtonAutoY");
    auto *manualY = child<QRadioButton>(&dlg, "_radioButtonManualY");

    const struct
    {
        const char *text;
        int value;
    } counts[] = {{"300", 300}, {"abc", 0}, {"-5", -5}, {"", 0}, {"12.5", 0}};
    for (const auto &c : counts) {
        count->setText(c.text);
        EXPECT_EQ(dlg.pointCount(), c.value) << c.text;
    }
    dlg.setPointCount(120);
    EXPECT_EQ(count->text(), "120");

    dlg.setYRange(true, 80.0f, 20.0f);
    EXPECT_TRUE(manualY->isChecked());
    EXPECT_TRUE(max->isEnabled());
    EXPECT_EQ(max->text(), "80.0");
    EXPECT_EQ(min->text(), "20.0");
    dlg.setYRange(true, 72.5f, -3.25f);
    EXPECT_EQ(max->text(), "72.5");

    const struct
    {
        bool manual;
        const char *max, *min;
        bool result;
        float wantMax, wantMin;
    } ranges[] = {
        {true, "80", "20", true, 80.0f, 20.0f},
        {true, "abc", "20", false, 0.0f, 20.0f},
        {true, "90", "x", false, 90.0f, 0.0f},
        {true, "10", "50", true, 10.0f, 50.0f}, // not checked against each other
        {false, "80", "20", false, -1.0f, -1.0f},
    };
    for (const auto &r : ranges) {
        (r.manual ? manualY : autoY)->setChecked(true);
        max->setText(r.max);
        min->setText(r.min);
        float gotMax = -1.0f, gotMin = -1.0f;
        EXPECT_EQ(dlg.manualYRange(gotMax, gotMin), r.result) << r.max << " " << r.min;
        EXPECT_FLOAT_EQ(gotMax, r.wantMax);
        EXPECT_FLOAT_EQ(gotMin, r.wantMin);
    }

    dlg.show();
    QTest::mouseClick(autoY, Qt::LeftButton);
    EXPECT_FALSE(max->isEnabled());
    EXPECT_FALSE(min->isEnabled());
    QTest::mouseClick(manualY, Qt::LeftButton);
    EXPECT_TRUE(max->isEnabled());
    EXPECT_TRUE(min->isEnabled());
    dlg.hide();

    whenModal([&] { QTest::mouseClick(child<QPushButton>(&dlg, "_btnOK"), Qt::LeftButton); });
    EXPECT_EQ(dlg.exec(), 1);
    whenModal([&] { QTest::mouseClick(child<QPushButton>(&dlg, "_btnClose"), Qt::LeftButton); });
    EXPECT_EQ(dlg.exec(), 0);
    whenModal([&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.exec(), 0);
}

TEST(DialogAboutExe, ShowsVersionAndCompileTimeOnly)
{
    DialogAboutExe about;
    about.show();
    EXPECT_EQ(child<QLabel>(&about, "_labelTitle")->text(), "About");
    EXPECT_TRUE(child<QLabel>(&about, "_labelTitle")->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(child<QLabel>(&about, "_labelSoftName")->text(), "Name: ");
    EXPECT_EQ(child<QLabel>(&about, "_labelSoftNameValue")->text(), "V3.3.10 -Ruzid Orir -FC:0");
    EXPECT_EQ(child<QLabel>(&about, "_labelCompileTime")->text(), "Last Compile Time:");
    EXPECT_EQ(child<QLabel>(&about, "_labelCompileTimeValue")->text(), "2020/5/7 23:00");
    EXPECT_EQ(child<QPushButton>(&about, "_btnOK")->text(), "OK");
    for (const char *hidden : {"_labelSoftWareType", "_labelDeviceNumber", "_labelRights", "_labelHome", "_labelCompanyLink"})
        EXPECT_FALSE(child<QLabel>(&about, hidden)->isVisible()) << hidden;
    about.hide();
    for (const char *button : {"_btnOK", "_btnClose"}) {
        whenModal([&] { QTest::mouseClick(child<QPushButton>(&about, button), Qt::LeftButton); });
        EXPECT_EQ(about.exec(), 0) << button;
    }
    whenModal([&] { QTest::keyClick(&about, Qt::Key_Escape); });
    EXPECT_EQ(about.exec(), 0);
}

TEST(DialogWarning, DiskSpaceNotice)
{
    DialogWarning notice;
    EXPECT_EQ(notice.size(), QSize(227, 89));
    EXPECT_TRUE(notice.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(child<QLabel>(&notice, "label")->text(), QString::fromUtf8("磁盘空间即将不足！！！！"));
}
