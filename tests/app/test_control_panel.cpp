// The control panel: tiles, their signals, the flow layout's wrapping.
#include "BtnWidgetControlPanel.h"
#include "FlowLayout.h"
#include "WCP_Control.h"
#include "WidgetControlPanel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ControlPanel, VisibleTilesInReadingOrderAndTheirSignals)
{
    WidgetControlPanel panel;
    panel.resize(1200, 700);
    panel.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.control()->panel(), &panel);
    EXPECT_EQ(panel.tabTitle(), QStringLiteral("Control Pannel"));

    struct Row { const char *tile; const char *title; const char *signal; };
    const Row rows[] = {
        {"_btnOnlinePreview", "Preview", SIGNAL(showWidget_OnlinePreview())},
        {"_btnLibraryFiles", "Lib. File", SIGNAL(showWidget_LibraryFiles())},
        {"_btnReport", "Report", SIGNAL(showWidget_Report())},
        {"_btnDeviceManagement", "Device Management", SIGNAL(showWidget_DeviceManagement())},
        {"_btnSystemConfiguration", "System Config", SIGNAL(showWidget_SystemConfiguration())},
    };
    std::vector<QString> visible;
    std::vector<std::pair<int, int>> positions;
    for (BtnWidgetControlPanel *b : panel.findChildren<BtnWidgetControlPanel *>())
        if (b->isVisible()) {
            const QPoint p = b->mapTo(&panel, QPoint(0, 0));
            positions.push_back({p.y(), p.x()});
            visible.push_back(b->titleLabel()->text());
        }
    ASSERT_EQ(visible.size(), 5u);
    std::vector<size_t> order(visible.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return positions[a] < positions[b]; });
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(visible[order[i]], QString::fromUtf8(rows[i].title)) << i;

    std::vector<QString> emitted;
    for (const Row &r : rows) {
        QSignalSpy spy(&panel, r.signal);
        BtnWidgetControlPanel *b = panel.tile(r.tile);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->text().isEmpty());
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(spy.count(), 1) << r.tile;
    }
    // Tiles without a slot stay quiet; hidden ones keep their page types.
    EXPECT_EQ(panel.tile("_btnLogsSearching")->pageType(), 10);
    EXPECT_FALSE(panel.tile("_btnLogsSearching")->isVisible());
}

TEST(ControlPanel, ThirdTileWrapsAtOneThousandAndTwoPixels)
{
    struct Case { int width; int x; int y; };
    const Case cases[] = {{1003, 678, 50}, {1100, 678, 50}, {1002, 50, 150}};
    for (const Case &c : cases) {
        WidgetControlPanel panel;
        FlowLayout *flow = panel.operationFlow();
        flow->setGeometry(QRect(0, 0, c.width, 400));
        const QRect third = panel.tile("_btnReport")->geometry();
        EXPECT_EQ(third.x(), c.x) << c.width;
        EXPECT_EQ(third.y(), c.y) << c.width;
        EXPECT_EQ(third.width(), 274);
        EXPECT_EQ(panel.tile("_btnLibraryFiles")->geometry().x(), 364);
        // The hidden last tile of the second group moves nothing.
        panel.maintenanceFlow()->setGeometry(QRect(0, 0, c.width, 400));
        EXPECT_EQ(panel.tile("_btnSystemConfiguration")->geometry().topLeft(), QPoint(364, 50));
        EXPECT_EQ(flow->heightForWidth(c.width), c.y == 50 ? 170 : 270);
    }
}

TEST(ControlPanel, EmptyFlowLayout)
{
    FlowLayout flow(7, 40, 30);
    flow.setContentsMargins(3, 11, 5, 13);
    EXPECT_EQ(flow.heightForWidth(500), 24);
    EXPECT_EQ(flow.count(), 0);
    EXPECT_EQ(flow.itemAt(-1), nullptr);
    EXPECT_EQ(flow.itemAt(flow.count()), nullptr);
    EXPECT_EQ(flow.takeAt(-1), nullptr);
    EXPECT_EQ(flow.expandingDirections(), Qt::Orientations());
    EXPECT_TRUE(flow.hasHeightForWidth());
    FlowLayout orphan(0, -1, -1);
    EXPECT_EQ(orphan.horizontalGap(), -1);
    EXPECT_EQ(orphan.verticalGap(), -1);
}

TEST(ControlPanel, PageTypeTwelveChangesNothing)
{
    BtnWidgetControlPanel tile;
    tile.setPageType(0);
    EXPECT_EQ(tile.iconLabel()->styleSheet(), QStringLiteral("border-image:url(:/Image/res/控制面板/设备管理ICON.png)"));
    EXPECT_EQ(tile.titleLabel()->text(), QStringLiteral("Device Management"));
    tile.setPageType(12);
    EXPECT_EQ(tile.pageType(), 12);
    EXPECT_EQ(tile.iconLabel()->styleSheet(), QStringLiteral("border-image:url(:/Image/res/控制面板/设备管理ICON.png)"));
    EXPECT_EQ(tile.titleLabel()->text(), QStringLiteral("Device Management"));
    EXPECT_EQ(tile.descriptionLabel()->text(), QStringLiteral("Manage to add,delete,change or configure device."));
    tile.setPageType(2);
    EXPECT_TRUE(tile.descriptionLabel()->text().contains("&amp;"));
}

TEST(ControlPanel, ADisabledLiveTileStaysGrayUnderThePointer)
{
    WidgetControlPanel panel;
    panel.show();
    BtnWidgetControlPanel *live = panel.tile("_btnOnlinePreview");
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(live, &enter);
    EXPECT_TRUE(live->titleLabel()->styleSheet().startsWith("color:black"));
    QApplication::sendEvent(live, &leave);
    EXPECT_TRUE(live->titleLabel()->styleSheet().startsWith("color:white"));

    panel.setOnlinePreviewEnabled(false);
    EXPECT_FALSE(live->isEnabled());
    for (QEvent *e : {&enter, &leave, &enter}) {
        QApplication::sendEvent(live, e);
        EXPECT_EQ(live->titleLabel()->styleSheet(), QStringLiteral("color:gray;font-size:17px;"));
        EXPECT_EQ(live->descriptionLabel()->styleSheet(), QStringLiteral("color:gray;font-size:11px;"));
    }
    QSignalSpy spy(&panel, &WidgetControlPanel::showWidget_OnlinePreview);
    QTest::mouseClick(live, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    panel.setOnlinePreviewEnabled(true);
    EXPECT_EQ(live->titleLabel()->styleSheet(), QStringLiteral("color:white;font-size:17px;"));
}

TEST(ControlPanel, EveryTilePictureIsThere)
{
    WidgetControlPanel panel;
    for (int type = 0; type < 12; ++type) {
        BtnWidgetControlPanel tile;
        tile.setPageType(type);
        const QString path = tile.iconLabel()->styleSheet().section("url(", 1).section(")", 0, 0);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    for (const char *picture : {"底图_Button_ normal.png", "底图_Button_over.png", "底图_Button_ down.png",
                                "底图_Button _disable.png", "标题栏 中间.png"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Image/res/控制面板/") + QString::fromUtf8(picture))) << picture;
}

// Every tile's texts, at the tile size of the page's form, stay inside the tile picture's
// frame and show whole: no line cut off, entities shown as their characters.
TEST(ControlPanel, EveryTileTextFitsInsideItsTile)
{
    for (int type = 0; type < 12; ++type) {
        SCOPED_TRACE(type);
        BtnWidgetControlPanel tile;
        tile.setFixedSize(274, 70);
        tile.setPageType(type);
        tile.show();
        QLabel *description = tile.descriptionLabel();
        QLabel *title = tile.titleLabel();
        description->ensurePolished();
        title->ensurePolished();
        const QRect inner = tile.rect().adjusted(6, 3, -6, -3);
        EXPECT_TRUE(inner.contains(description->geometry())) << description->geometry().right();
        EXPECT_TRUE(inner.contains(title->geometry()));

        QTextDocument shown;
        shown.setHtml(description->text());
        const QString plain = shown.toPlainText();
        EXPECT_FALSE(plain.contains(QStringLiteral("&amp;")));
        EXPECT_FALSE(plain.isEmpty());
        const QFont font = description->font();
        EXPECT_GE(font.pixelSize(), 9);
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, description->width(), 10000),
                                                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, plain);
        EXPECT_LE(needed.height(), description->height()) << plain.toStdString();
        EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->width());
    }
    BtnWidgetControlPanel live;
    live.setFixedSize(274, 70);
    live.setPageType(2);
    QTextDocument shown;
    shown.setHtml(live.descriptionLabel()->text());
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("operation & online")));
}
