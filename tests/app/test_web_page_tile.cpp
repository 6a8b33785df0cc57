// The web pages' control-panel tile follows "Pages"/"WebPages": off, no tile; on, a
// "Web Page" tile after the operation tiles whose click asks for the page; and the web page
// tab itself starts no browser before an address is loaded.
#include "BrowserView.h"
#include "BtnWidgetControlPanel.h"
#include "DebugExeParams.h"
#include "Dialog.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "PageSwitches.h"
#include "WidgetControlPanel.h"
#include "WidgetWebPageIE.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// Every case sets the switch first and then builds a new panel, so the test covers the switch as
// it stands at construction, not a change under a panel that is already shown.
TEST(WebPageTile, FollowsItsSwitch)
{
    struct Case
    {
        bool on;
        bool tile;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.on);
        PageSwitches::setEnabled(QStringLiteral("WebPages"), c.on);
        WidgetControlPanel panel;
        panel.resize(1200, 700);
        panel.show();
        // Showing the panel posts events; they are run here because the position and size checks
        // below read the geometry of a laid-out panel.
        QCoreApplication::processEvents();
        BtnWidgetControlPanel *tile = panel.tile(QStringLiteral("_btnWebPage"));
        // An ASSERT leaves the test on a mismatch, so the skip below is reached just by the off
        // case, where a missing tile is the expected result.
        ASSERT_EQ(tile != nullptr, c.tile);
        if (!tile)
            continue;
        EXPECT_TRUE(tile->isVisible());
        EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("Web Page"));
        EXPECT_EQ(tile->size(), panel.tile(QStringLiteral("_btnReport"))->size());
        // In the operation group, after the report's tile.
        const QPoint report = panel.tile(QStringLiteral("_btnReport"))->mapTo(&panel, QPoint());
        // Both tiles are mapped into the panel's coordinates, so the comparison holds even if they
        // sit in different parent widgets.
        const QPoint web = tile->mapTo(&panel, QPoint());
        // After means reading order: a lower row, or the same row further to the right. A
        // re-wrapped grid therefore still passes.
        EXPECT_TRUE(web.y() > report.y() || (web.y() == report.y() && web.x() > report.x()));
        // The spy must exist before the click, since it counts just the signals sent while it is
        // connected.
        QSignalSpy asked(&panel, &WidgetControlPanel::showWidget_WebPage);
        QTest::mouseClick(tile, Qt::LeftButton);
        EXPECT_EQ(asked.count(), 1);
    }
    PageSwitches::setEnabled(QStringLiteral("WebPages"), false);
}

TEST(WebPageTile, PageStartsNoBrowserUntilAnAddressIsLoaded)
{
    WidgetWebPageIE page;
    page.show();
    QTest::mouseClick(page.findChild<QWidget *>("_pushButtonFour"), Qt::LeftButton);
    for (int n = 0; n < 4; ++n) {
        // Fields 0 and 2 get an empty address, 1 and 3 three spaces; a refresh with either must
        // leave the view null.
        page.addressField(n)->setText(n % 2 ? QStringLiteral("   ") : QString());
        QTest::mouseClick(page.findChild<QWidget *>(QStringLiteral("_pushButtonRefresh%1").arg(n)), Qt::LeftButton);
        EXPECT_EQ(page.browser(n)->view(), nullptr) << n;
    }
}

// In the main window: the tile opens the page as a tab, once; off, nothing opens it.
TEST(WebPageTile, OpensTheWebPageTabOnce)
{
    TempAppDir app;
    QTemporaryDir keys;
    // Set before the settings are reset and before a Dialog exists, so configuration looked up
    // through this variable lands in the temporary directory.
    qputenv("XDG_CONFIG_HOME", keys.path().toLocal8Bit());
    resetProgramSettings();
    DebugExeParams::reset();
    auto webTabs = [](Dialog &d) {
        int n = 0;
        for (int i = 0; i < d.tabWidget()->count(); ++i)
            n += d.tabWidget()->tabText(i) == QStringLiteral("Web Page");
        return n;
    };
    {
        PageSwitches::setEnabled(QStringLiteral("WebPages"), false);
        Dialog d;
        // With the switch off there is no tile to click, so the page is requested directly;
        // neither a tab nor a hidden page widget may result.
        d.showWebPage();
        EXPECT_EQ(webTabs(d), 0);
        EXPECT_EQ(d.findChild<WidgetWebPageIE *>(), nullptr);
    }
    {
        PageSwitches::setEnabled(QStringLiteral("WebPages"), true);
        Dialog d;
        BtnWidgetControlPanel *tile = d.controlPanelPage()->tile(QStringLiteral("_btnWebPage"));
        ASSERT_NE(tile, nullptr);
        // The first click has to create the tab and the second has to reuse it. Going back to the
        // control panel between them makes the current-widget check prove that the second click
        // switched tabs again.
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(tile, Qt::LeftButton);
            EXPECT_EQ(webTabs(d), 1);
            auto *page = qobject_cast<WidgetWebPageIE *>(d.tabWidget()->currentWidget());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->browser(0)->view(), nullptr) << "no browser until an address is loaded";
            d.showControlPanelPage();
        }
    }
    // The switch and the settings outlive the dialogs, so they are put back for the tests that run
    // after this one in the same process.
    PageSwitches::setEnabled(QStringLiteral("WebPages"), false);
    resetProgramSettings();
    DebugExeParams::reset();
}
