// The web pages' control-panel tile follows "Pages"/"WebPages": off, no tile; on, a
// "Web Page" tile after the operation tiles whose click asks for the page; and the web page
// tab itself starts no browser before an address is loaded.
#include "BrowserView.h"
#include "BtnWidgetControlPanel.h"
#include "PageSwitches.h"
#include "WidgetControlPanel.h"
#include "WidgetWebPageIE.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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
        QCoreApplication::processEvents();
        BtnWidgetControlPanel *tile = panel.tile(QStringLiteral("_btnWebPage"));
        ASSERT_EQ(tile != nullptr, c.tile);
        if (!tile)
            continue;
        EXPECT_TRUE(tile->isVisible());
        EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("Web Page"));
        EXPECT_EQ(tile->size(), panel.tile(QStringLiteral("_btnReport"))->size());
        // In the operation group, after the report's tile.
        const QPoint report = panel.tile(QStringLiteral("_btnReport"))->mapTo(&panel, QPoint());
        const QPoint web = tile->mapTo(&panel, QPoint());
        EXPECT_TRUE(web.y() > report.y() || (web.y() == report.y() && web.x() > report.x()));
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
        page.addressField(n)->setText(n % 2 ? QStringLiteral("   ") : QString());
        QTest::mouseClick(page.findChild<QWidget *>(QStringLiteral("_pushButtonRefresh%1").arg(n)), Qt::LeftButton);
        EXPECT_EQ(page.browser(n)->view(), nullptr) << n;
    }
}
