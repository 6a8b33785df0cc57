// Address, scope and number rules used by the search and the device operations.
#include "OnvifText.h"

#include <gtest/gtest.h>

TEST(OnvifText, HttpAddressForms)
{
    struct Case {
        const char *addr;
        bool ok;
        const char *ip;
        int port;
    } cases[] = {
        {"http://192.0.2.7:8080/onvif/device_service", true, "192.0.2.7", 8080},
        {"http://192.0.2.7/onvif/device_service", true, "192.0.2.7", 80},
        {"http://192.0.2.7", true, "192.0.2.7", 80},
        {"http://192.0.2.7:8080", true, "192.0.2.7", 8080},
        {"http://0.0.0.0:1/", true, "0.0.0.0", 1},
        {"http://255.255.255.255:65535/", true, "255.255.255.255", 65535},
        {"http://300.1.1.1/onvif", false, "", 0},      // not folded into 44.1.1.1
        {"http://1.2.3.4:65536/", false, "", 0},
        {"http://1.2.3.4:0/", false, "", 0},
        {"http://1.2.3/onvif", false, "", 0},
        {"http://cam.example/onvif", false, "", 0},
        {"http://[fe80::1]/onvif", false, "", 0},
        {"https://192.0.2.7/onvif", false, "", 0},
        {"http://99999999999999999999.1.1.1/", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case &c : cases) {
        std::string ip;
        uint8_t bytes[4] = {9, 9, 9, 9};
        int port = -1;
        EXPECT_EQ(onvif::parseHttpAddress(c.addr, &ip, bytes, &port), c.ok) << c.addr;
        if (!c.ok)
            continue;
        EXPECT_EQ(ip, c.ip) << c.addr;
        EXPECT_EQ(port, c.port) << c.addr;
        EXPECT_EQ(std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
                      std::to_string(bytes[3]),
                  c.ip);
    }
}

TEST(OnvifText, SplitDecodeAndNumbers)
{
    EXPECT_EQ(onvif::splitString("  a b  c ", " "), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(onvif::splitString("", " ").empty());
    std::string first = "A%20B%20C", all = "A%20B%20C%20";
    EXPECT_EQ(onvif::decodeBlanks(&first, false), 1);
    EXPECT_EQ(first, "A B%20C");
    EXPECT_EQ(onvif::decodeBlanks(&all, true), 3);
    EXPECT_EQ(all, "A B C ");
    int v = 7;
    EXPECT_TRUE(onvif::readDecimal("9000", &v));
    EXPECT_EQ(v, 9000);
    EXPECT_TRUE(onvif::readDecimal("12abc", &v));
    EXPECT_EQ(v, 12);
    v = 7;
    EXPECT_FALSE(onvif::readDecimal("abc", &v));
    EXPECT_FALSE(onvif::readDecimal("99999999999", &v));
    EXPECT_EQ(v, 7);
    char buffer[DUZ_ONVIF_TEXT_SIZE] = "old";
    EXPECT_FALSE(onvif::storeText(buffer, std::string(1024, 'x')));
    EXPECT_STREQ(buffer, "old");
    EXPECT_TRUE(onvif::storeText(buffer, std::string(1023, 'y')));
    EXPECT_EQ(std::string(buffer), std::string(1023, 'y'));
}

TEST(OnvifText, UsableServiceAddresses)
{
    struct Case {
        std::string addr;
        bool usable;
    } cases[] = {
        {"http://192.0.2.7:8080/onvif/device_service", true},
        {"http://192.0.2.7/onvif/ptz_service", true},
        {"HTTP://Cam-1.example_site.net:80/onvif/media?x=1&y=%20", true},
        {"http://cam.example", true},
        {"http://[fe80::1]:8080/onvif", true},
        {"http://192.0.2.7:65535/", true},
        {"", false},
        {"http://", false},
        {"http:///onvif", false},
        {"http://:8080/onvif", false},
        {"not a url", false},
        {"ftp://x", false},
        {"https://192.0.2.7/onvif", false},       // no TLS in this library
        {"192.0.2.7:80/onvif", false},
        {"http://192.0.2.7:0/onvif", false},
        {"http://192.0.2.7:65536/onvif", false},
        {"http://192.0.2.7:/onvif", false},
        {"http://192.0.2.7:80x/onvif", false},
        {"http://user:secret@192.0.2.7/onvif", false},
        {"http://192.0.2.7/onvif service", false},
        {"http://192.0.2.7/a http://192.0.2.8/b", false}, // the runtime would try both
        {"http://192.0.2.7/onvif\t", false},
        {"http://192.0.2.7/onvif\r\nHost: x", false},
        {"http://[fe80::1/onvif", false},
        {"http://[]/onvif", false},
        {"http://caf\xc3\xa9.example/", false},
        {"\x01\x7f\xfe garbage \xff", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(onvif::isUsableServiceAddress(c.addr), c.usable) << c.addr;
}
