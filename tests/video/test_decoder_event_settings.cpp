// The decoder's event settings against the camera simulator: the areas drawn in the event
// dialog arrive as the 192-byte event-area block, the switches as their 4-byte values, and
// nothing is sent without a session or, for the saves, without a dialog.
#include "CommandChannelSource.h"
#include "DecoderEventSettings.h"
#include "RequestTable.h"

#include <gtest/gtest.h>

using namespace RequestTable;

namespace {

// The event dialog as the settings read it.
struct FakeDialog : EventAreaSource
{
    QVector<EventAreaDraw> crossBorder, motion, invasion;
    int sensitivity = 60;
    int sensitivityReads = 0;
    // Keeps each image handed over, so a test can check both how often the settings called and
    // with what.
    QList<QImage> backgrounds;

    QVector<EventAreaDraw> GetCrossBorderLines() override { return crossBorder; }
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override { return motion; }
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override { return invasion; }
    int GetSensitivity() override
    {
        ++sensitivityReads;
        return sensitivity;
    }
    void SetBackgroundImage(const QImage &image) override { backgrounds << image; }
};

// Hands out whatever channel is set at the moment; nullptr plays a session that has no channel.
struct FakeSession : CommandChannelSource
{
    HaiSiTcpThead *channel = nullptr;
    HaiSiTcpThead *GetHaiSiTcpThead() override { return channel; }
};

// Five areas, as many as a block holds. Only the first gets vertices and the given flag; the other
// four keep their defaults and go out as empty areas.
QVector<EventAreaDraw> fiveAreas(QVector<QPoint> first, bool inUse = true)
{
    QVector<EventAreaDraw> areas(5);
    areas[0].vertices = std::move(first);
    areas[0].inUse = inUse;
    return areas;
}

// An area takes 36 bytes: 2 + 1 + 33. Even an unused one carries its sensitivity in the third
// byte, with zeros elsewhere.
QByteArray emptyArea(int sensitivity) { return QByteArray::fromHex("0000") + char(sensitivity) + QByteArray(33, 0); }

// The simulator's recorded frame of a block, "2749:<hex>".
QString blockFrame(const QByteArray &block) { return frame(0x2749, block); }

TEST(DecoderEventSettingsBlock, CrossBorderExampleByteForByte)
{
    const QByteArray block = DecoderEventSettings::BuildBlock(
        DecoderEventSettings::CrossBorder, fiveAreas({QPoint(100, 50), QPoint(300, 50)}), 60, [] { return 60; });
    // A 12-byte header and five areas of 36 bytes make 192. The header begins with the kind and
    // ends with the area count, 5, in little endian. The area has its use flag in the second byte,
    // the sensitivity 0x3c = 60 in the third, then the vertex count 2 and the points as 16-bit
    // pairs: 6400 is 100, 2c01 is 300. The 16 zero bytes are the four free places of six.
    const QByteArray expected = QByteArray::fromHex("0001013c" "00000000" "05000000"
                                                    "00013c00" "00000000" "02000000" "64003200" "2c013200") +
                                QByteArray(16, 0) + emptyArea(60).repeated(4);
    EXPECT_EQ(block.toHex(), expected.toHex());
}

TEST(DecoderEventSettingsBlock, ExtraAreasAndVerticesAreDroppedAndCoordinatesCutTo16Bits)
{
    // Seven areas where five fit: the last one is in use and has a vertex, yet must leave no trace
    // in the block.
    QVector<EventAreaDraw> areas(7);
    for (int i = 0; i < 8; ++i)
        areas[1].vertices << QPoint(i, 10 * i);
    areas[1].inUse = true;
    // Only the low 16 bits are kept: -1 becomes ffff, 70000 = 0x11170 becomes 0x1170, sent as
    // 7011, and -32768 is sent as 0080. The area is left unused on purpose.
    areas[2].vertices = {QPoint(-1, 70000), QPoint(65535, -32768)};
    areas[6].vertices = {QPoint(1, 1)};
    areas[6].inUse = true;
    int reads = 0;
    // The header takes one byte of the sensitivity: 300 = 0x12c leaves 0x2c. Each area asks the
    // function instead, which answers 20, 21 and so on, so area 1 carries 21 = 0x15.
    const QByteArray block = DecoderEventSettings::BuildBlock(DecoderEventSettings::RegionalInvasion, areas, 300,
                                                              [&] { return 20 + reads++; });
    ASSERT_EQ(block.size(), 192);
    EXPECT_EQ(block.left(12).toHex(), QByteArray("0201012c0000000005000000"));
    EXPECT_EQ(reads, 5); // asked once per area sent
    // Area 1 begins after the header and one area. Of its eight vertices the first six are sent,
    // and the count says 6, not 8.
    const QByteArray a1 = block.mid(12 + 36, 36);
    EXPECT_EQ(a1.toHex(), (QByteArray::fromHex("00011500" "00000000" "06000000" "00000000" "01000a00" "02001400"
                                               "03001e00" "04002800" "05003200"))
                              .toHex());
    const QByteArray a2 = block.mid(12 + 72, 36);
    EXPECT_EQ(a2.mid(8, 12).toHex(), QByteArray("02000000" "ffff7011" "ffff0080"));
    // The use flag is 0 although the vertices are sent: it follows inUse, not whether anything was
    // drawn.
    EXPECT_EQ(a2[1], char(0));

    // With no areas the function is not needed and may be null. The header still announces five
    // areas, but its second byte is 0 and the areas are all zeros, without even a sensitivity.
    const QByteArray none = DecoderEventSettings::BuildBlock(DecoderEventSettings::PolygonMotionDetection, {}, 60, nullptr);
    EXPECT_EQ(none.left(12).toHex(), QByteArray("0100013c" "00000000" "05000000"));
    EXPECT_EQ(none.mid(12), QByteArray(180, 0));
}

class DecoderEventSettingsOnTheWire : public ::testing::Test
{
protected:
    Fixture f;
    FakeDialog dialog;
    FakeSession session;
    DecoderEventSettings settings;

    void SetUp() override
    {
        // The settings reach the channel through the session, so this must point to the fixture's
        // channel before any slot is called.
        session.channel = &f.channel;
        settings.SetSession(&session);
        settings.SetEventDialog(&dialog);
    }
    // Runs the call and returns the frames the simulator got from it. The channel passed to the
    // lambda is ignored, because the settings find the same one through their session.
    QStringList framesOf(const std::function<void()> &call)
    {
        return f.framesOf([&](HaiSiTcpThead &) { call(); });
    }
};

TEST_F(DecoderEventSettingsOnTheWire, SlotsSendTheirRequests)
{
    ASSERT_TRUE(f.start({}));
    dialog.crossBorder = fiveAreas({QPoint(100, 50), QPoint(300, 50)});
    // Two vertices more than an area holds; the expected block ends with the sixth, (15, 25), sent
    // as 0f001900.
    QVector<QPoint> eight;
    for (int i = 0; i < 8; ++i)
        eight << QPoint(10 + i, 20 + i);
    dialog.invasion = fiveAreas(eight);
    dialog.motion = fiveAreas({QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)});

    const QByteArray crossBorder = QByteArray::fromHex("0001013c" "00000000" "05000000"
                                                       "00013c00" "00000000" "02000000" "64003200" "2c013200") +
                                   QByteArray(16, 0) + emptyArea(60).repeated(4);
    EXPECT_EQ(framesOf([&] { settings.slot_SaveCrossBorder(); }), QStringList({blockFrame(crossBorder)}));

    const QByteArray invasion = QByteArray::fromHex("0201013c" "00000000" "05000000"
                                                    "00013c00" "00000000" "06000000" "0a001400" "0b001500"
                                                    "0c001600" "0d001700" "0e001800" "0f001900") +
                                emptyArea(60).repeated(4);
    EXPECT_EQ(framesOf([&] { settings.slot_SaveRegionalInvasion(); }), QStringList({blockFrame(invasion)}));

    // Cleared so that the line looked for below can only come from this save.
    f.log.clear();
    const QStringList motion = framesOf([&] { settings.slot_SaveMotionDetection_Poly(); });
    ASSERT_EQ(motion.size(), 1);
    EXPECT_TRUE(motion[0].startsWith("2749:0101013c0000000005000000" "00013c0000000000030000000100020003000400"));
    EXPECT_TRUE(f.log.contains("Reruvere-VID: Send_SetIntelliigentAnalysis"));

    // Unlike the polygon save above, this slot sends no frame, even with the dialog and the
    // channel in place.
    EXPECT_EQ(framesOf([&] { settings.slot_SaveMotionDetection(); }), QStringList());
    // A switch goes out as a 32-bit little-endian number, 1 or 0; the sensitivity further down has
    // the same form, 60 as 3c000000, while the save to flash has no data at all.
    EXPECT_EQ(framesOf([&] { settings.slot_EnableEvent(true); }), QStringList({frame(0x274a, "01000000")}));
    EXPECT_EQ(framesOf([&] { settings.slot_EnableEvent(false); }), QStringList({frame(0x274a, "00000000")}));
    EXPECT_EQ(framesOf([&] { settings.slot_SaveEventToFlash(); }), QStringList({frame(0x274b)}));
    EXPECT_EQ(framesOf([&] { settings.slot_ShowAllMarkers(true); }), QStringList({frame(0x274d, "01000000")}));
    EXPECT_EQ(framesOf([&] { settings.slot_EnableGlobalPolyMotionDetection(true); }),
              QStringList({frame(0x276f, "01000000")}));
    EXPECT_EQ(framesOf([&] { settings.slot_SetEventSensitivity(60); }), QStringList({frame(0x2772, "3c000000")}));

    // Without the dialog the saves send nothing; the switches still go out.
    settings.SetEventDialog(nullptr);
    EXPECT_EQ(framesOf([&] { settings.slot_SaveCrossBorder(); }), QStringList());
    EXPECT_EQ(framesOf([&] { settings.slot_SaveRegionalInvasion(); }), QStringList());
    EXPECT_EQ(framesOf([&] { settings.slot_ShowAllMarkers(false); }), QStringList({frame(0x274d, "00000000")}));

    // Without a session (or a session without a channel) nothing at all.
    settings.SetEventDialog(&dialog);
    // Changed after SetSession: the settings must ask the session for its channel at each call, as
    // a pointer kept from earlier would still send.
    session.channel = nullptr;
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { settings.slot_SaveCrossBorder(); }, [&] { settings.slot_SaveMotionDetection_Poly(); },
             [&] { settings.slot_SaveRegionalInvasion(); }, [&] { settings.slot_EnableEvent(true); },
             [&] { settings.slot_SaveEventToFlash(); }, [&] { settings.slot_ShowAllMarkers(true); },
             [&] { settings.slot_EnableGlobalPolyMotionDetection(true); },
             [&] { settings.slot_SetEventSensitivity(5); }})
        EXPECT_EQ(framesOf(call), QStringList());
    settings.SetSession(nullptr);
    EXPECT_EQ(framesOf([&] { settings.slot_SaveCrossBorder(); }), QStringList());
    // None of the saves and switches called above has turned these states on.
    EXPECT_FALSE(settings.IsCrossBorderEnabled() || settings.IsMotionDetectionEnabled() ||
                 settings.IsRegionalInvasionEnabled());
    f.stop();
}

TEST(DecoderEventSettingsLocal, BackgroundRequestAndStoppedChannel)
{
    DecoderEventSettings settings;
    FakeDialog dialog;
    settings.slot_GetSrc(); // no dialog: nothing
    settings.SetEventDialog(&dialog);
    EXPECT_EQ(settings.GetEventDialog(), &dialog);
    // The request is answered at once with a single null image, so a dialog must be ready to
    // receive one.
    settings.slot_GetSrc();
    ASSERT_EQ(dialog.backgrounds.size(), 1);
    EXPECT_TRUE(dialog.backgrounds[0].isNull());

    // A channel whose thread does not run drops the requests, the block with its log line.
    HaiSiTcpThead channel;
    channel.setDeviceRecord(PtrDeviceData(new CDeviceData));
    FakeSession session;
    session.channel = &channel;
    settings.SetSession(&session);
    dialog.crossBorder = fiveAreas({QPoint(1, 1), QPoint(2, 2)});
    LogCapture log;
    // The block is dropped with a line that gives its size, 192. The capture has to exist before
    // this call, or the line would be missed.
    settings.slot_SaveCrossBorder();
    settings.slot_EnableEvent(true);
    EXPECT_TRUE(log.contains("Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS Not Running  192"));
    // Nothing waits in the queue either, so starting the channel later would not send these old
    // requests.
    EXPECT_EQ(channel.queuedRequests(), 0);
}

} // namespace
