// Tool bar and layout picker: drawing tools, palette preview and save, layouts, fake full screen.
#include "DebugExeParams.h"
#include "LiveviewFakes.h"
#include "LogCapture.h"
#include "MainDialogRef.h"
#include "ProgramSettings.h"
#include "PushButtonToolTip.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetSegmentationVideoSelection.h"
#include "WidgetSegmentationVideoSelectionItem.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Center = WidgetOnlinePreview_Center;
using Picker = WidgetSegmentationVideoSelection;

// SetUp puts these globals back before each test, because the tool bar reads settings when it is
// built and writes its layout choice when it is destroyed, so one test would otherwise change the
// next.
struct ToolBarFixture : ::testing::Test
{
    const LiveViewServices fakes = fakeControllers();
    void SetUp() override
    {
        UseLast = false;
        wop_SplitterType = 1;
        HighTemp = 35.0;
    }
    // Looks the button up by its object name. An unknown name gives nullptr, which the tests use
    // without checking, so a renamed button shows up as a crash.
    PushButtonToolTip *button(Center &c, const char *name) { return c.findChild<PushButtonToolTip *>(name); }
};

// The drawing area under the video grid keeps its third of the column (within 88 to 315
// pixels) from the first show on, also after a saved splitter state left it at its minimum:
// the handle is fixed, so the curve would otherwise stay a few pixels high.
TEST_F(ToolBarFixture, TheDrawingAreaKeepsItsShareOfTheColumn)
{
    struct Case
    {
        const char *name;
        int height;
        bool squeezedState;
    };
    const Case cases[] = {{"1024 x 768", 560, false}, {"1280 x 1024", 800, false}, {"tall", 1400, false},
                          {"short", 300, false}, {"squeezed state restored", 800, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        if (k.squeezedState) {
            // A throwaway splitter produces a saved state with the lower pane at 88 pixels. The
            // tool bar takes it up only with UseLast on, so both globals are set before it is
            // built.
            QSplitter s(Qt::Vertical);
            s.addWidget(new QWidget);
            s.addWidget(new QWidget);
            s.setSizes({700, 88});
            wop_chartView = s.saveState();
            UseLast = true;
        }
        Center c(nullptr, &fakes);
        c.resize(900, k.height);
        c.show();
        // Sizes are final only after the window is shown and its layout events have run.
        QApplication::processEvents();
        QWidget *draw = c.findChild<QWidget *>("_widgetDrawInfo");
        ASSERT_NE(draw, nullptr);
        const int total = c.splitter()->height() - c.splitter()->handleWidth();
        // With 600 pixels to share the result is 200; with 210 the third is 70 and is raised to
        // 88; with 1200 it is 400 and is cut to 315.
        EXPECT_EQ(draw->height(), qBound(88, total / 3, 315));
        EXPECT_GE(c.findChild<QWidget *>("_chartView")->height(), draw->height() - 28);
        UseLast = false;
        wop_chartView = QByteArray();
    }
}

TEST_F(ToolBarFixture, DrawingToolsAreExclusive)
{
    Center c(nullptr, &fakes);
    QSignalSpy point(&c, &Center::SelectPoint), hand(&c, &Center::SelectHand);
    EXPECT_TRUE(button(c, "_btnHand")->isChecked());
    button(c, "_btnPoint")->click();
    // A second click on the chosen tool must not release it: it stays checked and emits its signal
    // again, hence the count of 2.
    button(c, "_btnPoint")->click();
    EXPECT_TRUE(button(c, "_btnPoint")->isChecked());
    EXPECT_FALSE(button(c, "_btnHand")->isChecked());
    EXPECT_EQ(point.count(), 2);
    button(c, "_btnHand")->click();
    EXPECT_FALSE(button(c, "_btnPoint")->isChecked());
    EXPECT_EQ(hand.count(), 1);
    button(c, "_btnRect")->click();
    c.slot_ResetDrawMode();
    EXPECT_TRUE(button(c, "_btnHand")->isChecked());
    EXPECT_FALSE(button(c, "_btnRect")->isChecked());
    EXPECT_EQ(hand.count(), 1); // the reset itself emits nothing
}

TEST_F(ToolBarFixture, SegmentWndTable)
{
    struct Row
    {
        int value, grid, stored;
    };
    // The picked value, the grid's layout number and the stored choice are three different
    // numberings. Value 2 gives layout 1 and is stored as 2, while 1 and 6 both give layout 5 and
    // are stored as 6. The unknown values 0 and 7 are stored as they are.
    const std::vector<Row> rows = {{1, 5, 6}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {5, 4, 5}, {6, 5, 6},
                                   {0, -2, 0}, {7, -2, 7}}; // -2: the grid keeps its layout
    for (const Row &r : rows) {
        Center c(nullptr, &fakes);
        c.SegmentWnd(2); // start from four windows so every change shows
        // Layout 1 at this point, set by the call above; the two -2 rows must still show it
        // afterwards.
        const int before = c.videoGrid()->gridLayoutType();
        c.SegmentWnd(r.value);
        EXPECT_EQ(c.videoGrid()->gridLayoutType(), r.grid == -2 ? before : r.grid) << r.value;
        EXPECT_EQ(c.GetSegmentWnd(), r.stored) << r.value;
    }
    {
        Center c(nullptr, &fakes);
        c.SegmentWnd(7);
    }
    EXPECT_EQ(wop_SplitterType, 7); // stored at destruction
}

TEST_F(ToolBarFixture, UseLastRestoresTheSavedLayoutChoice)
{
    UseLast = true;
    wop_SplitterType = 1;
    Center c(nullptr, &fakes);
    // A restored 1 stays 1, although SegmentWnd(1) would store 6; the grid gets layout 5 either
    // way.
    EXPECT_EQ(c.GetSegmentWnd(), 1);
    EXPECT_EQ(c.videoGrid()->gridLayoutType(), 5);
    UseLast = false;
}

TEST_F(ToolBarFixture, PaletteHoverPreviewsChoosingSavesEscapeDoesNot)
{
    Center c(nullptr, &fakes);
    c.show();
    QSignalSpy white(&c, &Center::SetRulerWhiteHot), save(&c, &Center::SetRulerSave);
    // The real menu, left with Escape after resting on "White hot".
    QTimer::singleShot(0, [&c] {
        QMenu *m = c.paletteMenu();
        // Making an action active emits the menu's hover signal, which triggers the preview
        // without a mouse.
        m->setActiveAction(m->actions().at(1));
        QTest::keyClick(m, Qt::Key_Escape);
    });
    // The click opens the menu and returns after it has closed. The key press therefore had to be
    // queued beforehand and runs in the menu's own event loop.
    button(c, "_btnRuler")->click();
    EXPECT_EQ(white.count(), 1);
    EXPECT_EQ(save.count(), 0);
    // Choosing an entry saves.
    QTimer::singleShot(0, [&c] {
        QMenu *m = c.paletteMenu();
        m->setActiveAction(m->actions().at(1));
        // Return triggers the active action, which is what separates choosing from merely resting
        // on an entry.
        QTest::keyClick(m, Qt::Key_Return);
    });
    button(c, "_btnRuler")->click();
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(c.paletteMenu()->actions().at(1)->text(), "White hot");
}

TEST_F(ToolBarFixture, LayoutMenuPickerChangesTheGrid)
{
    Center c(nullptr, &fakes);
    c.show();
    // Queued for the same reason as in the palette test: the click below does not return while the
    // layout menu is open.
    QTimer::singleShot(0, [&c] {
        c.layoutPicker()->item(1)->button()->click(); // "4"
        // Closes the menu explicitly, so that the waiting click below is sure to return.
        c.layoutMenu()->close();
    });
    button(c, "_btnSegmentation")->click();
    // Entry "4" carries the value 2, which the grid shows as layout 1. The tool bar and the global
    // pickedSegmentation both keep the 2.
    EXPECT_EQ(c.videoGrid()->gridLayoutType(), 1);
    EXPECT_EQ(c.GetSegmentWnd(), 2);
    EXPECT_EQ(pickedSegmentation, 2);
}

TEST_F(ToolBarFixture, FullScreenButtonCyclesAndLockShowsOnlyInFakeFullScreen)
{
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    // Owned by `main` once the layout has taken it in, so it is not deleted here.
    auto *c = new Center;
    layout->addWidget(c);
    main.setGeometry(100, 80, 1000, 700);
    main.show();
    setMainDialog(&main);
    QSignalSpy fake(c, &Center::signal_EnterFakeFullScreen);
    QWidget *lock = button(*c, "_btnLock");
    std::vector<int> types;
    std::vector<bool> lockShown;
    for (int i = 0; i < 4; ++i) {
        button(*c, "_btnFullScreen")->click();
        types.push_back(Center::fullScreenType());
        // isVisibleTo() asks about the button's state relative to the tool bar, so the answer does
        // not depend on the window really being on screen.
        lockShown.push_back(lock->isVisibleTo(c));
    }
    EXPECT_EQ(types, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(lockShown, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(fake.count(), 4);
    // After an even number of presses the main window must be back at exactly the place and size
    // it had.
    EXPECT_EQ(main.geometry(), QRect(100, 80, 1000, 700));

    // Escape leaves fake full screen; a second 0 emits nothing.
    button(*c, "_btnFullScreen")->click();
    LogCapture log;
    QTest::keyClick(c, Qt::Key_Escape);
    EXPECT_EQ(Center::fullScreenType(), 0);
    EXPECT_TRUE(log.contains("Qt::Key_Escape"));
    EXPECT_EQ(main.geometry(), QRect(100, 80, 1000, 700));
    // Drops the signals from the presses and from Escape, so the count below belongs to the
    // repeated SetFullScreen(0) alone.
    fake.clear();
    c->SetFullScreen(0);
    EXPECT_EQ(fake.count(), 0);
    // `main` is a local object, so the global pointer to it has to be cleared before it goes out
    // of scope.
    setMainDialog(nullptr);
}

TEST_F(ToolBarFixture, RealTimeDrawAndBodyThreshold)
{
    HighTemp = 38.0;
    Center c(nullptr, &fakes);
    // Building the tool bar leaves a threshold that is already set alone: 38.0 stays and is not
    // replaced by a default.
    EXPECT_DOUBLE_EQ(HighTemp, 38.0);
    QSignalSpy draw(&c, &Center::signal_RealTimeDaw);
    button(c, "_btnRealTimeDaw")->click();
    ASSERT_EQ(draw.count(), 1);
    // The first click sends false, so real-time drawing starts switched on.
    EXPECT_FALSE(draw.at(0).at(0).toBool());
    EXPECT_TRUE(c.findChild<QWidget *>("_widgetKoreanDambira")->isHidden());
    EXPECT_EQ(c.findChild<QLabel *>("_labelDrawInfoTitleBar")->text(), "Draw");
}

TEST(LayoutPicker, ShowsTwoEntriesAndMarksNothingForTheDefault)
{
    Picker p; // the setting's default remembered
    p.show();
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        if (p.item(i)->isVisible())
            shown << p.item(i)->textLabel()->text();
        // All four entries are checked, including the two that are not shown.
        EXPECT_FALSE(p.item(i)->isSelected()) << i;
    }
    EXPECT_EQ(shown, (QStringList{"2", "4"}));
    EXPECT_EQ(p.item(0)->value(), 6);
    EXPECT_EQ(p.item(1)->value(), 2);
    EXPECT_EQ(p.item(0)->iconLabel()->styleSheet(),
              "border-image:url(:/Image/res/在线预览 画图工具栏/WndCount1_Icon_normal.png)");

    QSignalSpy spy(&p, &Picker::signalSetNewSegmentation);
    p.item(1)->button()->click();
    p.item(1)->button()->click(); // again: stays selected, emits again
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
    EXPECT_TRUE(p.item(1)->isSelected());
    EXPECT_FALSE(p.item(0)->isSelected());
    EXPECT_EQ(p.item(1)->textLabel()->styleSheet(), "color:white");

    // Setting the choice from code moves the mark but emits nothing, so the spy stays at 2. It
    // also works for the third entry, which the picker does not show.
    p.setCurrentSegmentation(3);
    EXPECT_TRUE(p.item(2)->isSelected());
    EXPECT_FALSE(p.item(0)->isSelected());
    EXPECT_FALSE(p.item(1)->isSelected());
    EXPECT_EQ(spy.count(), 2);
}

TEST(LayoutPicker, RemembersTheSavedChoice)
{
    // The tool bar hands its picker "wop_SplitterType".
    wop_SplitterType = 2;
    UseLast = false;
    {
        const LiveViewServices fakes = fakeControllers();
        WidgetOnlinePreview_Center c(nullptr, &fakes);
        EXPECT_TRUE(c.layoutPicker()->item(1)->isSelected() == false); // without UseLast: entry 6 marked
        EXPECT_TRUE(c.layoutPicker()->item(0)->isSelected());
    }
    EXPECT_EQ(wop_SplitterType, 6); // the tool bar stored its choice at destruction
    // Set again, because the tool bar's destructor has just overwritten it with 6.
    wop_SplitterType = 2;
    // A picker built directly follows the value it is given even with UseLast off, and publishes
    // it in pickedSegmentation without a click.
    Picker p(nullptr, wop_SplitterType);
    EXPECT_TRUE(p.item(1)->isSelected());
    EXPECT_EQ(pickedSegmentation, 2);
    // This test does not use the fixture, so it puts the global back itself for whatever runs
    // next.
    wop_SplitterType = 1;
}

} // namespace
