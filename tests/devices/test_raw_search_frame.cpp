// The raw-Ethernet frames the search and the MAC commands send, and the answer path on
// captured frames: short, foreign, truncated and lying frames, each from an allocation of
// exactly its captured size.
#include "DeviceSearchInfo.h"
#include "RawSearchFrame.h"
#include "SearchDatagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const uint8_t kOwn[6] = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
const uint8_t kCamera[6] = {0x02, 0x00, 0xC0, 0x00, 0x02, 0x3F};

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// A captured answer frame: Ethernet header, search header and a body of `bodySize` bytes
// (the 136-byte head first: address 198.51.100.63 at 88).
QByteArray answerFrame(int bodySize, uint8_t typeLow = 0x77)
{
    QByteArray body(bodySize, '\0');
    const uint8_t ip[4] = {198, 51, 100, 63};
    for (int i = 0; i < 4 && 88 + i < bodySize; ++i)
        body[88 + i] = char(ip[i]);
    QByteArray frame = QByteArray(reinterpret_cast<const char *>(kOwn), 6)
                       + QByteArray(reinterpret_cast<const char *>(kCamera), 6) + char(0x88) + char(typeLow);
    return frame + SearchDatagram::build(SearchDatagram::Search, body);
}

bool parseExact(const QByteArray &captured, DeviceSearchInfo &info)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(captured.size())]);
    std::memcpy(exact.get(), captured.constData(), size_t(captured.size()));
    return RawSearchFrame::parseAnswer(exact.get(), uint32_t(captured.size()), info);
}

} // namespace

TEST(RawSearchFrame, FramesSent)
{
    EXPECT_EQ(RawSearchFrame::searchFrame(kOwn),
              hex("ffffffffffff 02aabbccddee 8877 42565251 0000 0c00 0000 0000"));

    const uint8_t fixed[13] = {192, 0, 2, 50, 255, 255, 255, 0, 192, 0, 2, 254, 0};
    const QByteArray frame = RawSearchFrame::setNetworkFrame(kOwn, kCamera, fixed);
    ASSERT_EQ(frame.size(), 45);
    // Body sum: MAC 0x103 + 192+2+50 + 3*255 + 192+2+254 = 0x103 + 244 + 765 + 448.
    const int sum = 0x103 + 244 + 765 + 448;
    EXPECT_EQ(frame, hex("0200c000023f 02aabbccddee 8877 42565251 0100 1f00 1300") + char(sum & 0xFF)
                         + char(sum >> 8) + hex("0200c000023f c0000232 ffffff00 c00002fe 00"));

    const uint8_t dhcp[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const QByteArray datagram = RawSearchFrame::setNetworkDatagram(kCamera, dhcp);
    ASSERT_EQ(datagram.size(), 31);
    EXPECT_EQ(datagram.mid(10, 2), hex("0401"));
    EXPECT_EQ(datagram.mid(18), QByteArray(12, '\0') + char(1));

    uint8_t name[32] = {};
    std::memset(name, 'n', 31);
    const QByteArray rename = RawSearchFrame::setNameDatagram(kCamera, name);
    ASSERT_EQ(rename.size(), 50);
    EXPECT_EQ(rename.mid(4, 6), hex("0200 3200 2600"));
    EXPECT_EQ(rename.at(49), '\0');
    EXPECT_EQ(uint8_t(rename.at(10)) | (uint8_t(rename.at(11)) << 8), 0x103 + 31 * 'n');
}

TEST(RawSearchFrame, AnswerFrames)
{
    struct Case
    {
        const char *what;
        QByteArray captured;
        bool parsed;
    };
    const QByteArray good = answerFrame(136);
    QByteArray lying = good;
    lying[14 + 6] = char(0xFF), lying[14 + 7] = char(0xFF); // total length far past the frame
    lying[14 + 8] = char(0xFF), lying[14 + 9] = char(0xFF);
    QByteArray extensionTag = answerFrame(136);
    std::memcpy(extensionTag.data() + 14 + 12 + 116, "BVRQ", 4); // claims an extension it lacks
    const Case cases[] = {
        {"whole answer", good, true},
        {"149 bytes", good.left(149), false},
        {"150 bytes, body short of the head", good.left(150), false},
        {"one byte short of the head", good.left(161), false},
        {"another EtherType", answerFrame(136, 0x78), false},
        {"lying lengths, captured bytes only", lying, true},
        {"extension tag without extension", extensionTag, true},
        {"padded to 400 bytes", good + QByteArray(400 - good.size(), '\0'), true},
        {"extension cut short", answerFrame(200), true},
    };
    for (const Case &c : cases) {
        DeviceSearchInfo info;
        EXPECT_EQ(parseExact(c.captured, info), c.parsed) << c.what;
        if (c.parsed) {
            EXPECT_EQ(info.strIp, "198.51.100.63") << c.what;
        }
    }
    DeviceSearchInfo info;
    EXPECT_FALSE(RawSearchFrame::parseAnswer(nullptr, 300, info));
}
