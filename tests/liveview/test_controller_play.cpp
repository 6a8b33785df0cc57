// Live-view controller: play requests on the real page, one device in one window, close-all,
// the exit close that keeps the history, and the replay of the previous run.
#include "ControllerPageSupport.h"

#include <QTimer>

using namespace ControllerTest;

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

const QString X = QStringLiteral("127.0.0.11");
const QString Y = QStringLiteral("127.0.0.12");
const QString Z = QStringLiteral("127.0.0.13");

struct PlayFixture : PageFixture
{
    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        map.insert(X, device(X, port()));
        map.insert(Y, device(Y, port(), 2, 1));  // substream selected
        map.insert(Z, device(Z, port(), 2, 7));  // selection beyond the list: channel 0
        map.insert(QStringLiteral("127.0.0.14"), device(QStringLiteral("127.0.0.14"), port(), 0));
        control->setManagedDevices(map);
    }
    bool titled(int i, const QString &ip) const { return win(i)->titleText().startsWith(ip + " ("); }
    bool untitled(int i) const { return win(i)->titleText().startsWith(" ("); }
};

// One row: the requests in order, then what each window plays and keeps as history.
struct PlayCase
{
    const char *name;
    std::function<void(WOP_control *)> requests;
    QStringList playing;
    QStringList history;
};

TEST_F(PlayFixture, PlayRequests)
{
    const QString none;
    const std::vector<PlayCase> cases = {
        {"play in the active window", [](WOP_control *c) { c->playDevice(X); }, {X, none, none, none}, {X, none, none, none}},
        {"play again on the active window's device stops it",
         [](WOP_control *c) { c->playDevice(X); c->playDevice(X); }, {none, none, none, none}, {none, none, none, none}},
        {"another device replaces the active window's",
         [](WOP_control *c) { c->playDevice(X); c->playDevice(Y); }, {Y, none, none, none}, {Y, none, none, none}},
        {"X in window 2 while window 0 plays X stops window 0",
         [](WOP_control *c) { c->playDevice(X); c->playDeviceToWnd(X, 2); }, {none, none, X, none}, {none, none, X, none}},
        {"two devices in two windows stay",
         [](WOP_control *c) { c->playDevice(X); c->playDeviceToWnd(Y, 3); }, {X, none, none, Y}, {X, none, none, Y}},
        {"a device without channels plays nothing",
         [](WOP_control *c) { c->playDevice(QStringLiteral("127.0.0.14")); }, {none, none, none, none}, {none, none, none, none}},
        {"an unmanaged device plays nothing",
         [](WOP_control *c) { c->playDevice(QStringLiteral("127.0.0.99")); }, {none, none, none, none}, {none, none, none, none}},
        {"a window outside 0 to 3 plays nothing",
         [](WOP_control *c) { c->playDeviceToWnd(X, 4); c->playDeviceToWnd(X, -1); }, {none, none, none, none}, {none, none, none, none}},
    };
    for (const PlayCase &row : cases) {
        SCOPED_TRACE(row.name);
        control->CloseAllVideo();
        row.requests(control);
        EXPECT_EQ(playing(), row.playing);
        EXPECT_EQ(history(), row.history);
        for (int i = 0; i < 4; ++i) {
            if (row.playing[i].isEmpty())
                EXPECT_TRUE(untitled(i)) << i << " " << win(i)->titleText().toStdString();
            else
                EXPECT_TRUE(titled(i, row.playing[i])) << i << " " << win(i)->titleText().toStdString();
            EXPECT_EQ(PlayedDeviceHistory.value(i), row.history[i]);
        }
    }
}

TEST_F(PlayFixture, TheSelectedChannelOrChannelZeroIsPlayedWithTheDeviceCredentials)
{
    control->playDevice(Y);
    EXPECT_EQ(ctl(0)->rtspUrl(), url(Y, "substream"));
    EXPECT_EQ(ctl(0)->playRequest().userName, "admin");
    EXPECT_EQ(ctl(0)->playRequest().password, "pw");
    EXPECT_EQ(ctl(0)->playRequest().device, control->managedDevices().value(Y));
    control->playDeviceToWnd(Z, 1);
    EXPECT_EQ(ctl(1)->rtspUrl(), url(Z, "mainstream"));
    control->managedDevices().value(Z)->setSelectedChannel(-3);
    control->playDeviceToWnd(Z, 1); // the same stream: a stop
    EXPECT_EQ(playing(), (QStringList{Y, "", "", ""}));
}

TEST_F(PlayFixture, CloseAllClearsAndTheExitCloseKeepsTheHistory)
{
    control->playDevice(X);
    control->playDeviceToWnd(Y, 1);
    ASSERT_TRUE(control->isHistoryReplayActive());
    control->CloseAlllVideo_AndRememberHistory();
    EXPECT_FALSE(control->isHistoryReplayActive());
    EXPECT_EQ(playing(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(history(), (QStringList{X, Y, "", ""}));
    EXPECT_EQ(PlayedDeviceHistory.value(0), X);
    EXPECT_EQ(PlayedDeviceHistory.value(1), Y);
    EXPECT_TRUE(titled(0, X));
    EXPECT_TRUE(titled(1, Y));

    control->playDevice(X);
    control->CloseAllVideo();
    EXPECT_EQ(history(), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(untitled(0));
    EXPECT_TRUE(untitled(1));
}

TEST_F(PlayFixture, ReplaySkipsHiddenWindowsAndEndsWithCloseAll)
{
    grid->ChangeGridLayout(5); // two windows side by side; 2 and 3 hidden
    control->playDeviceHistory(2, Z);
    control->playDeviceHistory(0, X);
    control->playDeviceHistory(1, Y);
    EXPECT_EQ(playing(), (QStringList{X, Y, "", ""}));

    // A replay step still pending when the operator closes all plays nothing.
    control->playDeviceHistory_timer(50, 0, Z);
    control->CloseAllVideo();
    LiveviewTest::spin(300); // negative check: the 50 ms step runs out meanwhile and plays nothing
    control->playDeviceHistory(1, X);
    EXPECT_EQ(playing(), (QStringList{"", "", "", ""}));
}

// Each pending replay plays its own pair; a shared pair would play the second twice, and the
// second play of the same stream is a stop.
TEST_F(PlayFixture, TwoPendingReplaysPlayTheirOwnPairs)
{
    control->playDeviceHistory_timer(200, 0, X);
    control->playDeviceHistory_timer(200, 1, Y);
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return playing() == QStringList{X, Y, "", ""}; }, 20000));
    LiveviewTest::spin(300); // negative check: no second play of a pair follows
    EXPECT_EQ(playing(), (QStringList{X, Y, "", ""}));
}

} // namespace
