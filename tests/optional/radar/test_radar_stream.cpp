// The radar's stream thread against the radar's RTSP server (GStreamer, Digest): every
// sector's picture lands in its own panorama slot and the live picture in the tile while
// the GUI paints; the stop ends the thread, keeps the panorama, clears the tile and places
// nothing more; the account comes from the settings and is never logged.
#include "GuiSettingsGroups.h"
#include "KRtspThread.h"
#include "LogCapture.h"
#include "OpenglWidgetEx.h"
#include "RadarServer.h"
#include "RadarTestSupport.h"
#include "TempAppDir.h"
#include "WidgetPanoramicImage.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

using namespace RadarTest;

namespace {

bool near(QRgb a, const QColor &b, int tolerance)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

int filledSlots(const WidgetPanoramicImage &p)
{
    int n = 0;
    for (int s = 0; s < p.slotCount(); ++s)
        n += !p.slotImage(s).isNull();
    return n;
}

struct Case
{
    const char *name;
    QString user;     // empty: the settings name none (factory account)
    QString password;
};

} // namespace

class RadarStream : public ::testing::TestWithParam<Case>
{
protected:
    void TearDown() override { setGuiSettingsGroup(QStringLiteral("ThermalRadar"), QJsonObject()); }
};

TEST_P(RadarStream, SectorsFillTheirSlotsAndStopKeepsThePanorama)
{
    const Case c = GetParam();
    TempAppDir appDir;
    RadarServer server;
    // An address of its own on loopback (not 127.0.0.1): the player takes RTP only from the
    // camera's address, so the server must send from it.
    const QString host = QStringLiteral("127.75.%1.%2").arg((::getpid() / 250) % 250 + 2).arg(::getpid() % 250 + 2);
    QStringList args{"--host", host};
    if (!c.user.isEmpty()) {
        args << "--user" << c.user << "--password" << c.password;
        setGuiSettingsGroup(QStringLiteral("ThermalRadar"), QJsonObject{{"User", c.user}, {"Password", c.password}});
    }
    ASSERT_TRUE(server.start(args));
    ASSERT_EQ(server.scenes().size(), 10);

    WidgetPanoramicImage panorama;
    panorama.resize(800, 300);
    panorama.show();
    OpenglWidgetEx tile;
    tile.resize(320, 240);
    tile.show();
    LogCapture log;
    KRtspThread thread;
    thread.setVideoTile(&tile);
    thread.setPanorama(&panorama);
    thread.setUrl(QStringLiteral("rtsp://%1:%2/mainstream").arg(host).arg(server.port()));
    thread.startThread();
    // The GUI paints the panorama all the while the player places pictures.
    ASSERT_TRUE(waitFor([&] {
        panorama.repaint();
        return filledSlots(panorama) == 10;
    })) << filledSlots(panorama) << " slots\n" << log.joined().toStdString();
    QImage live;
    EXPECT_TRUE(waitFor([&] { return tile.GetImage(live); }));

    const QMap<int, RadarScene> scenes = server.scenes();
    for (int s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        const QImage slot = panorama.slotImage(s);
        ASSERT_EQ(slot.size(), QSize(384, 288));
        const RadarScene scene = scenes.value(s + 1);
        const int plainX = (scene.barX + scene.barWidth + 40) % 384;
        EXPECT_TRUE(near(slot.pixel(plainX, 150), scene.colour, 24))
            << QColor(slot.pixel(plainX, 150)).name().toStdString() << " vs " << scene.colour.name().toStdString();
        EXPECT_TRUE(near(slot.pixel(scene.barX + scene.barWidth / 2, 150), QColor(240, 240, 240), 24));
    }

    thread.stopThread();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.runFlag());
    EXPECT_TRUE(log.contains("Leave KRtspThread"));
    QVector<qint64> keys;
    for (int s = 0; s < 10; ++s)
        keys << panorama.slotImage(s).cacheKey();
    QImage cleared;
    EXPECT_FALSE(tile.GetImage(cleared)) << "the stopped stream clears the tile";
    // The server still sends; nothing reaches the panorama any more.
    waitFor([&] { return false; }, 300); // negative check
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(panorama.slotImage(s).cacheKey(), keys[s]) << s;
    EXPECT_EQ(filledSlots(panorama), 10) << "the panorama keeps its pictures";
    const QString password = c.password.isEmpty() ? QStringLiteral("qvtz4807") : c.password;
    EXPECT_FALSE(log.joined().contains(password)) << "the password is never logged";
}

INSTANTIATE_TEST_SUITE_P(Accounts, RadarStream,
                         ::testing::Values(Case{"factory", "", ""}, Case{"settings", "radar", "s3cret-9"}),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });
