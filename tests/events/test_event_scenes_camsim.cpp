// Lines and polygons drawn with the mouse on offscreen views over a 384 x 288 frame, read
// through the decoder's save slots, arrive at the camera simulator as the 192-byte event
// area block, byte for byte as the block's layout gives it.
#include "CommandChannelSource.h"
#include "DecoderEventSettings.h"
#include "DrawGraphicsSceneLine.h"
#include "DrawGraphicsScenePolygon.h"
#include "DrawItemLine.h"
#include "DrawItemPolygon.h"
#include "EventSceneDriver.h"
#include "RequestTable.h"

#include <gtest/gtest.h>

using namespace RequestTable;

namespace {

// The three drawing pages as the event dialog hands their areas to the decoder.
struct ScenePages : EventAreaSource
{
    EventSceneDriver<DrawGraphicsSceneLine> lines;
    EventSceneDriver<DrawGraphicsScenePolygon> motion;
    EventSceneDriver<DrawGraphicsScenePolygon> invasion;
    int sensitivity = 3;

    ScenePages()
    {
        const cv::Mat frame(288, 384, CV_8UC3, cv::Scalar(40, 40, 40));
        lines.scene.SetBackground(frame);
        motion.scene.SetBackground(frame);
        invasion.scene.SetBackground(frame);
    }
    template <class Scene>
    static QVector<EventAreaDraw> areasOf(const Scene &scene)
    {
        QVector<EventAreaDraw> list;
        EXPECT_TRUE(scene.GetAreas(list));
        return list;
    }
    QVector<EventAreaDraw> GetCrossBorderLines() override { return areasOf(lines.scene); }
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override { return areasOf(motion.scene); }
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override { return areasOf(invasion.scene); }
    int GetSensitivity() override { return sensitivity; }
    void SetBackgroundImage(const QImage &) override {}
};

struct Session : CommandChannelSource
{
    HaiSiTcpThead *channel = nullptr;
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
};

// The block built from its layout: kind, "has areas", 1, sensitivity, four zero bytes, the
// count 5, then five areas of 36 bytes (0, used, sensitivity, 0, four zero bytes, the point
// count, six int16 x / y slots). View points become frame pixels truncated toward zero.
QByteArray expectedBlock(int kind, int sensitivity, const QVector<QVector<QPoint>> &viewPoints)
{
    const float sx = 384.f / 530.f;
    const float sy = 288.f / 371.f;
    QByteArray b(192, '\0');
    b[0] = char(kind);
    b[1] = 1;
    b[2] = 1;
    b[3] = char(sensitivity);
    b[8] = 5;
    for (int i = 0; i < 5; ++i) {
        const int a = 12 + 36 * i;
        b[a + 2] = char(sensitivity);
        if (i >= viewPoints.size() || viewPoints[i].isEmpty())
            continue;
        b[a + 1] = 1;
        b[a + 8] = char(viewPoints[i].size());
        for (int j = 0; j < viewPoints[i].size(); ++j) {
            const int x = int(float(viewPoints[i][j].x()) * sx);
            const int y = int(float(viewPoints[i][j].y()) * sy);
            b[a + 12 + 4 * j] = char(x & 0xFF);
            b[a + 13 + 4 * j] = char((x >> 8) & 0xFF);
            b[a + 14 + 4 * j] = char(y & 0xFF);
            b[a + 15 + 4 * j] = char((y >> 8) & 0xFF);
        }
    }
    return b;
}

template <class Driver>
void clickPolygon(Driver &d, const QVector<QPoint> &vertices)
{
    for (const QPoint &p : vertices)
        d.click(p);
    if (vertices.size() < 6)
        d.click(QPoint(2, 369), Qt::RightButton);
    else
        d.click(QPoint(2, 369)); // the seventh click ends a six-vertex polygon
}

TEST(EventScenesToCamera, DrawnAreasReachTheCameraAsTheirBlocks)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    ScenePages pages;
    Session session;
    session.channel = &f.channel;
    DecoderEventSettings settings;
    settings.SetSession(&session);
    settings.SetEventDialog(&pages);
    const auto framesOf = [&](const std::function<void()> &call) {
        return f.framesOf([&](HaiSiTcpThead &) { call(); });
    };

    // Kind 0: Li1 and Li3 (Li2 drawn and deleted again), each filling two point slots.
    const QVector<QPoint> li1 = {QPoint(101, 53), QPoint(333, 47)};
    const QVector<QPoint> li3 = {QPoint(529, 370), QPoint(7, 211)};
    pages.lines.drawLine(li1[0], li1[1]);
    pages.lines.drawLine(QPoint(20, 300), QPoint(200, 300));
    pages.lines.drawLine(li3[0], li3[1]);
    pages.lines.scene.clearSelection();
    for (QGraphicsItem *item : pages.lines.scene.items())
        if (item->type() == 0 && static_cast<DrawItemLine *>(item)->Index() == 1)
            item->setSelected(true);
    pages.lines.scene.DeleteSelect();
    EXPECT_EQ(framesOf([&] { settings.slot_SaveCrossBorder(); }),
              QStringList({frame(0x2749, expectedBlock(0, 3, {li1, {}, li3}))}));

    // Kind 2: a six-vertex polygon fills all six slots, a triangle three.
    const QVector<QPoint> six = {QPoint(60, 40), QPoint(250, 30), QPoint(400, 90),
                                 QPoint(380, 300), QPoint(200, 350), QPoint(41, 222)};
    const QVector<QPoint> triangle = {QPoint(450, 20), QPoint(520, 20), QPoint(485, 99)};
    clickPolygon(pages.invasion, six);
    clickPolygon(pages.invasion, triangle);
    pages.sensitivity = 5;
    EXPECT_EQ(framesOf([&] { settings.slot_SaveRegionalInvasion(); }),
              QStringList({frame(0x2749, expectedBlock(2, 5, {six, triangle}))}));

    // Kind 1: the motion page's polygon number 2, the first having been taken back.
    const QVector<QPoint> quad = {QPoint(100, 100), QPoint(300, 110), QPoint(310, 260), QPoint(90, 250)};
    clickPolygon(pages.motion, {QPoint(10, 10), QPoint(50, 10), QPoint(30, 60)});
    clickPolygon(pages.motion, quad);
    pages.motion.scene.clearSelection();
    for (QGraphicsItem *item : pages.motion.scene.items())
        if (item->type() == 2 && static_cast<DrawItemPolygon *>(item)->Index() == 0)
            item->setSelected(true);
    pages.motion.scene.DeleteSelect();
    pages.sensitivity = 0;
    EXPECT_EQ(framesOf([&] { settings.slot_SaveMotionDetection_Poly(); }),
              QStringList({frame(0x2749, expectedBlock(1, 0, {{}, quad}))}));

    // Every page cleared still sends its block: five unused areas.
    pages.lines.scene.ClearAll();
    EXPECT_EQ(framesOf([&] { settings.slot_SaveCrossBorder(); }),
              QStringList({frame(0x2749, expectedBlock(0, 0, {}))}));
    f.stop();
}

} // namespace
