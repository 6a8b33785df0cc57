// The "Pages"/"ThermalRadar" switch in the main window: off, no tile, page, player thread
// or command channel; on, the tile opens the page as a tab and the page follows the registry
// of managed devices, at start and again after device management changes it.
#include "BtnWidgetControlPanel.h"
#include "Dialog.h"
#include "HaiSiTcpThead.h"
#include "KRtspThread.h"
#include "PageSwitches.h"
#include "ProgramSettings.h"
#include "RadarTestSupport.h"
#include "TempAppDir.h"
#include "Total_Control.h"
#include "WidgetControlPanel.h"
#include "WTR_Control.h"
#include "WidgetThermalRadar.h"

#include <QComboBox>
#include <QLabel>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Device management's page and controller in one: it edits the registry the hub hands it.
class FakeDeviceManagement : public QWidget, public DeviceManagementControl
{
public:
    using QWidget::QWidget;
    // Stays null until useRegistry() is called; the test checks for that before it edits devices
    // through the pointer.
    DeviceRegistry *registry = nullptr;
    void useRegistry(DeviceRegistry *r) override { registry = r; }
};

// Set by the factory in SetUp() when the main window builds its pages. It is a borrowed pointer:
// the widget belongs to the parent it was given, so use it only while the test's Dialog lives.
FakeDeviceManagement *g_wdm = nullptr;

QStringList shown(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class RadarSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that a settings file looked up under the user's configuration folder is
        // sought in the temporary one.
        qputenv("XDG_CONFIG_HOME", m_keys.path().toLocal8Bit());
        resetProgramSettings();
        // An empty object names no page, which is the state the "off" test starts from.
        PageSwitches::read(QJsonObject());
        m_services.pages.deviceManagement = [](QWidget *parent) {
            g_wdm = new FakeDeviceManagement(parent);
            // The same object goes in twice, once as the widget to show and once as the
            // controller, because the fake is both.
            return ShellPage<DeviceManagementControl>{g_wdm, g_wdm};
        };
    }
    void TearDown() override
    {
        // The switches are not part of the fixture object, so they are put back here, or the
        // enabled radar page would carry over into the next test.
        PageSwitches::read(QJsonObject());
        resetProgramSettings();
        g_wdm = nullptr;
    }
    ClientServices m_services;
    TempAppDir m_app;
    QTemporaryDir m_keys;
};

} // namespace

TEST_F(RadarSwitch, OffThereIsNoTilePageOrThread)
{
    Dialog d(m_services);
    EXPECT_EQ(d.controlPanelPage()->tile(QStringLiteral("_btnThermalRadar")), nullptr);
    EXPECT_TRUE(d.findChildren<WidgetThermalRadar *>().isEmpty());
    EXPECT_TRUE(d.findChildren<KRtspThread *>().isEmpty());
    const int tabs = d.tabWidget()->count();
    // Asking for the page directly must not get round the switch: the tab count stays as it was.
    d.showThermalRadarPage();
    EXPECT_EQ(d.tabWidget()->count(), tabs);
}

TEST_F(RadarSwitch, OnTheTileOpensThePageWithTheManagedDevices)
{
    // Must precede the Dialog, since the tile is expected as soon as the window is constructed.
    PageSwitches::setEnabled(QStringLiteral("ThermalRadar"), true);
    Dialog d(m_services);
    BtnWidgetControlPanel *tile = d.controlPanelPage()->tile(QStringLiteral("_btnThermalRadar"));
    ASSERT_NE(tile, nullptr);
    // The window is never shown, so isVisible() would be false here; isVisibleTo() asks whether
    // the tile would appear along with its panel.
    EXPECT_TRUE(tile->isVisibleTo(d.controlPanelPage()));
    EXPECT_EQ(tile->titleLabel()->text(), QStringLiteral("Thermal Radar"));
    EXPECT_FALSE(tile->iconLabel()->pixmap(Qt::ReturnByValue).isNull()) << "the drawn icon";
    const QList<WidgetThermalRadar *> pages = d.findChildren<WidgetThermalRadar *>();
    ASSERT_EQ(pages.size(), 1);
    WidgetThermalRadar *page = pages.first();
    EXPECT_EQ(d.tabWidget()->indexOf(page), -1) << "built, not yet a tab";
    EXPECT_FALSE(page->control()->isPlaying()) << "nothing plays before 播放";

    tile->click();
    EXPECT_EQ(d.tabWidget()->currentWidget(), page);
    EXPECT_EQ(d.tabWidget()->tabText(d.tabWidget()->currentIndex()), QStringLiteral("Thermal Radar"));

    ASSERT_NE(g_wdm, nullptr);
    ASSERT_NE(g_wdm->registry, nullptr);
    // Given in descending order and expected ascending, so the list's order does not come from the
    // call. No events are processed in between: the list must be refilled by the time replaceAll()
    // returns.
    g_wdm->registry->replaceAll({RadarTest::radarDevice("127.0.0.5", 1, 2), RadarTest::radarDevice("127.0.0.4", 1, 2)});
    EXPECT_EQ(shown(page->deviceList()), QStringList({"127.0.0.4", "127.0.0.5"}));
    // The two earlier addresses must go, which shows that the list is refilled and not appended
    // to.
    g_wdm->registry->replaceAll({RadarTest::radarDevice("127.0.0.6", 1, 2)});
    EXPECT_EQ(shown(page->deviceList()), QStringList({"127.0.0.6"}));
}
