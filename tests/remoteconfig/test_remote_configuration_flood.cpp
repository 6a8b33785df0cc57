// The remote configuration dialog while the camera floods device and DSP records: the
// channel stores them on its thread while the dialog reads them on the GUI thread (run under
// ThreadSanitizer too).

#include "HaiSiTcpThead.h"
#include "Kind1Session.h"
#include "WidgetRemoteConfiguration.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

TEST(RemoteConfigurationFlood, DialogFillsWhileRecordsFlood)
{
    constexpr int kCount = 300;
    Kind1Session k;
    ASSERT_NO_FATAL_FAILURE(k.start({"--remote-config", "--flood-config", QString::number(kCount)}));
    HaiSiTcpThead *channel = k.session.GetHaiSiTcpThead();
    // The session's own DSP read on connecting floods once already.
    WidgetRemoteConfiguration dialog;
    dialog.SetPyranoThread(&k.session);
    QPushButton *apply = dialog.findChild<QPushButton *>("_btnApplyDspImageSettings");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(waitFor([&] { return apply->isEnabled(); }));
    // Apply while the next flood arrives.
    channel->Send_GetDspConfigPara();
    for (int i = 0; i < 20; ++i) {
        apply->click();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitFor([&] { return channel->dspConfig().word4() == uint32_t(kCount - 1); }));
    EXPECT_TRUE(waitFor([&] { return CamSim::commandRequests(k.rec, 0x2760).size() == 20; }));
    // The record's last word reached the pages: the distinct record's gain at 68 is clipped to 254.
    EXPECT_EQ(dialog.findChild<QSpinBox *>("_spinBoxGain")->value(), 254);
}
