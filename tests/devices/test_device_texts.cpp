// Model names, byte texts and the device-information answer parser, with answers cut short.
#include "DeviceSearchInfo.h"
#include "DeviceTexts.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <cstring>
#include <memory>

TEST(DeviceTexts, ModelNames)
{
    uint8_t flag = 7;
    EXPECT_NE(ModelNameFromCode(102, &flag), "Unknow");
    EXPECT_EQ(flag, 0);
    ModelNameFromCode(103, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ModelNameFromCode(14), ModelNameFromCode(99));
    EXPECT_NE(ModelNameFromCode(13), ModelNameFromCode(14));
    EXPECT_EQ(ModelNameFromCode(104), "Unknow");
    EXPECT_EQ(ModelNameFromCode(0xFFFF), "Unknow");
    for (int code = 0; code <= 103; ++code)
        EXPECT_LE(ModelNameFromCode(uint16_t(code)).size(), 20);
}

TEST(DeviceTexts, BytesToString)
{
    const unsigned char ip[] = {192, 168, 1, 10};
    EXPECT_EQ(BytesToString(ip, 4, true, '.'), "192.168.1.10");
    const unsigned char two[] = {0, 171};
    EXPECT_EQ(BytesToString(two, 2, false, ':'), "00:AB");
    EXPECT_EQ(BytesToString(ip, 0, true, '.'), "");
    EXPECT_EQ(BytesToString(nullptr, 4, true, '.'), "");
}

namespace {
// Parses from an allocation of exactly the answer's size.
bool parse(DeviceSearchInfo &info, const QByteArray &answer)
{
    std::unique_ptr<char[]> exact(new char[size_t(answer.size())]);
    std::memcpy(exact.get(), answer.constData(), size_t(answer.size()));
    return info.FromSearchReply(exact.get(), answer.size());
}
} // namespace

TEST(DeviceSearchInfo, ExtensionAndShortAnswers)
{
    QByteArray answer(12 + 210, 0);
    answer.replace(0, 4, "BVRQ");
    answer.replace(12, 32, QByteArray(32, 'N')); // no NUL: byte 31 ends the name
    answer.replace(12 + 32, 8, "12-34567");
    answer.replace(12 + 116, 4, "BVRQ");
    answer.replace(12 + 128, 5, "HW-X1");
    answer.replace(12 + 160, 4, "D1.0");
    answer.replace(12 + 192, 16, QByteArray(16, 'S'));
    answer[12 + 208] = char(0x90);
    answer[12 + 209] = 0x1F; // HTTP port 8080
    DeviceSearchInfo info;
    ASSERT_TRUE(parse(info, answer));
    EXPECT_EQ(info.strDeviceName, QString(31, 'N'));
    EXPECT_EQ(info.totalUser, 12);
    EXPECT_EQ(info.curOnlineUser, 34567);
    EXPECT_EQ(info.strHardware, "HW-X1");
    EXPECT_EQ(info.strDspVersion, "D1.0");
    EXPECT_EQ(info.strSerial, QString(15, 'S'));
    EXPECT_EQ(info.u16HttpPort, 8080);

    // Without the whole extension the extension fields are not read.
    DeviceSearchInfo head;
    ASSERT_TRUE(parse(head, answer.left(12 + 209)));
    EXPECT_EQ(head.u16HttpPort, 0);
    EXPECT_EQ(head.strSerial, "");
    // A body shorter than the 136-byte head is refused and leaves the record as it was.
    DeviceSearchInfo none;
    EXPECT_FALSE(parse(none, answer.left(12 + 135)));
    EXPECT_EQ(none.totalUser, -1);
    EXPECT_EQ(none.strDeviceName, "");
}
