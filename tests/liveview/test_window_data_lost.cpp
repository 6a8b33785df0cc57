// A camera that goes away while it plays: once its measurement data stayed away for the
// data-lost interval, the temperatures the page shows for it (spot labels in the picture, the
// analysis panel's rows, the info bar's image range) are cleared, and they come back with the
// camera. The camera simulator is stopped and started again on the same command port.
#include "CamSim.h"
#include "ControllerPageSupport.h"
#include "QGraphicsItemStaticText.h"
#include "WidgetOnlinePreview_ProArea.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ControllerTest;

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

const QString kIp = QStringLiteral("127.0.0.11");
constexpr int kCommandPort = 4321; // fixed, so the camera comes back where the window looks

struct Shown
{
    QStringList labels;   // value texts of the spot labels in the picture
    QStringList rows;     // "caption=value" of the analysis panel's temperature table
    bool tableShown = false;
    QString rangeHigh, rangeLow; // the info bar's image range

    bool anyTemperature() const
    {
        for (const QString &l : labels)
            if (!l.isEmpty())
                return true;
        return tableShown || !rangeHigh.isEmpty() || !rangeLow.isEmpty();
    }
    bool allLive(int spots) const
    {
        int valued = 0;
        for (const QString &l : labels)
            valued += !l.isEmpty();
        return valued == spots && tableShown && rows.size() == spots + 1 && !rangeHigh.isEmpty()
            && !rangeLow.isEmpty();
    }
    std::string describe() const
    {
        return QStringLiteral("labels [%1] rows [%2] table %3 range %4/%5")
            .arg(labels.join(','), rows.join(','))
            .arg(tableShown)
            .arg(rangeHigh, rangeLow)
            .toStdString();
    }
};

struct DataLostFixture : PageFixture
{
    QTemporaryDir dir;
    CamSim sim;
    static constexpr int kSpots = 2;

    bool startCamera()
    {
        return sim.startCommand(LiveviewTest::camsimArgs(dir.filePath("cam.jsonl"), kSpots,
                                                         {"--host", kIp, "--port", QString::number(kCommandPort)}))
            == kCommandPort;
    }

    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        PageFixture::SetUp();
        ASSERT_TRUE(startCamera());
        PtrDeviceData d = device(kIp, port());
        d->setCommandPort(kCommandPort);
        WOP_control::DeviceMap map;
        map.insert(kIp, d);
        control->setManagedDevices(map);
        ctl(0)->rtspClient().SetTiming(LiveviewTest::fastRtspTiming());
        ctl(0)->pyranoThread()->SetTiming(SessionTest::shortTiming());
        WindowTiming t;
        t.refreshMs = 50;
        t.dataLostMs = 400;
        ctl(0)->setTiming(t);
        control->playDeviceToWnd(kIp, 0);
        ctl(0)->connected = true;
    }

    Shown shown()
    {
        control->timerTick();
        Shown s;
        for (QGraphicsItem *i : ctl(0)->overlayScene()->items())
            if (i->type() == ItemSpot)
                s.labels << static_cast<QGraphicsItemFlagPoint *>(i)->label()->valueText();
        auto *panel = qobject_cast<WidgetOnlinePreview_ProArea *>(page->mainLayout()->infoArea());
        auto *table = panel->findChild<QTableWidget *>(QStringLiteral("_tableTemperature"));
        s.tableShown = !table->isHidden();
        for (int r = 0; s.tableShown && r < table->rowCount(); ++r)
            s.rows << (table->item(r, 0) ? table->item(r, 0)->text() : QString()) + '='
                          + (table->item(r, 1) ? table->item(r, 1)->text() : QString());
        s.rangeHigh = win(0)->findChild<QLineEdit *>(QStringLiteral("_lineEditRulerUpTemp"))->text();
        s.rangeLow = win(0)->findChild<QLineEdit *>(QStringLiteral("_lineEditRulerDownTemp"))->text();
        return s;
    }
};

TEST_F(DataLostFixture, TemperaturesGoWithTheCamerasDataAndComeBackWithIt)
{
    Shown s;
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return (s = shown()).allLive(kSpots); })) << s.describe();
    EXPECT_TRUE(ctl(0)->hasLiveMtData());
    EXPECT_TRUE(s.rows.contains(QStringLiteral("Sp1=36.5"))) << s.describe();

    // The camera goes away: the session keeps its last values, the page shows none of them.
    sim.stop();
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return !(s = shown()).anyTemperature(); })) << s.describe();
    EXPECT_FALSE(ctl(0)->hasLiveMtData());
    EXPECT_EQ(s.labels.size(), kSpots) << "the items stay, only their values go";
    // Nothing comes back while the camera stays away.
    for (int i = 0; i < 10; ++i) {
        LiveviewTest::spin(50); // negative check, looked at every 50 ms
        s = shown();
        EXPECT_FALSE(s.anyTemperature()) << s.describe();
    }

    // The camera is back: so are its temperatures.
    ASSERT_TRUE(startCamera());
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return (s = shown()).allLive(kSpots); })) << s.describe();
    EXPECT_TRUE(ctl(0)->hasLiveMtData());
    EXPECT_TRUE(s.rows.contains(QStringLiteral("Sp1=36.5"))) << s.describe();
}

} // namespace
