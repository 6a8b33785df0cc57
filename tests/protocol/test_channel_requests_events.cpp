// Event, alarm-output, measurement-limit, sensing and DSP requests of the command channel:
// one table of calls and the frames the camera simulator records for each, on a running
// channel and on one whose thread never ran. The DSP setters send exactly the slice of the
// camera's own record they were read from.
#include "RequestRecords.h"
#include "RequestTable.h"

using namespace RequestTable;

namespace {

QByteArray pattern(int size, int seed = 7)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 131 + seed) & 0xFF);
    return out;
}

// The simulator's DSP record: byte i is (7 i + 3) mod 256.
QByteArray simDspRecord()
{
    QByteArray out(164, 0);
    for (int i = 0; i < 164; ++i)
        out[i] = char((7 * i + 3) & 0xFF);
    return out;
}

IntelligentAnalysisBlock eventBlock()
{
    IntelligentAnalysisBlock b{};
    b.enabled = 1;
    b.eventType = 2;
    b.sensitivity = 3;
    b.areaCount = 5;
    b.areas[0].direction = 1;
    b.areas[0].sensitivity = 4;
    b.areas[0].pointCount = 3;
    b.areas[0].points[0] = {10, 20};
    b.areas[0].points[1] = {30, 40};
    b.areas[0].points[2] = {-1, -2};
    return b;
}

const char *kEventBlockHex = "00010203" "00000000" "05000000"
                             "00010400" "00000000" "03000000" "0a001400" "1e002800" "fffffeff";

using RequestRecords::polygon;

std::vector<Row> eventRows()
{
    static QByteArray block = [] {
        QByteArray b(int(IntelligentAnalysisBlock::kSize), 0);
        eventBlock().toBytes(reinterpret_cast<uint8_t *>(b.data()));
        return b;
    }();
    static QByteArray largestBlock = pattern(246);
    static QByteArray tooLongBlock = pattern(247);
    static QByteArray names = pattern(502, 3);
    static QByteArray tooManyNames = pattern(503, 3);
    static MT_POLYGON poly = polygon();
    static QJ_SENSE_RECT rects[31];
    for (int i = 0; i < 31; ++i)
        rects[i] = QJ_SENSE_RECT{uint16_t(100 * i + 1), uint16_t(100 * i + 2), uint16_t(100 * i + 3), uint16_t(100 * i + 4)};
    static QByteArray rects30;
    rects30.clear();
    for (int i = 0; i < 30; ++i)
        for (int k = 1; k <= 4; ++k) {
            const uint16_t v = uint16_t(100 * i + k);
            rects30.append(char(v & 0xFF)).append(char(v >> 8));
        }
    static QJ_PACKET_CMD_PARA para = [] {
        QJ_PACKET_CMD_PARA p{};
        for (int i = 0; i < 64; ++i)
            p.bytes[i] = uint8_t(0xC0 ^ i);
        return p;
    }();
    static DSP_CONFIG_PARA_MOTO_PRESET preset{5, 1};

    const QString notRunning = "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS Not Running ";
    return {
        {"SetIntelliigentAnalysis", [](HaiSiTcpThead &c) { c.Send_SetIntelliigentAnalysis(block.data(), block.size()); },
         {frame(10057, QByteArray::fromHex(kEventBlockHex) + QByteArray(192 - 36, 0))}, false,
         "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS  202", nullptr, {notRunning + " 192"}},
        {"SetIntelliigentAnalysis 246 bytes",
         [](HaiSiTcpThead &c) { c.Send_SetIntelliigentAnalysis(largestBlock.data(), 246); }, {frame(10057, largestBlock)},
         false, QString(), nullptr, {notRunning + " 246"}},
        {"SetIntelliigentAnalysis 247 bytes",
         [](HaiSiTcpThead &c) { c.Send_SetIntelliigentAnalysis(tooLongBlock.data(), 247); }, {}, false,
         "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS refused, length 247", nullptr, {notRunning + " 247"}},
        {"EnableEvent true", [](HaiSiTcpThead &c) { c.Send_EnableEvent(true); }, {frame(10058, "01000000")}},
        {"EnableEvent false", [](HaiSiTcpThead &c) { c.Send_EnableEvent(false); }, {frame(10058, "00000000")}},
        {"SaveEventToFlash", [](HaiSiTcpThead &c) { c.Send_SaveEventToFlash(); }, {frame(10059)}},
        {"GetIntelligentAnalysis", [](HaiSiTcpThead &c) { c.Send_GetIntelligentAnalysis(); }, {frame(10060)}, false,
         "Reruvere-VID: Send_GetIntelligentAnalysis"},
        {"ShowEventMarkers", [](HaiSiTcpThead &c) { c.Send_ShowEventMarkers(true); }, {frame(10061, "01000000")}},
        {"SaveIntelligentNames 502 bytes", [](HaiSiTcpThead &c) { c.Send_SaveIntelligentNames(names.data(), 502); },
         {frame(10104, names)}, false, "Reruvere-VID: Send_SaveIntelligentNames 10104 502 512"},
        {"SaveIntelligentNames 503 bytes", [](HaiSiTcpThead &c) { c.Send_SaveIntelligentNames(tooManyNames.data(), 503); },
         {}, false, "Reruvere-VID: Send_SaveIntelligentNames refused, length 503"},
        {"EnableGlobalPolyMotionDetection", [](HaiSiTcpThead &c) { c.Send_EnableGlobalPolyMotionDetection(true); },
         {frame(10095, "01000000")}, false, "Reruvere-VID: Send_EnableGlobalPolyMotionDetection"},
        {"SetEventSensitivity", [](HaiSiTcpThead &c) { c.SetEventSensitivity(7); }, {frame(10098, "07000000")}, false,
         "Reruvere-VID: SetEventSensitivity  7"},

        {"SetManualAlarmOut", [](HaiSiTcpThead &c) { c.Send_SetManualAlarmOut(1); }, {frame(10048, "01")}},
        {"SetEventManualAlarmOut", [](HaiSiTcpThead &c) { c.Send_SetEventManualAlarmOut(2); }, {frame(10096, "02000000")},
         false, "Reruvere-VID: Event IO Alarm  2"},
        {"SetDspAlarmIO", [](HaiSiTcpThead &c) { c.Send_SetDspAlarmIO(1); }, {frame(10117, "01")}, false,
         "Reruvere-VID: Send_SetDspAlarmIO  1"},

        {"LimitPoly", [](HaiSiTcpThead &c) { c.Send_LimitPoly(2, &poly); },
         {frame(10112, QByteArray::fromHex("02" "01000000" "0000" "0400" "01000200" "03000400" "05000600" "07000800") +
                           QByteArray(80, 0))}},
        {"LimitPoly null", [](HaiSiTcpThead &c) { c.Send_LimitPoly(2, nullptr); }, {}},
        {"ClearPolyLimit", [](HaiSiTcpThead &c) { c.Send_ClearPolyLimit(); }, {frame(10113)}},
        {"SetDspSenseRectRatio", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRectRatio(0.25f, 0.5f, 0.75f, 1.0f); },
         {frame(10116, "0000803e" "0000003f" "0000403f" "0000803f")}, false,
         "Reruvere-VID: SetDspSenseRectRatio  0.25 0.5 0.75 1"},
        {"SetDspSenseRect 0", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(nullptr, 0); }, {frame(10115)}, false,
         "Reruvere-VID: Send_SetDspSenseRect  0"},
        {"SetDspSenseRect 2", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(rects, 2); },
         {frame(10115, "0100020003000400" "6500660067006800")}},
        {"SetDspSenseRect 30", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(rects, 30); }, {frame(10115, rects30)}},
        {"SetDspSenseRect 31", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(rects, 31); }, {}, false,
         "Reruvere-VID: Send_SetDspSenseRect refused, count 31"},
        {"SetDspSenseRect -1", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(rects, -1); }, {}},
        {"SetDspSenseRect null with a count", [](HaiSiTcpThead &c) { c.Send_SetDspSenseRect(nullptr, 2); }, {}},

        {"SetDspLanguage", [](HaiSiTcpThead &c) { c.Send_SetDspLanguage(1); }, {frame(10078, "01")}},
        {"SetDspAccuracy", [](HaiSiTcpThead &c) { c.Send_SetDspAccuracy(0.5f); }, {frame(10079, "0000003f")}},
        {"SetDspPreset", [](HaiSiTcpThead &c) { c.SetDspPreset(&preset); }, {frame(10084, "05000100")}},
        {"GotoDspPreset", [](HaiSiTcpThead &c) { c.GotoDspPreset(&preset); }, {frame(10085, "05000100")}},
        {"RemoveDspPreset", [](HaiSiTcpThead &c) { c.RemoveDspPreset(&preset); }, {frame(10086, "05000100")}},
        {"GotoDspPreset null", [](HaiSiTcpThead &c) { c.GotoDspPreset(nullptr); }, {}},
        {"SetSpecialDspGrayAlaram", [](HaiSiTcpThead &c) { c.SetSpecialDspGrayAlaram(&para); },
         {frame(10064, QByteArray(reinterpret_cast<const char *>(para.bytes), 64))}},
        {"SetSpecialDspGrayAlaram null", [](HaiSiTcpThead &c) { c.SetSpecialDspGrayAlaram(nullptr); }, {}},
    };
}

// Each DSP part read from the channel's record (the simulator's) and sent back.
std::vector<Row> dspPartRows()
{
    const QByteArray sim = simDspRecord();
    auto slice = [&](int offset, int size) { return sim.mid(offset, size); };
    return {
        {"SetDspConfigParaImage",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_IMAGE p = DSP_CONFIG_PARA_IMAGE::of(c.dspConfig());
             c.SetDspConfigParaImage(&p);
         },
         {frame(10080, slice(40, 36))}},
        {"SetDspConfigParaHtAlarm",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_HT_ALARM p = DSP_CONFIG_PARA_HT_ALARM::of(c.dspConfig());
             c.SetDspConfigParaHtAlarm(&p);
         },
         {frame(10090, slice(76, 12))}},
        {"SetDspConfigParaFocusLens",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_FOCUS_LENS p = DSP_CONFIG_PARA_FOCUS_LENS::of(c.dspConfig());
             c.SetDspConfigParaFocusLens(&p);
         },
         {frame(10081, slice(88, 16))}},
        {"SetDspConfigParaZoomLens",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_ZOOM_LENS p = DSP_CONFIG_PARA_ZOOM_LENS::of(c.dspConfig());
             c.SetDspConfigParaZoomLens(&p);
         },
         {frame(10082, slice(104, 12))}},
        {"SetDspConfigPataHtProtect",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_HT_PROTECT p = DSP_CONFIG_PARA_HT_PROTECT::of(c.dspConfig());
             c.SetDspConfigPataHtProtect(&p);
         },
         {frame(10083, slice(116, 12))}},
        {"SetDspConfigParaCrossInfo",
         [](HaiSiTcpThead &c) {
             const DSP_CONFIG_PARA_CROSS_INFO p = DSP_CONFIG_PARA_CROSS_INFO::of(c.dspConfig());
             c.SetDspConfigParaCrossInfo(&p);
         },
         {frame(10088, slice(156, 8))}},
        {"SetDspConfigParaImage null",
         [](HaiSiTcpThead &c) { c.SetDspConfigParaImage(nullptr); }, {}},
    };
}

class ChannelRequestsEvents : public ::testing::Test
{
protected:
    void TearDown() override { resetProgramSettings(); }
};

} // namespace

TEST_F(ChannelRequestsEvents, EveryCallSendsItsFrame)
{
    Fixture f;
    ASSERT_TRUE(f.start({}));
    runRows(f, eventRows());
    f.stop();
}

TEST_F(ChannelRequestsEvents, DspPartsGoBackAsTheSlicesOfTheCamerasRecord)
{
    Fixture f;
    ChannelTest::SignalLog spy(f.channel);
    ASSERT_TRUE(f.start({"--dsp-config", "distinct"}));
    ASSERT_TRUE(waitFor([&] { return spy.count("ResDspConfig") == 1; }, 5000));
    ASSERT_EQ(QByteArray(reinterpret_cast<const char *>(f.channel.dspConfig().bytes), 164), simDspRecord());
    runRows(f, dspPartRows());
    f.stop();
}

TEST_F(ChannelRequestsEvents, NothingIsQueuedWhileTheThreadDoesNotRun)
{
    std::vector<Row> rows = eventRows();
    for (Row &row : dspPartRows())
        rows.push_back(row);
    runRowsStopped(rows);
}
