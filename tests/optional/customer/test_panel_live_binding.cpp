// The live view binds the customer panels its "Pages" switches show to the active window's
// session and address, once a second and when a window stops; switched off they stay hidden
// and unbound.
#include "ControllerPageSupport.h"
#include "CustomerPanels.h"
#include "PageSwitches.h"
#include "ProgramSettings.h"
#include "WidgetKetrow.h"
#include "WidgetKoreanDambira.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetProductionTest.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace ControllerTest;

namespace {

// Builds the live-view page with a chosen set of customer panels switched on, plays or stops one
// device, and checks which session and address the panels end up holding. Both tests go through
// build(), which sets the switches before it creates the page, and then drive the controller
// directly. The private network is entered during static initialisation, before a test runs, and
// build() refuses to go on without it.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

struct LiveBinding : PageFixture
{
    const QString ip = QStringLiteral("127.0.0.11");

    void build(bool ptz, bool fov, bool factory)
    {
        // A failed assertion here leaves only build(), not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        CustomerPanels::addTo(services);
        PageSwitches::setEnabled("CustomerPtz", ptz);
        PageSwitches::setEnabled("FieldOfView", fov);
        PageSwitches::setEnabled("FactoryTest", factory);
        EnableDeletePicturesDays = false;
        autoSyncWithPcTime = false;
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        map.insert(ip, device(ip, port()));
        control->setManagedDevices(map);
    }
    // Left empty so that the framework does not build the page before a test has chosen its
    // switches; build() calls the base SetUp() itself.
    void SetUp() override {}
    void TearDown() override
    {
        PageFixture::TearDown();
        // The switches are not members of this fixture, so they are put back to off for the next
        // test.
        for (const char *key : {"CustomerPtz", "FieldOfView", "FactoryTest"})
            PageSwitches::setEnabled(key, false);
    }
    WidgetOnlinePreview_Center *center() { return page->mainLayout()->center(); }
    WidgetKoreanDambira *ptz() { return center()->findChild<WidgetKoreanDambira *>("_widgetKoreanDambira"); }
    WidgetKetrow *fov() { return center()->findChild<WidgetKetrow *>("_widgetKetrow"); }
    WidgetProductionTest *factory() { return center()->findChild<WidgetProductionTest *>("_widgetProductionTest"); }
};

TEST_F(LiveBinding, ShownPanelsFollowTheActiveWindow)
{
    ASSERT_NO_FATAL_FAILURE(build(true, true, true));
    ASSERT_TRUE(ptz() && fov() && factory());
    EXPECT_FALSE(ptz()->isHidden());
    EXPECT_FALSE(center()->customArea()->isHidden());
    EXPECT_FALSE(fov()->isHidden());
    EXPECT_FALSE(factory()->isHidden());

    struct Case
    {
        const char *name;
        bool play;
        bool viaTick; // else the stop itself unbinds
    };
    // "stopped" runs without a tick, so CloseAllVideo() alone must have cleared the session,
    // address and title; the other cases are checked after one tick.
    const Case cases[] = {{"idle", false, true}, {"playing", true, true}, {"stopped", false, false},
                          {"playing again", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.play)
            control->playDevice(ip);
        else
            control->CloseAllVideo();
        if (c.viaTick)
            control->SlotUpdateMt2Gui();
        PyranoThread *expected = c.play ? ctl(0)->pyranoThread() : nullptr;
        EXPECT_EQ(ptz()->pyranoThread(), expected);
        EXPECT_EQ(fov()->pyranoThread(), expected);
        EXPECT_EQ(factory()->pyranoThread(), expected);
        EXPECT_EQ(ptz()->findChild<QLabel *>("_labelCameraIp")->text(), c.play ? ip : QString());
        EXPECT_EQ(ptz()->findChild<QWidget *>("_groupBoxWidgets")->isEnabled(), c.play);
        EXPECT_EQ(factory()->feedbackTitle(), c.play ? ip : QString());
    }
}

TEST_F(LiveBinding, PanelsSwitchedOffStayHiddenAndUnbound)
{
    struct Case
    {
        const char *name;
        bool ptz, fov, factory;
    };
    const Case cases[] = {{"all off", false, false, false}, {"housing only", true, false, false},
                          {"factory test only", false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(build(c.ptz, c.fov, c.factory));
        control->playDevice(ip);
        control->SlotUpdateMt2Gui();
        PyranoThread *session = ctl(0)->pyranoThread();
        EXPECT_EQ(!ptz()->isHidden(), c.ptz);
        EXPECT_EQ(!fov()->isHidden(), c.fov);
        EXPECT_EQ(!factory()->isHidden(), c.factory);
        // Either the field-of-view or the factory panel brings the area up; with housing only it
        // stays hidden although the housing panel is not.
        EXPECT_EQ(!center()->customArea()->isHidden(), c.fov || c.factory);
        EXPECT_EQ(ptz()->pyranoThread(), c.ptz ? session : nullptr);
        EXPECT_EQ(fov()->pyranoThread(), c.fov ? session : nullptr);
        EXPECT_EQ(factory()->pyranoThread(), c.factory ? session : nullptr);
        // Each case builds its own page, so the previous one is torn down inside the loop; after
        // the last case TearDown() runs the base teardown once more.
        PageFixture::TearDown();
        listener.close();
    }
}

} // namespace
