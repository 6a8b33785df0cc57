// The preset-marker document: Marker2Json read by jq, and Json2Marker over a table of
// documents (geometry only, wrong types ignored, arrays and invalid text refused).
#include "HaiSiTcpThead.h"
#include "LogCapture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace {

PointInfo dockSpot()
{
    PointInfo info;
    info.index = 1;
    MT_POINT &p = info.spot;
    p.CtrlFlag = 1;
    p.stPt = {100, 80};
    p.EmissX1000 = 950;
    p.ObjDistX10 = 50;
    p.BKTemper = 25.0f;
    p.AlarmType.enAlarmType = 1;
    p.AlarmType.AlarmlFlag = 0;
    p.AlarmType.HighTemper = 60.0f;
    p.AlarmType.LowTemper = 0.0f;
    return info;
}

// jq -e with the filter over the document: true when the filter's result is true.
bool jqHolds(const QByteArray &document, const QString &filter, QByteArray *output = nullptr)
{
    QProcess jq;
    jq.start("jq", {"-e", "-c", filter});
    if (!jq.waitForStarted(10000))
        return false;
    jq.write(document);
    jq.closeWriteChannel();
    if (!jq.waitForFinished(10000))
        return false;
    if (output)
        *output = jq.readAllStandardOutput();
    return jq.exitStatus() == QProcess::NormalExit && jq.exitCode() == 0;
}

} // namespace

TEST(ChannelMarkers, Marker2JsonOfOneSpotIsCompactJsonThatJqReads)
{
    LogCapture log;
    const QByteArray doc = HaiSiTcpThead::Marker2Json(3, "Dock", {dockSpot()}, {}, {}, MT_IMG_INFO{});
    EXPECT_TRUE(log.lines().contains("---------------------------------Marker2Json  Dock"));
    EXPECT_FALSE(doc.contains('\n'));
    EXPECT_FALSE(doc.contains(": "));
    QByteArray out;
    EXPECT_TRUE(jqHolds(doc,
                        "(keys == [\"bxs\",\"global\",\"lis\",\"name\",\"preset\",\"pts\"]) and .preset == 3 and "
                        ".name == \"Dock\" and .lis == [] and .bxs == [] and (.pts | length) == 1 and "
                        "(.global | keys) == [\"RevTemper\",\"bkTemper\",\"dist\",\"emiss\",\"transsCoff\"]",
                        &out))
        << doc.toStdString();
    EXPECT_TRUE(jqHolds(doc,
                        ".pts[0] == {\"no\":1,\"x\":100,\"y\":80,\"bgt\":25,\"color\":\"(255,255,255)\",\"dist\":5,"
                        "\"emis\":0.95,\"AlarmType\":1,\"AlarmlFlag\":0,\"AlarmlHigh\":60,\"AlarmlLow\":0}"))
        << doc.toStdString();
}

TEST(ChannelMarkers, LinesBoxesAndGlobalCarryTheirFields)
{
    LineInfo line;
    line.index = 2;
    line.level = 3;
    line.line.StartPt = {1, 2};
    line.line.EndPt = {3, 4};
    line.line.EmissX1000 = 1000;
    line.line.ObjDistX10 = 125;
    line.line.BKTemper = -5.5f;
    line.line.AlarmType.HighTemper = 80.5f;
    RectInfo box;
    box.index = 4;
    box.level = 1;
    box.box.TopLeft = {10, 20};
    box.box.DownRight = {30, 40};
    box.box.AlarmType.enAlarmType = 4;
    box.box.AlarmType.AlarmlFlag = 0x30;
    MT_IMG_INFO img{};
    img.ReviseTemper = 1.5f;
    img.stMtPara.BKTemper = 20.0f;
    img.stMtPara.ObjDistX10 = 25;
    img.stMtPara.Emissivity = 0.5f;
    img.ftTransCoff = 0.25f;
    const QByteArray doc = HaiSiTcpThead::Marker2Json(1, QString::fromUtf8("Tor \xc3\xa4"), {}, {line}, {box, box}, img);
    EXPECT_TRUE(jqHolds(doc, ".name == \"Tor \\u00e4\" and .pts == [] and (.bxs | length) == 2")) << doc.toStdString();
    EXPECT_TRUE(jqHolds(doc, ".lis[0] == {\"no\":2,\"x0\":1,\"y0\":2,\"x1\":3,\"y1\":4,\"level\":3,\"bgt\":-5.5,"
                             "\"color\":\"(255,255,255)\",\"dist\":12.5,\"emis\":1,\"AlarmType\":0,\"AlarmlFlag\":0,"
                             "\"AlarmlHigh\":80.5,\"AlarmlLow\":0}"))
        << doc.toStdString();
    EXPECT_TRUE(jqHolds(doc, ".bxs[1] | .no == 4 and .x0 == 10 and .y1 == 40 and .level == 1 and .AlarmType == 4 and "
                             ".AlarmlFlag == 48"))
        << doc.toStdString();
    EXPECT_TRUE(jqHolds(doc, ".global == {\"RevTemper\":1.5,\"bkTemper\":20,\"dist\":2.5,\"emiss\":0.5,"
                             "\"transsCoff\":0.25}"))
        << doc.toStdString();
}

TEST(ChannelMarkers, Json2MarkerReadsGeometryOnly)
{
    struct Case
    {
        const char *name;
        QByteArray json;
        bool result;
        int preset;          // expected preset number (starts as 77)
        QString presetName;  // expected name of preset 2 in the table afterwards
        int spots, lines, boxes;
    };
    const std::vector<Case> cases = {
        {"the example", R"({"preset":2,"pts":[{"no":1,"x":10,"y":20},5]})", true, 2, "", 1, 0, 0},
        {"with a name", R"({"preset":2,"name":"Gate","pts":[]})", true, 2, "Gate", 0, 0, 0},
        {"preset as a string", R"({"preset":"2","name":"Gate","pts":[{"x":1}]})", true, 77, "", 1, 0, 0},
        {"name without a preset", R"({"name":"Gate"})", true, 77, "", 0, 0, 0},
        {"preset out of range", R"({"preset":1e30,"name":"Gate"})", true, 77, "", 0, 0, 0},
        {"lines and boxes", R"({"lis":[{"no":3,"x0":1,"y0":2,"x1":3,"y1":4},[]],"bxs":[{},{"no":9}]})", true, 77, "", 0,
         1, 2},
        {"lists of the wrong type", R"({"pts":{"no":1},"lis":"x","bxs":7})", true, 77, "", 0, 0, 0},
        {"an array", R"([{"preset":2}])", false, 77, "", 0, 0, 0},
        {"invalid text", "{\"preset\":2,", false, 77, "", 0, 0, 0},
        {"empty object", "{}", true, 77, "", 0, 0, 0},
        {"nothing", "", false, 77, "", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HaiSiTcpThead channel;
        PtrDeviceData device(new CDeviceData);
        channel.setDeviceRecord(device);
        PresetMarkers markers;
        markers.preset = 77;
        markers.vecPointInfo.resize(3);
        markers.vecLineInfo.resize(2);
        markers.vecRectInfo.resize(1);
        QByteArray json = c.json;
        EXPECT_EQ(channel.Json2Marker(markers, json), c.result);
        EXPECT_EQ(markers.preset, c.preset);
        EXPECT_EQ(channel.GetPresetName(2), c.presetName);
        EXPECT_EQ(int(markers.vecPointInfo.size()), c.spots);
        EXPECT_EQ(int(markers.vecLineInfo.size()), c.lines);
        EXPECT_EQ(int(markers.vecRectInfo.size()), c.boxes);
    }
}

TEST(ChannelMarkers, Json2MarkerItemsAreFreshEnabledAndTakeOnlyUsableNumbers)
{
    HaiSiTcpThead channel;
    channel.setDeviceRecord(PtrDeviceData(new CDeviceData));
    PresetMarkers markers;
    QByteArray json = R"j({"preset":2,"pts":[{"no":1,"x":10,"y":20,"emis":0.5,"bgt":30},
                          {"no":"2","x":-1,"y":70000,"color":"(1,2,3)"}, {"no":4.9,"x":5.7}],
                          "lis":[{"no":3,"x0":1,"y0":2,"x1":3,"y1":4,"level":2}],
                          "bxs":[{"no":5,"x0":11,"y0":12,"x1":13,"y1":14}]})j";
    ASSERT_TRUE(channel.Json2Marker(markers, json));
    EXPECT_EQ(markers.preset, 2);
    ASSERT_EQ(markers.vecPointInfo.size(), 3u);
    const PointInfo &a = markers.vecPointInfo[0];
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(a.spot.stPt.x, 10);
    EXPECT_EQ(a.spot.stPt.y, 20);
    EXPECT_EQ(a.spot.CtrlFlag, 1u);
    EXPECT_EQ(a.spot.EmissX1000, 0) << "parameters are not read back";
    EXPECT_EQ(a.spot.BKTemper, 0.0f);
    EXPECT_FALSE(a.colour.isValid());
    EXPECT_EQ(a.owner, nullptr);
    const PointInfo &b = markers.vecPointInfo[1];
    EXPECT_EQ(b.index, 0) << "a number given as text is ignored";
    EXPECT_EQ(b.spot.stPt.x, 0) << "negative coordinates are ignored";
    EXPECT_EQ(b.spot.stPt.y, 0) << "coordinates past 65,535 are ignored";
    EXPECT_FALSE(b.colour.isValid());
    EXPECT_EQ(markers.vecPointInfo[2].index, 4);
    EXPECT_EQ(markers.vecPointInfo[2].spot.stPt.x, 5);

    ASSERT_EQ(markers.vecLineInfo.size(), 1u);
    const LineInfo &l = markers.vecLineInfo[0];
    EXPECT_EQ(l.index, 3);
    EXPECT_EQ(l.line.StartPt.x, 1);
    EXPECT_EQ(l.line.StartPt.y, 2);
    EXPECT_EQ(l.line.EndPt.x, 3);
    EXPECT_EQ(l.line.EndPt.y, 4);
    EXPECT_EQ(l.line.CtrlFlag, 1u);
    EXPECT_EQ(l.level, 0) << "the level is not read back";
    ASSERT_EQ(markers.vecRectInfo.size(), 1u);
    const RectInfo &r = markers.vecRectInfo[0];
    EXPECT_EQ(r.index, 5);
    EXPECT_EQ(r.box.TopLeft.x, 11);
    EXPECT_EQ(r.box.TopLeft.y, 12);
    EXPECT_EQ(r.box.DownRight.x, 13);
    EXPECT_EQ(r.box.DownRight.y, 14);
    EXPECT_EQ(r.box.CtrlFlag, 1u);
}

TEST(ChannelMarkers, DocumentWrittenIsReadBackWithItsGeometry)
{
    HaiSiTcpThead channel;
    PtrDeviceData device(new CDeviceData);
    channel.setDeviceRecord(device);
    LineInfo line;
    line.index = 7;
    line.line.StartPt = {5, 6};
    line.line.EndPt = {65535, 0};
    LogCapture log;
    QByteArray doc = HaiSiTcpThead::Marker2Json(9, "North", {dockSpot()}, {line}, {}, MT_IMG_INFO{});
    PresetMarkers markers;
    ASSERT_TRUE(channel.Json2Marker(markers, doc));
    EXPECT_EQ(markers.preset, 9);
    EXPECT_EQ(device->presetName(8), "North");
    EXPECT_TRUE(log.lines().contains("------------------------------SetPresetName  North"));
    EXPECT_TRUE(log.lines().contains(QString::fromUtf8(doc))) << "the document is logged again as compact text";
    ASSERT_EQ(markers.vecPointInfo.size(), 1u);
    EXPECT_EQ(markers.vecPointInfo[0].spot.stPt.x, 100);
    EXPECT_EQ(markers.vecPointInfo[0].spot.stPt.y, 80);
    ASSERT_EQ(markers.vecLineInfo.size(), 1u);
    EXPECT_EQ(markers.vecLineInfo[0].index, 7);
    EXPECT_EQ(markers.vecLineInfo[0].line.EndPt.x, 65535);
}
