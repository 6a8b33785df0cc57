// The face-camera client over the loopback face camera: box conversion, forwarding to the
// paired thermal camera (seen by the camera simulator) and to the tile, the library calls.

#include "CamSim.h"
#include "FaceCameraLoopback.h"
#include "FakeSessionDecoder.h"
#include "HalvoCamera.h"
#include "Kind1Session.h"
#include "LogCapture.h"
#include "OpenglWidgetEx.h"
#include "PyranoThread.h"
#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Face = FaceCameraLoopback::Face;
using SessionTest::waitFor;

// Installs the loopback camera for one test.
struct Loopback
{
    FaceCameraLoopback camera;
    Loopback() { FaceCameraSdk::setBackend(&camera); }
    ~Loopback() { FaceCameraSdk::setBackend(nullptr); }
};

struct Converted
{
    int count;
    std::vector<std::vector<int>> sense, pixels;
};

Converted convert(const std::vector<uint8_t> &report)
{
    QJ_SENSE_RECT sense[HalvoCamera::kMaxFaces];
    FaceBox pixels[HalvoCamera::kMaxFaces];
    Converted out{HalvoCamera::convertReport(report.data(), report.size(), sense, pixels), {}, {}};
    for (int i = 0; i < out.count; ++i) {
        out.sense.push_back({sense[i].left, sense[i].top, sense[i].right, sense[i].bottom});
        out.pixels.push_back({pixels[i].left, pixels[i].top, pixels[i].right, pixels[i].bottom});
    }
    return out;
}

TEST(HalvoCamera, BoxesScaleToSenseAndPixelBoxes)
{
    struct Case
    {
        Face face;
        std::vector<int> sense, pixels;
    };
    const Case cases[] = {
        {{960, 540, 192, 108}, {4096, 4096, 4915, 4915}, {960, 540, 1152, 648}},
        {{0, 0, 1920, 1080}, {0, 0, 8192, 8192}, {0, 0, 1920, 1080}},
        {{1000, 10, 920, 1070}, {4266, 75, 8192, 8192}, {1000, 10, 1920, 1080}},
        {{1, 1, 0, 0}, {4, 7, 4, 7}, {1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.face.left);
        const Converted r = convert(FaceCameraLoopback::report({c.face}));
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.sense[0], c.sense);
        EXPECT_EQ(r.pixels[0], c.pixels);
    }
}

TEST(HalvoCamera, CountsAreBoundedByThirtyAndByTheReport)
{
    std::vector<Face> many(45, Face{10, 20, 30, 40});
    LogCapture log;
    EXPECT_EQ(convert(FaceCameraLoopback::report(many)).count, 30);
    EXPECT_EQ(log.count("45 "), 30); // one line per converted face
    EXPECT_EQ(convert(FaceCameraLoopback::report({})).count, 0);
    // A report announcing more faces than it holds: only whole records are read.
    std::vector<uint8_t> cut = FaceCameraLoopback::report({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}});
    cut.resize(12 + 24 * 2 + 10);
    EXPECT_EQ(convert(cut).count, 2);
    EXPECT_EQ(convert(std::vector<uint8_t>{1, 0}).count, -1);
}

TEST(HalvoCamera, OpenPlayCloseThroughTheLibrary)
{
    Loopback sdk;
    LogCapture log;
    HalvoCamera::Client_Setup();
    {
        HalvoCamera camera;
        EXPECT_FALSE(camera.IsConnected()); // closed: no library call
        EXPECT_TRUE(sdk.camera.calls() == std::vector<std::string>{"setup"});
        camera.SetLoginInfo("192.0.2.7", "admin", "s3cret");
        camera.Login();
        EXPECT_TRUE(log.contains("HalvoCamera: Login is disabled"));
        EXPECT_TRUE(sdk.camera.calls() == std::vector<std::string>{"setup"});
        ASSERT_TRUE(camera.OpenAndPlay(&camera));
        EXPECT_TRUE(camera.IsConnected());
        camera.CloseDevice();
        camera.CloseDevice(); // closed: nothing more
    }
    HalvoCamera::Client_Cleanup();
    const std::vector<std::string> expected{"setup", "open 192.0.2.7:80 admin", "play 7 0", "draw 7 1", "callback 7",
                                            "state 7", "stop 3", "close 7", "cleanup"};
    EXPECT_EQ(sdk.camera.calls(), expected);
    EXPECT_TRUE(log.contains("HalvoCamera: Client_Setup success"));
    EXPECT_TRUE(log.contains("HalvoCamera: OpenDevice success"));
    EXPECT_TRUE(log.contains("HalvoCamera: Client_Cleanup"));
    EXPECT_FALSE(log.contains("s3cret"));

    // Open fails: nothing else is tried. Without a device the built-in library fails too.
    sdk.camera.openResult = 0;
    HalvoCamera refused;
    EXPECT_FALSE(refused.OpenAndPlay(&refused));
    EXPECT_EQ(sdk.camera.calls().back(), "open :80 ");
    FaceCameraSdk::setBackend(nullptr);
    HalvoCamera none;
    EXPECT_FALSE(none.OpenAndPlay(&none));
    EXPECT_TRUE(log.contains("HalvoCamera: OpenDevice failure"));
}

// A kind-2 window logs the disabled login through the session's own client and starts no
// session thread.
TEST(HalvoCamera, Kind2SessionLogsDisabledLogin)
{
    Loopback sdk;
    FakeSessionDecoder decoder;
    decoder.kind = 2;
    PyranoThread session;
    session.SetDecoder(&decoder);
    LogCapture log;
    session.startSession();
    EXPECT_TRUE(log.contains("HalvoCamera: Login is disabled"));
    EXPECT_FALSE(session.isRunning());
    session.stopSession();
    EXPECT_TRUE(sdk.camera.calls().empty());
}

// Faces reach the paired thermal camera (kind 1: request 0x2783 with the boxes) and the
// tile; a partner of another kind drops them; 0 faces still reach both with count 0.
TEST(HalvoCamera, FacesReachPartnerCameraAndTile)
{
    Loopback sdk;
    SessionTest::Kind1Session k;
    PyranoThread &partner = k.session;
    FakeSessionDecoder &decoder = k.decoder;
    const QString &rec = k.rec;
    decoder.kind = 1;
    ASSERT_NO_FATAL_FAILURE(k.start());

    OpenglWidgetEx tile;
    HalvoCamera camera;
    camera.SetOption(&partner);
    camera.SetVideoTile(&tile);
    ASSERT_TRUE(camera.OpenAndPlay(&camera));

    auto senseRequests = [&] {
        QStringList out;
        for (const QJsonObject &r : CamSim::records(rec))
            if (r.value("kind").toString() == "request" && qint64(r.value("code").toDouble()) == 0x2783)
                out << r.value("payload").toString();
        return out;
    };
    ASSERT_TRUE(sdk.camera.deliver(FaceCameraLoopback::report({{960, 540, 192, 108}})));
    ASSERT_TRUE(waitFor([&] { return senseRequests().size() == 1; }));
    EXPECT_EQ(senseRequests().first(), "0010001033133313");
    EXPECT_EQ(tile.FaceRectCount(), 1);

    decoder.kind = 2; // the partner is no thermal camera with a command channel now
    ASSERT_TRUE(sdk.camera.deliver(FaceCameraLoopback::report({{1, 1, 1, 1}, {2, 2, 2, 2}})));
    EXPECT_EQ(tile.FaceRectCount(), 2);
    decoder.kind = 1;
    ASSERT_TRUE(sdk.camera.deliver(FaceCameraLoopback::report({})));
    ASSERT_TRUE(waitFor([&] { return senseRequests().size() == 2; }));
    EXPECT_EQ(senseRequests(), (QStringList{"0010001033133313", ""}));
    EXPECT_EQ(tile.FaceRectCount(), 0);
    camera.CloseDevice();
    partner.stopSession();
}

// The library's thread hands boxes to the tile while the GUI thread paints it.
TEST(HalvoCamera, CallbackThreadAndTilePaint)
{
    Loopback sdk;
    OpenglWidgetEx tile;
    tile.resize(320, 180);
    HalvoCamera camera;
    camera.SetVideoTile(&tile);
    ASSERT_TRUE(camera.OpenAndPlay(&camera));
    std::atomic<bool> done{false};
    std::thread library([&] {
        for (int i = 0; i < 200; ++i)
            sdk.camera.deliver(FaceCameraLoopback::report(std::vector<Face>(size_t(i % 31), Face{100, 100, 50, 50})));
        done = true;
    });
    int paints = 0;
    while (!done.load() || paints == 0) {
        tile.grab();
        ++paints;
    }
    library.join();
    EXPECT_EQ(tile.FaceRectCount(), 199 % 31);
    camera.CloseDevice();
}

} // namespace
