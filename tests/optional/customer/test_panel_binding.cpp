// Binding of the customer panels to camera sessions: a new session cuts the previous command
// channel off, a session that goes away leaves the panels detached, and answers flooding in
// while the panel reads them.
#include "CommandCodes.h"
#include "PanelTestSupport.h"
#include "PtzInfoRecord.h"
#include "WidgetKetrow.h"
#include "WidgetKoreanDambira.h"
#include "WidgetProductionTest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace PanelTest;

namespace {

int lineCount(WidgetProductionTest &p) { return p.findChild<QListWidget *>("_listWidgetFeedBack")->count(); }

TEST(PanelBinding, ANewSessionCutsTheOldChannelOff)
{
    SessionTest::Kind1Session a, b;
    ASSERT_NO_FATAL_FAILURE(a.start({"--customer-housing", "--factory-sd", "13", "--housing-temps", "11,12,13"}));
    ASSERT_NO_FATAL_FAILURE(b.start({"--customer-housing", "--factory-sd", "0", "--housing-temps", "21,22,23"}));
    WidgetProductionTest test;
    WidgetKoreanDambira ptz;
    ptz.SetCameraIp("127.0.0.1");
    test.SetPyranoThread(&a.session);
    ptz.SetPyranoThread(&a.session);
    ptz.findChild<QRadioButton *>("_radioButtonOptZoom")->click();
    EXPECT_EQ(ptz.zoomMode(), 1);

    // Camera A answers while bound: one line.
    test.findChild<QPushButton *>("_btnMicroSDcard")->click();
    ASSERT_TRUE(waitFor([&] { return lineCount(test) == 1; }));

    // Camera A's temperatures are on show before the rebinding, not after it.
    auto *pcb = ptz.findChild<QLineEdit *>("_lineEditPcbTem");
    ptz.findChild<QPushButton *>("_btnTempAuxView")->click();
    ASSERT_TRUE(waitFor([&] { return pcb->text() == "11"; }));

    test.SetPyranoThread(&b.session);
    ptz.SetPyranoThread(&b.session);
    EXPECT_TRUE(ptz.findChild<QRadioButton *>("_radioButtonUnknown")->isChecked());
    EXPECT_EQ(ptz.zoomMode(), 3);
    EXPECT_EQ(pcb->text(), "");
    EXPECT_EQ(ptz.findChild<QLabel *>("_labelCheckWiper")->styleSheet(), "");
    EXPECT_EQ(ptz.findChild<QLabel *>("_labelRet")->text(), "");

    // Camera A answers after the rebinding: its channel gets the answers, the panels do not.
    HaiSiTcpThead *oldChannel = a.session.GetHaiSiTcpThead();
    PTZ_INFO_t temps;
    temps.setSubCommand(PtzSubTempAux);
    oldChannel->Send_SetKoreanDambira(reinterpret_cast<const char *>(temps.bytes), int(PTZ_INFO_t::kSize));
    a.session.WriteFileToSd();
    ASSERT_TRUE(waitFor([&] {
        return newRequests(a.rec, {COMMAND_WRITE_FILE_TO_SD}, 0, 2).size() == 2
               && LittleEndian::s32(reinterpret_cast<const uint8_t *>(oldChannel->ptzClientRes().words)) == 14;
    }));
    // Camera B's answers come after and are the only ones shown.
    ptz.findChild<QPushButton *>("_btnZoomIn")->click();
    ptz.findChild<QPushButton *>("_btnTempAuxView")->click();
    test.findChild<QPushButton *>("_btnMicroSDcard")->click();
    ASSERT_TRUE(waitFor([&] { return lineCount(test) == 2; }));
    ASSERT_TRUE(waitFor([&] { return pcb->text() == "21"; }));
    waitFor([] { return false; }, 300); // negative check: anything of camera A still on its way would land now
    EXPECT_EQ(lineCount(test), 2);
    const QString newest = test.findChild<QListWidget *>("_listWidgetFeedBack")->item(0)->text();
    EXPECT_TRUE(newest.endsWith(QString::fromUtf8(" 发送成功 --- 写SD卡"))) << newest.toStdString();
    EXPECT_EQ(pcb->text(), "21");
    // The zoom request after the rebinding carries "Unknown".
    const QList<Request> zoom = requests(b.rec, {COMMAND_SET_KoreanDambira});
    ASSERT_FALSE(zoom.isEmpty());
    EXPECT_EQ(zoom.first().payload, ptzInfo({{0, le32(10)}, {40, le32(3)}}));
}

// The live view detaches the panels when a window stops; a session that is destroyed before
// then leaves them detached too, with its answers still queued for them.
TEST(PanelBinding, ASessionThatGoesAwayLeavesThePanelsDetached)
{
    SessionTest::Kind1Session camera;
    ASSERT_NO_FATAL_FAILURE(camera.startCamera({"--customer-housing", "--housing-flood", "20"}));
    auto session = std::make_unique<PyranoThread>();
    session->SetTiming(SessionTest::shortTiming());
    session->SetDecoder(&camera.decoder);
    session->SetDeviceAddress("127.0.0.1", camera.port);
    session->SetLocalUdpPort(SessionTest::freeUdpPort());
    session->startSession();
    ASSERT_TRUE(waitFor([&] { return session->GetHaiSiTcpThead()->isConnected(); }));

    WidgetKoreanDambira ptz;
    WidgetKetrow fov;
    WidgetProductionTest test;
    ptz.bindLiveSession(session.get(), "127.0.0.1");
    fov.bindLiveSession(session.get(), "127.0.0.1");
    test.bindLiveSession(session.get(), "127.0.0.1");
    EXPECT_EQ(test.feedbackTitle(), "127.0.0.1");
    ptz.findChild<QPushButton *>("_btnTempAuxView")->click();
    test.findChild<QPushButton *>("_btnRs232")->click();
    // The answers are on their way (queued for the panels) when the session goes.
    ASSERT_TRUE(waitFor([&] { return requests(camera.rec, {COMMAND_WRITE_DATA_TO_RS232}).size() == 1; }));
    session->stopSession();
    session.reset();
    EXPECT_EQ(ptz.pyranoThread(), nullptr);
    EXPECT_EQ(fov.pyranoThread(), nullptr);
    EXPECT_EQ(test.pyranoThread(), nullptr);
    // The answers queued for the panels before the session's threads ended land now.
    QCoreApplication::processEvents();
    for (QWidget *panel : {static_cast<QWidget *>(&ptz), static_cast<QWidget *>(&fov), static_cast<QWidget *>(&test)})
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            b->click();
    ptz.slot_koreanCustomRet();
    // Unbinding by the live view: null and "".
    ptz.bindLiveSession(nullptr, QString());
    test.bindLiveSession(nullptr, QString());
    EXPECT_FALSE(ptz.findChild<QWidget *>("_groupBoxWidgets")->isEnabled());
    EXPECT_EQ(test.feedbackTitle(), "");
}

// The camera floods answers while the panel reads each one on the GUI thread: the record is
// copied whole under the channel's lock.
TEST(PanelBinding, FloodedAnswersAreReadWhole)
{
    SessionTest::Kind1Session camera;
    ASSERT_NO_FATAL_FAILURE(camera.start({"--customer-housing", "--housing-flood", "200"}));
    WidgetKoreanDambira ptz;
    ptz.SetPyranoThread(&camera.session);
    ptz.SetCameraIp("127.0.0.1");
    auto *ret = ptz.findChild<QLabel *>("_labelRet");
    for (int round = 0; round < 5; ++round) {
        ptz.findChild<QPushButton *>("_btnInquireMaxPos")->click();
        ptz.findChild<QPushButton *>("_btnTempAuxView")->click();
    }
    // The last answers are the flood's temperature records.
    ASSERT_TRUE(waitFor([&] {
        return requests(camera.rec, {COMMAND_SET_KoreanDambira}).size() == 10
               && ptz.findChild<QLineEdit *>("_lineEditPcbTem")->text() == "35";
    }));
    ASSERT_TRUE(waitFor([&] { return ret->text() == "cmd=\n14,\nret=\n0"; }));
    EXPECT_EQ(ptz.findChild<QLineEdit *>("_lineEditHeater")->text(), "10");
}

} // namespace
