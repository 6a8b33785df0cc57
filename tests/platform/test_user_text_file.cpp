/*
 * Checks how bytes of a text file become text: strictly valid UTF-8 is read as such, and other
 * input is read whole as GB18030. A table drives validation, decoding and re-encoding over the
 * same bytes, so the three must agree on which encoding was chosen. Two further tests cover valid
 * bytes passing through unchanged and encoding without a BOM.
 */
#include "UserTextFile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    bool utf8;     // strictly valid UTF-8 (a BOM included)
    QString text;  // what decode gives
};

// The explicit size keeps a zero byte inside the data; built from the bare pointer, the array
// would end before it.
QByteArray raw(const char *bytes, int size)
{
    return QByteArray(bytes, size);
}

} // namespace

// Readable case names and texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

TEST(UserTextFile, DecodesUtf8AndFallsBackToGb18030)
{
    // A BOM is dropped only at the start of valid UTF-8; later it stays as U+FEFF. In the last
    // case EF BB BF A1 E6 is not valid as a whole, so its BOM is read as text too: the pairs EF BB
    // and BF A1 give a character each, and the lone E6 gives U+FFFD.
    const DecodeCase cases[] = {
        {"empty", QByteArray(), true, QString()},
        {"ascii", "Library,LibDir=1\r\n", true, QStringLiteral("Library,LibDir=1\r\n")},
        {"utf8 path", "/tmp/\xE7\x83\xAD\xE5\x83\x8F/\xE5\x9B\xBE\xE7\x89\x87", true, QStringLiteral("/tmp/热像/图片")},
        {"utf8 four bytes", "\xF0\xA0\x80\x80 \xE2\x84\x83", true, QStringLiteral("𠀀 ℃")},
        {"utf8 highest", "\xF4\x8F\xBF\xBF", true, QString::fromUcs4(U"\U0010FFFF")},
        {"utf8 replacement char", "\xEF\xBF\xBD", true, QString(QChar(0xFFFD))},
        {"utf8 with bom", "\xEF\xBB\xBF\xE6\x93\x8D\xE4\xBD\x9C\xE5\x91\x98", true, QStringLiteral("操作员")},
        {"bom only", "\xEF\xBB\xBF", true, QString()},
        {"bom later is text", "a\xEF\xBB\xBF", true, QStringLiteral("a") + QChar(0xFEFF)},
        {"zero byte", raw("a\0b", 3), true, QString::fromUtf16(u"a\u0000b", 3)},
        {"gb18030 path", "/tmp/\xC8\xC8\xCF\xF1/\xCD\xBC\xC6\xAC", false, QStringLiteral("/tmp/热像/图片")},
        {"gb18030 four bytes", "\x95\x32\x82\x36 \xA1\xE6", false, QStringLiteral("𠀀 ℃")},
        {"gb18030 with ascii", "{\"Username\":\"\xB2\xD9\xD7\xF7\xD4\xB1\"}", false,
         QStringLiteral("{\"Username\":\"操作员\"}")},
        // Byte runs a lax UTF-8 reader would take; each is read as GB18030.
        {"overlong slash", "\xC0\xAF", false, QStringLiteral("蜡")},
        {"cut off at the end", "\xE7\x83", false, QStringLiteral("鐑")},
        {"surrogate", "\xED\xA0\x80", false, QStringLiteral("頎") + QChar(0xFFFD)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, QStringLiteral("魫") + QChar(0xFFFD) + QChar(0xFFFD)},
        {"lead byte F5", "\xF5\x80\x80\x80", false, QStringLiteral("鮻") + QChar(0xFFFD) + QChar(0xFFFD)},
        {"lone continuation", "\x80", false, QString(QChar(0xFFFD))},
        {"byte FF", "\xFF", false, QString(QChar(0xFFFD))},
        {"bom then gb18030", "\xEF\xBB\xBF\xA1\xE6", false, QStringLiteral("锘俊") + QChar(0xFFFD)},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserTextFile::isValidUtf8(c.bytes), c.utf8);
        EXPECT_EQ(UserTextFile::decode(c.bytes), c.text);
        // The same text, re-encoded as UTF-8 without a BOM.
        EXPECT_EQ(UserTextFile::toUtf8(c.bytes), c.text.toUtf8());
        // Holds for damaged input as well, since U+FFFD itself encodes as the valid bytes EF BF
        // BD.
        EXPECT_TRUE(UserTextFile::isValidUtf8(UserTextFile::toUtf8(c.bytes)));
    }
}

TEST(UserTextFile, ValidUtf8PassesThroughUntouched)
{
    // No round trip through UTF-16: a noncharacter keeps its bytes.
    const QByteArray bytes("\xEF\xBF\xBE \xE7\x83\xAD");
    EXPECT_EQ(UserTextFile::toUtf8(bytes), bytes);
}

TEST(UserTextFile, EncodesUtf8WithoutBom)
{
    // The last character lies outside the 16-bit range: two UTF-16 units must become one four-byte
    // sequence, not two of three bytes.
    EXPECT_EQ(UserTextFile::encode(QStringLiteral("热像 ℃ 𠀀")),
              QByteArray("\xE7\x83\xAD\xE5\x83\x8F \xE2\x84\x83 \xF0\xA0\x80\x80"));
    // Empty text gives no bytes at all, not a lone BOM.
    EXPECT_EQ(UserTextFile::encode(QString()), QByteArray());
}
