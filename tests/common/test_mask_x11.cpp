// The mask over the main window on a real X server (Xvfb, no window manager): without a
// compositing manager a see-through window is drawn opaque, so the mask stays hidden and the
// main window stays on screen and keeps painting while a named dialog is open; with one
// (this test claims the manager's selection itself) the mask shows as before.
#include "MaskWidget.h"
#include "X11Compositing.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace {

const QColor kMainColour(0, 160, 0);

// A main window that repaints itself all the time, like the live view.
class LiveWindow : public QWidget
{
public:
    LiveWindow()
    {
        connect(&timer, &QTimer::timeout, this, [this] { update(); });
        timer.start(20);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), kMainColour);
    }

private:
    QTimer timer;
};

// Owns "_NET_WM_CM_S<screen>" on its own connection, as a compositing manager does.
class FakeCompositor
{
public:
    FakeCompositor()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
        atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        xcb_set_selection_owner(c, window, atom, XCB_CURRENT_TIME);
        sync();
    }
    ~FakeCompositor()
    {
        xcb_set_selection_owner(c, XCB_NONE, atom, XCB_CURRENT_TIME);
        sync();
        xcb_disconnect(c);
    }

private:
    void sync() { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
    xcb_connection_t *c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t atom = XCB_ATOM_NONE;
};

QColor screenPixel(int x, int y)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(x, y);
}

struct Seen
{
    bool maskVisible = false;
    bool mainRepainted = false;
    QColor besideDialog;
};

// Opens a dialog named like the editor over the live window and looks at the screen.
Seen openNamedDialog(LiveWindow &main)
{
    MaskWidget *mask = MaskWidget::instance();
    mask->setMainWidget(&main);
    mask->setDialogNames({QStringLiteral("WidgetEditImage")});
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("WidgetEditImage"));
    dialog.setGeometry(200, 150, 300, 200);
    Seen seen;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "not within 5 s";
        seen.maskVisible = mask->isVisible();
        const int before = main.paints;
        seen.mainRepainted = QTest::qWaitFor([&] { return main.paints > before + 3; }, 10000);
        seen.besideDialog = screenPixel(60, 60);
        dialog.reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(mask->isVisible()) << "closing the dialog hides the mask";
    return seen;
}

class MaskX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        main.setGeometry(0, 0, 700, 500);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main)) << "not within 5 s";
    }
    LiveWindow main;
};

TEST_F(MaskX11, WithoutCompositingTheMainWindowStaysSeenAndLive)
{
    EXPECT_FALSE(X11Compositing::managerRunning());
    EXPECT_FALSE(MaskWidget::canBeTranslucent());
    const Seen seen = openNamedDialog(main);
    EXPECT_FALSE(seen.maskVisible);
    EXPECT_TRUE(seen.mainRepainted) << "the main window keeps painting behind the dialog";
    EXPECT_EQ(seen.besideDialog, kMainColour) << "the main window is seen beside the dialog";
}

TEST_F(MaskX11, WithACompositingManagerTheMaskShows)
{
    {
        FakeCompositor compositor;
        EXPECT_TRUE(X11Compositing::managerRunning());
        EXPECT_TRUE(MaskWidget::canBeTranslucent());
        const Seen seen = openNamedDialog(main);
        EXPECT_TRUE(seen.maskVisible);
        EXPECT_TRUE(seen.mainRepainted);
    }
    EXPECT_FALSE(X11Compositing::managerRunning()) << "the selection given up, no manager";
    // A display nobody serves has no manager.
    EXPECT_FALSE(X11Compositing::managerRunning(":9999"));
}

} // namespace
