// The UsernameToken password digest against an independent computation with the openssl tool.
#include "OnvifSim.h"
#include "UsernameToken.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string opensslDigest(const std::string &bytes)
{
    char tmpl[] = "/tmp/onvif_digest_XXXXXX";
    const int fd = mkstemp(tmpl);
    ssize_t w = write(fd, bytes.data(), bytes.size());
    (void)w;
    close(fd);
    std::string out;
    runCommand({"sh", "-c", std::string("openssl dgst -sha1 -binary < ") + tmpl + " | base64"}, &out);
    unlink(tmpl);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

TEST(OnvifDigest, MatchesOpensslForFixedInputs)
{
    struct Case {
        std::string created;
        std::string password;
    } cases[] = {
        {"2024-03-01T12:34:56Z", "admin123"},
        {"2024-03-01T12:34:56Z", ""}, // empty password: nonce and created only
        {"1969-12-31T23:59:59Z", "p\xC3\xA4ss w:rd"},
    };
    unsigned char nonce[onvif::kNonceSize];
    for (size_t i = 0; i < sizeof nonce; ++i)
        nonce[i] = static_cast<unsigned char>(i * 37 + 1);
    for (const Case &c : cases) {
        const std::string input = std::string(reinterpret_cast<char *>(nonce), sizeof nonce) + c.created + c.password;
        EXPECT_EQ(onvif::passwordDigest(nonce, sizeof nonce, c.created, c.password), opensslDigest(input))
            << c.password;
    }
}

TEST(OnvifDigest, NonceStartsWithTimeLittleEndianAndCreatedIsUtc)
{
    unsigned char a[onvif::kNonceSize], b[onvif::kNonceSize];
    const time_t now = 0x12345678;
    ASSERT_TRUE(onvif::makeNonce(a, now));
    ASSERT_TRUE(onvif::makeNonce(b, now));
    EXPECT_EQ(a[0], 0x78);
    EXPECT_EQ(a[1], 0x56);
    EXPECT_EQ(a[2], 0x34);
    EXPECT_EQ(a[3], 0x12);
    EXPECT_NE(std::string(reinterpret_cast<char *>(a + 4), 16), std::string(reinterpret_cast<char *>(b + 4), 16));
    EXPECT_EQ(onvif::createdText(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(onvif::createdText(1709296496), "2024-03-01T12:34:56Z");
    EXPECT_EQ(onvif::base64Encode(reinterpret_cast<const unsigned char *>("ab"), 2), "YWI=");
}
