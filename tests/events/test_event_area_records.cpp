// The camera's stored event configuration read back field by field, and the names table
// packed, over bytes built from the record layout.
#include "EventAreaConfig.h"
#include "EventRecordBytes.h"
#include "IntelligentNamesTable.h"
#include "LocalCodePage.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace EventRecordBytes;

namespace {

// Six different points, one for each slot of an area. The fourth holds both limits of a signed
// 16-bit coordinate and the second a negative x, so a reader that widened the values without their
// sign would fail the comparison.
QVector<QPoint> sixSlots()
{
    return {QPoint(10, 20), QPoint(-30, 40), QPoint(500, 600), QPoint(32767, -32768), QPoint(7, 8), QPoint(9, 11)};
}

// Pairs the count written into the record with the number of points the reader has to return for
// it.
struct CountCase
{
    int32_t count;
    int pointsRead;
};

TEST(EventAreaConfigRead, PointCountsAreBoundedByTheAreasSixSlots)
{
    // The count is read as signed and held to 0..6: 8 and 0x7FFFFFFF give six points, while -1 and
    // 0x80000000, both negative as int32_t, give none rather than a huge unsigned count.
    const CountCase cases[] = {{2, 2}, {3, 3}, {6, 6}, {8, 6}, {0x7FFFFFFF, 6}, {-1, 0}, {int32_t(0x80000000), 0}, {0, 0}};
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.count);
        QByteArray b = emptyRecord();
        // Every area of every kind carries the count; the area behind each one is filled with
        // other points, so a reader running past its 36 bytes would show them.
        for (int block : {4, 196, 388}) {
            for (int i = 0; i < 5; ++i)
                putArea(b, block, i, true, 3, i == 2 ? c.count : 6,
                        i == 2 ? sixSlots() : QVector<QPoint>(6, QPoint(1111, 2222)));
        }
        EventAreaConfig config;
        ASSERT_TRUE(EventAreaConfig::Read(b, config));
        for (const QVector<EventAreaRecord> *kind : {&config.motion, &config.invasion, &config.crossBorder}) {
            ASSERT_EQ(kind->size(), 5);
            const EventAreaRecord &area = (*kind)[2];
            // Only the point list is bounded; the stored count is passed on as it was. For 8 the
            // record says pointCount 8 with six points, so code that loops over points must not
            // trust pointCount alone.
            EXPECT_EQ(area.pointCount, c.count);
            EXPECT_TRUE(area.used);
            EXPECT_EQ(area.sensitivity, 3);
            EXPECT_EQ(area.points, sixSlots().mid(0, c.pointsRead));
        }
    }
}

TEST(EventAreaConfigRead, KindsFlagsAndIoComeFromTheirOffsets)
{
    QByteArray b = emptyRecord();
    putArea(b, 4, 0, true, 1, 3, {QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)});
    putArea(b, 196, 4, true, 2, 4, {QPoint(11, 12), QPoint(13, 14), QPoint(15, 16), QPoint(17, 18)});
    putArea(b, 388, 1, false, 5, 2, {QPoint(100, 50), QPoint(300, 50)});
    // The top bit and the lowest bit are both set, so the later checks show that the whole 32-bit
    // word survives the signed field and that bit 0 can be tested by itself.
    putU32(b, 580, 0x80000001u);
    // The four single bytes from 584 to 587 get different values, 1, 2, 0 and 5, so two fields
    // read from swapped offsets would show.
    b[584] = 1;
    b[585] = 2;
    b[586] = 0;
    b[587] = 5;
    EventAreaConfig c;
    ASSERT_TRUE(EventAreaConfig::Read(b, c));
    EXPECT_EQ(c.motion[0].points, QVector<QPoint>({QPoint(1, 2), QPoint(3, 4), QPoint(5, 6)}));
    EXPECT_TRUE(c.motion[0].used);
    EXPECT_FALSE(c.motion[1].used);
    EXPECT_EQ(c.invasion[4].points.size(), 4);
    EXPECT_EQ(c.invasion[4].sensitivity, 2);
    // An area that is not used still has its points read. The flag filters nothing here, so
    // whoever takes the areas has to test it before drawing them.
    EXPECT_FALSE(c.crossBorder[1].used);
    EXPECT_EQ(c.crossBorder[1].points, QVector<QPoint>({QPoint(100, 50), QPoint(300, 50)}));
    EXPECT_EQ(c.IO & 1, 1);
    EXPECT_EQ(uint32_t(c.IO), 0x80000001u);
    EXPECT_EQ(c.globalMotionDetection, 1);
    EXPECT_EQ(c.u8EventEnableF, 2);
    EXPECT_EQ(c.u8GDisplayF, 0);
    EXPECT_EQ(c.sensitivity, 5);
    EXPECT_FALSE(c.plus);
    EXPECT_TRUE(c.names.isEmpty());

    // The same config is read into a second time, so the new word must replace the old one. Only
    // bit 0 differs, and the top bit stays set.
    putU32(b, 580, 0x80000000u);
    ASSERT_TRUE(EventAreaConfig::Read(b, c));
    EXPECT_EQ(c.IO & 1, 0);
}

TEST(EventAreaConfigRead, ShortEmptyAndForeignRecordsAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The length is still right and only the leading word differs, so this case can be refused by
    // that word alone. The plus record cut to 664 bytes is the reverse: long enough for a plain
    // record, but its head asks for the names as well.
    QByteArray foreign = emptyRecord();
    putU32(foreign, 0, 0xABCD1000u);
    const Case cases[] = {
        {"empty", QByteArray()},
        {"three bytes", QByteArray("\x01\x10\xcd", 3)},
        {"663 bytes", emptyRecord().left(663)},
        {"plus of 847 bytes", emptyRecord(true).left(847)},
        {"plus cut to 664 bytes", emptyRecord(true).left(664)},
        {"an alarm, not areas", foreign},
        {"never answered (zeros)", QByteArray(664, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EventAreaConfig config;
        // A marker value that none of the records holds; if it is still there after the refusal,
        // Read did not touch the caller's config.
        config.sensitivity = 77;
        LogCapture log;
        EXPECT_FALSE(EventAreaConfig::Read(c.bytes, config));
        EXPECT_EQ(config.sensitivity, 77); // left as it was
        EXPECT_TRUE(log.contains("not read")) << log.joined().toStdString();
    }
    // Longer than needed is read: the stored record may carry the camera's tail.
    EventAreaConfig config;
    // The length is a lower limit and not an exact match, so ten extra bytes do no harm.
    EXPECT_TRUE(EventAreaConfig::Read(emptyRecord() + QByteArray(10, 'x'), config));
}

TEST(EventAreaConfigRead, PlusNamesEndAtTheirFirstNul)
{
    QByteArray b = emptyRecord(true);
    putArea(b, 388, 0, true, 4, 2, {QPoint(1, 1), QPoint(50, 60)});
    b[587] = 4;
    // Name slots are 16 bytes each from offset 592: slot 5 starts at 672, and slot 15 at 832 and
    // ends at 848. As many bytes are replaced as are put in, so the record keeps its length.
    const auto putName = [&](int i, const QByteArray &bytes) { b.replace(592 + 16 * i, bytes.size(), bytes); };
    // The length is given because the literal has a NUL inside: 4 + 1 + 4 = 9 bytes. Without it
    // the text behind the NUL would never reach the record.
    putName(0, QByteArray("Gate\0junk", 9));
    putName(5, QByteArray("ABCDEFGHIJKLMNOP")); // 16 bytes, no NUL: ends with the slot
    putName(11, LocalCodePage::fromUnicode(QStringLiteral("北门入侵")));
    putName(15, QByteArray("last"));
    EventAreaConfig c;
    ASSERT_TRUE(EventAreaConfig::Read(b, c));
    EXPECT_TRUE(c.plus);
    EXPECT_EQ(c.crossBorder[0].points, QVector<QPoint>({QPoint(1, 1), QPoint(50, 60)}));
    EXPECT_EQ(c.sensitivity, 4);
    ASSERT_EQ(c.names.size(), 16);
    EXPECT_EQ(c.names[0], "Gate");
    EXPECT_EQ(c.names[5], "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(c.names[11], QStringLiteral("北门入侵"));
    EXPECT_EQ(c.names[15], "last");
    EXPECT_EQ(c.names[1], "");
}

TEST(IntelligentNamesTable, NamesOfFifteenBytesArePackedLongerOnesLeftEmpty)
{
    // Seven GB18030 characters of two bytes and one ASCII letter: 15 bytes; eight: 16.
    const QString fifteen = QStringLiteral("北门入侵区域一A");
    const QString sixteen = QStringLiteral("北门入侵区域一二");
    // The limit counts encoded bytes, not characters. Both lengths are checked first, since with
    // another code page the two names would no longer sit on either side of it.
    ASSERT_EQ(LocalCodePage::fromUnicode(fifteen).size(), 15);
    ASSERT_EQ(LocalCodePage::fromUnicode(sixteen).size(), 16);
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names << QString();
    names[0] = "Li1";
    names[6] = fifteen;
    names[7] = sixteen;
    names[15] = "ABCDEFGHIJKLMNO";  // 15 ASCII bytes
    names << "seventeenth";          // beyond the table
    const QByteArray table = IntelligentNamesTable::Pack(names);
    ASSERT_EQ(table.size(), 256);
    QByteArray expected(256, '\0');
    expected.replace(0, 3, "Li1");
    // Slot 6 starts at 6 * 16 = 96 and slot 15 at 240. Slot 7, at 112, stays all zeros because its
    // 16-byte name leaves no room for the closing NUL.
    expected.replace(96, 15, LocalCodePage::fromUnicode(fifteen));
    expected.replace(240, 15, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(table.toHex(), expected.toHex());

    const QStringList back = IntelligentNamesTable::Unpack(table);
    ASSERT_EQ(back.size(), 16);
    EXPECT_EQ(back[6], fifteen);
    // A name that does not fit is dropped whole, not cut, so it comes back empty.
    EXPECT_EQ(back[7], "");
    EXPECT_EQ(IntelligentNamesTable::Pack({}), QByteArray(256, '\0'));
    // A table cut short gives empty names for the slots it does not hold whole.
    EXPECT_EQ(IntelligentNamesTable::Unpack(table.left(20)).value(1), "");
    // Twenty bytes hold slot 0 whole and only four bytes of slot 1.
    EXPECT_EQ(IntelligentNamesTable::Unpack(table.left(20)).value(0), "Li1");
}

} // namespace
