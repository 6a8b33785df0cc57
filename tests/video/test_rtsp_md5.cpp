// MD5 against the RFC 1321 test suite, and the Base64 used by the Basic line.
#include "Md5.h"
#include "RtspBase64.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstdio>

struct Md5Vector
{
    const char *input;
    const char *hex;
};

// RFC 1321, appendix A.5.
const Md5Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(RtspMd5, Rfc1321Vectors)
{
    for (const Md5Vector &v : kRfc1321) {
        Md5 md5(QByteArray(v.input));
        EXPECT_EQ(md5.HexDigest(), QLatin1String(v.hex)) << v.input;
    }
}

TEST(RtspMd5, SameDigestWhateverTheUpdateSizes)
{
    // Splits around the 56- and 64-byte padding boundaries must not change the result.
    for (const Md5Vector &v : kRfc1321) {
        const QByteArray in(v.input);
        for (int step = 1; step <= 65; step += 7) {
            Md5 md5;
            for (int i = 0; i < in.size(); i += step)
                md5.Update(in.constData() + i, size_t(qMin(step, in.size() - i)));
            EXPECT_EQ(md5.HexDigest(), QLatin1String(v.hex)) << v.input << " step " << step;
        }
    }
    // Lengths 55, 56, 63, 64, 65 of 'a' (checked against md5sum).
    const struct { int n; const char *hex; } lengths[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"}};
    for (const auto &l : lengths)
        EXPECT_EQ(Md5(QByteArray(l.n, 'a')).HexDigest(), QLatin1String(l.hex)) << l.n;
}

TEST(RtspMd5, ResetStartsAgainAndFinishIsIdempotent)
{
    Md5 md5(QByteArray("abc"));
    EXPECT_EQ(md5.HexDigest(), QLatin1String("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5.HexDigest(), QLatin1String("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5.Digest().size(), 16);
    md5.Reset();
    md5.Update(QByteArray("message digest"));
    EXPECT_EQ(md5.HexDigest(), QLatin1String("f96b697d7cb7938d525a2f31aaf161d0"));
}

TEST(RtspMd5, ReadsAFileToItsEnd)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const QByteArray big(5000, 'a'); // several 1024-byte blocks
    file.write(big);
    file.flush();
    FILE *f = std::fopen(file.fileName().toLocal8Bit().constData(), "rb");
    ASSERT_NE(f, nullptr);
    Md5 fromFile(f); // closes f
    EXPECT_EQ(fromFile.HexDigest(), Md5(big).HexDigest());
}

TEST(RtspBase64, EncodeAndDecode)
{
    const struct { const char *plain; const char *coded; } cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"},
        {"admin:12345", "YWRtaW46MTIzNDU="}, {"foobar", "Zm9vYmFy"}};
    for (const auto &c : cases) {
        const QByteArray plain(c.plain);
        EXPECT_EQ(RtspBase64::encode(plain.constData(), size_t(plain.size())), QByteArray(c.coded));
        EXPECT_EQ(RtspBase64::decode(QByteArray(c.coded), true), plain) << c.coded;
    }
    // Whole groups only; without trimming the padding yields zero bytes.
    EXPECT_EQ(RtspBase64::decode("YQ==", false), QByteArray("a\0\0", 3));
    EXPECT_EQ(RtspBase64::decode("YWJ", true), QByteArray());
    EXPECT_EQ(RtspBase64::decode("YWJjZA", true), QByteArray("abc"));
}
