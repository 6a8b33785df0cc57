// The XML document class and files: byte-order marks, declared and detected encodings,
// the result-log report, and saving in the declared code page. Fixtures are made with the
// iconv program at test time, so the bytes come from an independent converter.
#include "CodePageConverter.h"
#include "XmlDocument.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Pipes the input through the external iconv program and returns what it prints. The checks are
// EXPECT ones because ASSERT cannot be used in a function that returns a value; after a failure
// the test goes on with whatever output there was, so read the first message first.
QByteArray iconv(const QByteArray &input, const char *from, const char *to)
{
    QProcess p;
    // The arguments go as a list and not through a shell, so the encoding names arrive exactly as
    // written.
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QLatin1String(from), QStringLiteral("-t"), QLatin1String(to)});
    p.write(input);
    // iconv reads its input to the end, so the channel has to be closed here; left open, the
    // program would wait for more and the wait below would run out.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(p.exitCode(), 0) << from << " -> " << to << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Each test gets a new fixture object and with it a temporary directory of its own, deleted with
// its contents when the test ends. Tests can reuse file names without seeing each other's files.
class XmlFiles : public ::testing::Test
{
protected:
    // Paths are kept as UTF-8 bytes because LoadFile, SaveFile and ReadTextFile are given byte
    // arrays; write and read turn them back into a QString for QFile.
    QByteArray path(const char *name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8(); }
    // A failed ASSERT leaves this helper but not the test that called it. The file is closed when
    // f goes out of scope, so the bytes are written before the caller loads them.
    void write(const QByteArray &p, const QByteArray &bytes)
    {
        QFile f(QString::fromUtf8(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QByteArray &p)
    {
        QFile f(QString::fromUtf8(p));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
};

// One file to build and what loading it must give. iconv turns the UTF-8 text into the file's
// encoding, and the prefix goes in front untouched by that conversion.
struct Fixture
{
    const char *name;
    QByteArray utf8;          // the document as UTF-8
    const char *iconvName;    // what iconv encodes it to
    QByteArray prefix;        // bytes put in front (a byte-order mark)
    // File units are 16-bit units for the two UTF-16 files and bytes for the others; the mark is
    // not counted in either.
    const char *report;       // ErrorText after loading; %1 = file units, %2 = text units
    const char *text;         // GetElemText of the root
};

// The ansi.xml row depends on the system code page being the GB18030 one, which the CodePageNames
// test checks. If that default changes, this row has to change with it.
TEST_F(XmlFiles, FixturesLoadToTheExpectedTextWithTheirReport)
{
    const Fixture fixtures[] = {
        {"le.xml", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<r a=\"\xC3\xA9\">\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9D\x84\x9E</r>",
         "UTF-16LE", QByteArray("\xFF\xFE", 2), "BOM + UTF-16LE length %1", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9D\x84\x9E"},
        {"be.xml", "<r>\xD0\x96\xE4\xB8\xAD</r>", "UTF-16BE", QByteArray("\xFE\xFF", 2),
         "BOM + UTF-16BE length %1 endian swap", "\xD0\x96\xE4\xB8\xAD"},
        {"bom8.xml", "<r>\xC3\xA9</r>", "UTF-8", QByteArray("\xEF\xBB\xBF"), "BOM + UTF-8 length %1 to UTF-16 length %2",
         "\xC3\xA9"},
        {"cp1251.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</r>",
         "CP1251", QByteArray(), "windows-1251 length %1 to UTF-16 length %2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"gbk.xml", "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<r>\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95</r>",
         "GBK", QByteArray(), "GBK length %1 to UTF-16 length %2", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95"},
        {"sjis.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\xE6\x97\xA5\xE6\x9C\xAC</r>", "SHIFT_JIS", QByteArray(),
         "Shift_JIS length %1 to UTF-16 length %2", "\xE6\x97\xA5\xE6\x9C\xAC"},
        // No mark, no declaration, not starting with "<", bytes that fail the UTF-8 test
        // (GB18030 "\x81\x40"): read in the system code page.
        {"ansi.xml", "\n<r>\xE4\xB8\x82\xE4\xB8\xAD</r>", "GB18030", QByteArray(),
         "length %1 (used UTF-8 detection) to UTF-16 length %2", "\xE4\xB8\x82\xE4\xB8\xAD"},
        {"detect.xml", "\n<r>\xC3\xA9</r>", "UTF-8", QByteArray(),
         "UTF-8 length %1 (used UTF-8 detection) to UTF-16 length %2", "\xC3\xA9"},
        {"plain.xml", "<r>x</r>", "UTF-8", QByteArray(), "UTF-8 length %1 to UTF-16 length %2", "x"},
        {"html.xml", "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\"/></head>"
                     "<body>\xD0\x96</body></html>", "CP1251", QByteArray(), "windows-1251 length %1 to UTF-16 length %2", ""},
    };
    for (const Fixture &f : fixtures) {
        SCOPED_TRACE(f.name);
        // iconv writes no mark for UTF-16LE or UTF-16BE, so the mark has to come from the prefix.
        const QByteArray bytes = f.prefix + iconv(f.utf8, "UTF-8", f.iconvName);
        const QByteArray p = path(f.name);
        write(p, bytes);
        // A new document per row keeps the mark and encoding of one file from reaching the next.
        XmlDocument doc;
        EXPECT_TRUE(doc.LoadFile(p));
        const QString expectedText = QString::fromUtf8(f.utf8);
        EXPECT_EQ(doc.DocText(), expectedText);
        // For be.xml the text has 9 units, so the file has 2 + 18 = 20 bytes and (20 - 2) / 2 = 9.
        // For bom8.xml the file has 3 + 9 = 12 bytes, giving 9, while its text has 8 units because
        // the accented letter takes two bytes.
        const int fileUnits = f.prefix.size() == 2 ? (bytes.size() - 2) / 2 : bytes.size() - f.prefix.size();
        // The two UTF-16 reports have no %2. The second arg call then finds no place marker,
        // prints a Qt warning and leaves the string as it is.
        EXPECT_EQ(doc.ErrorText(), QString::fromLatin1(f.report).arg(fileUnits).arg(expectedText.size()));
        // Without a path this goes to the root. html.xml expects no text there, although its body
        // holds a letter, because GetElemText gives nothing for an element with child elements.
        doc.FindElem();
        EXPECT_EQ(doc.GetElemText(), QString::fromUtf8(f.text));
        // Saving writes the same kind of file back: same mark, same encoding.
        if (QByteArray(f.name) != "ansi.xml" && QByteArray(f.name) != "detect.xml") {
            // The two rows left out carry neither a mark nor a declaration that would name their
            // encoding. The others all save to this one name, so a save must also replace a longer
            // file from the row before.
            const QByteArray out = path("out.xml");
            EXPECT_TRUE(doc.SaveFile(out));
            EXPECT_EQ(read(out), bytes);
        }
    }
}

TEST_F(XmlFiles, ZeroBytesAreRemoved)
{
    const QByteArray p = path("nulls.xml");
    // The length has to be given: without it the array would end at the first zero byte. The count
    // is 3 for the start tag, 4 for the content and 4 for the end tag.
    write(p, QByteArray("<r>a\0b\0</r>", 11));
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(p));
    EXPECT_EQ(doc.ErrorText(), QStringLiteral("UTF-8 length 11 removed 2 nulls to UTF-16 length 9"));
    doc.FindElem();
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("ab"));
}

TEST_F(XmlFiles, MissingAndEmptyFiles)
{
    XmlDocument doc;
    // An old document is put in first so that the failed load can be seen to clear it, and not
    // just to leave an empty object empty.
    doc.SetDocText(QStringLiteral("<old/>"));
    EXPECT_FALSE(doc.LoadFile(path("missing.xml")));
    EXPECT_EQ(doc.ErrorText(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    // The result log carries the system error number in its n attribute, beside the readable text
    // that ErrorText gives.
    EXPECT_TRUE(doc.ResultText().contains(QStringLiteral("n=\"%1\"").arg(ENOENT)));
    EXPECT_TRUE(doc.DocText().isEmpty());
    EXPECT_FALSE(doc.FindElem());
    const QByteArray empty = path("empty.xml");
    write(empty, QByteArray());
    // An empty file opens without an error, yet the load still counts as failed; the report then
    // gives the length in place of a system error text.
    EXPECT_FALSE(doc.LoadFile(empty));
    EXPECT_EQ(doc.ErrorText(), QStringLiteral("length 0"));
    // The missing folders are not created. The save reports through the same ErrorText, so its
    // error has to replace the "length 0" left by the load above.
    EXPECT_FALSE(doc.SaveFile(path("no/such/folder/x.xml")));
    EXPECT_EQ(doc.ErrorText(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST_F(XmlFiles, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const QByteArray folder = path("folder.xml");
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray fifo = path("pipe.xml");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0); // no writer: reading it would wait forever
    // A folder has an error number of its own, while the pipe and the device share EINVAL. The
    // device shows that the check is about the kind of file and not about its size or its name.
    const struct
    {
        QByteArray path;
        int err;
    } cases[] = {{folder, EISDIR}, {fifo, EINVAL}, {QByteArray("/dev/null"), EINVAL}};
    for (const auto &c : cases) {
        XmlDocument doc;
        doc.SetDocText(QStringLiteral("<old/>"));
        EXPECT_FALSE(doc.LoadFile(c.path)) << c.path.constData();
        EXPECT_EQ(doc.ErrorText(), QString::fromLocal8Bit(std::strerror(c.err))) << c.path.constData();
        EXPECT_TRUE(doc.ResultText().contains(QStringLiteral("n=\"%1\"").arg(c.err))) << c.path.constData();
        EXPECT_TRUE(doc.DocText().isEmpty());
    }
}

TEST_F(XmlFiles, SavingANewDocument)
{
    XmlDocument doc;
    // This text was set and not loaded, so there is no earlier file whose encoding could be kept:
    // the save goes by the declaration.
    doc.SetDocText(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\xC3\xA9</r>\r\n"));
    const QByteArray p = path("new.xml");
    EXPECT_TRUE(doc.SaveFile(p));
    // The accented letter is one UTF-16 unit but two UTF-8 bytes, and everything else is ASCII,
    // hence exactly one more byte than units.
    EXPECT_EQ(doc.ErrorText(), QStringLiteral("UTF-16 length %1 to UTF-8 length %2").arg(doc.DocText().size()).arg(doc.DocText().size() + 1));
    EXPECT_EQ(read(p), doc.DocText().toUtf8());

    // A declared code page: iconv turns the written bytes back into the text.
    const QString cyr = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<r>\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C</r>\r\n");
    // The same object gets new text, and the save must follow the new declaration, not the UTF-8
    // of the save before.
    doc.SetDocText(cyr);
    EXPECT_TRUE(doc.SaveFile(p));
    EXPECT_EQ(QString::fromUtf8(iconv(read(p), "CP1251", "UTF-8")), cyr);

    // A character the code page cannot hold is replaced and reported.
    doc.SetDocText(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xD0\x96\xE4\xB8\xAD</r>"));
    EXPECT_TRUE(doc.SaveFile(p));
    EXPECT_TRUE(doc.ErrorText().contains(QStringLiteral("(chars lost in conversion!)"))) << doc.ErrorText().toStdString();
    // The Cyrillic letter is in the code page and survives; just the Chinese one becomes a
    // question mark. The save still returns true, so a caller learns of the loss from the report
    // alone.
    EXPECT_EQ(QString::fromUtf8(iconv(read(p), "CP1251", "UTF-8")),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xD0\x96?</r>"));

    // GB18030 holds every character; its conversion is never asked about losses.
    doc.SetDocText(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"GB18030\"?><r>\xF0\x9D\x84\x9E\xE4\xB8\xAD</r>"));
    EXPECT_TRUE(doc.SaveFile(p));
    EXPECT_FALSE(doc.ErrorText().contains(QStringLiteral("lost")));
    EXPECT_EQ(QString::fromUtf8(iconv(read(p), "GB18030", "UTF-8")), doc.DocText());
}

TEST_F(XmlFiles, ByteOrderMarkIsWrittenAgain)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r/>"));
    // The text declares no encoding, so this flag alone decides both the mark and the two-byte
    // units.
    doc.SetDocFlags(XmlDocument::BomUtf16LE);
    const QByteArray p = path("w16.xml");
    EXPECT_TRUE(doc.SaveFile(p));
    // Two bytes of mark and four characters of two bytes make 10. The length is given because the
    // expected bytes contain zeros.
    EXPECT_EQ(read(p), QByteArray("\xFF\xFE<\0r\0/\0>\0", 10));
    EXPECT_EQ(doc.ErrorText(), QStringLiteral("BOM + UTF-16LE length 4"));
    // A second object is used so that the flag can come from nowhere but the file.
    XmlDocument back;
    EXPECT_TRUE(back.LoadFile(p));
    EXPECT_EQ(back.DocFlags(), int(XmlDocument::BomUtf16LE));
}

TEST_F(XmlFiles, PassedEncodingOverridesOneByteFiles)
{
    const QByteArray p = path("koi.xml");
    write(p, iconv("<r>\xD0\x96</r>", "UTF-8", "KOI8-R"));
    QString text, result, enc = QStringLiteral("koi8-r");
    // The last argument works both ways: a name passed in decides how the bytes are read, and an
    // empty string gets the name that was used.
    EXPECT_TRUE(XmlDocument::ReadTextFile(p, &text, &result, nullptr, &enc));
    EXPECT_EQ(text, QString::fromUtf8("<r>\xD0\x96</r>"));
    QString detected;
    // The same file without a name. It starts with "<" and declares nothing, so UTF-8 is reported
    // even though its one non-ASCII byte is not valid UTF-8.
    EXPECT_TRUE(XmlDocument::ReadTextFile(p, &text, nullptr, nullptr, &detected));
    EXPECT_EQ(detected, QStringLiteral("UTF-8"));
}

// An empty name gives 0 and an unknown one -1, so callers can tell them apart. Letter case matters
// in one place: "UTF-32" in capitals gives 65005, while "utf-32" and "Utf-32" give 12000.
TEST(XmlEncodings, CodePageNames)
{
    const std::pair<const char *, int> cases[] = {
        {"", 0},           {"UTF-32", 65005},       {"UTF-32LE", 65005},  {"utf-32", 12000},
        {"Utf-32", 12000}, {"cp500", 500},          {"EBCDIC-CP-BE", 500}, {"ebcdic-cp-ch", 500},
        {"IBM775", 775},   {"cp1256 ", 1256},       {"cp1256", 1256},     {"shifft_jis", 932},
        {"GBK", 936},      {"gb18030", 54936},      {"UTF-8", 65001},     {"nonsense", -1},
        {"windows-1251", 1251}, {"x-mac-ce", 10029}, {"iso-8859-15", 28605},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlDocument::CodePageOf(QString::fromLatin1(c.first)), c.second) << c.first;
    // A very long name is simply unknown. The next check shows that capital "UTF-32" is matched as
    // a beginning: whatever follows it, the answer stays 65005.
    EXPECT_EQ(XmlDocument::CodePageOf(QString(100, QLatin1Char('a'))), -1);
    EXPECT_EQ(XmlDocument::CodePageOf(QStringLiteral("UTF-32") + QString(100, QLatin1Char('a'))), 65005);
    EXPECT_EQ(CodePageConverter::systemCodePage(), 54936);
}

TEST(XmlEncodings, OwnUtf8Rules)
{
    // Utf8ToUtf16 is not told how big this buffer is, so it must have room for the longest result;
    // no case below has more than five input bytes.
    char16_t buf[16];
    // The lead bytes 0x80-0xBF count as leads, and a sequence broken by an ASCII byte is "?".
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("a\xC3\xA9"), QString::fromUtf8("a\xC3\xA9")},
        {QByteArray("\xF0\x9D\x84\x9E"), QString::fromUtf8("\xF0\x9D\x84\x9E")},
        {QByteArray("\xC3" "a"), QStringLiteral("?a")},
        {QByteArray("\xB8z"), QStringLiteral("?z")},
        {QByteArray("\x81\x80"), QString(QChar(0x40))},
        {QByteArray("ab\0cd", 5), QStringLiteral("ab")},
        {QByteArray("\xF7\xBF\xBF\xBF"), QStringLiteral("?")},
    };
    // With 0x81 taken as a two-byte lead, 0x81 0x80 gives (1 << 6) + 0 = 0x40. A zero byte ends
    // the text, so "ab" is all that is left of five bytes. The sequence F7 BF BF BF would be
    // 0x1FFFFF, above the last Unicode character, and becomes one question mark.
    for (const auto &c : cases) {
        const int n = XmlDocument::Utf8ToUtf16(c.first.constData(), c.first.size(), buf);
        EXPECT_EQ(QString::fromUtf16(buf, n), c.second) << c.first.toHex().toStdString();
        // A null buffer makes the call count without writing, and the count has to match the real
        // run, so it can be used to size a buffer.
        EXPECT_EQ(XmlDocument::Utf8ToUtf16(c.first.constData(), c.first.size(), nullptr), n);
    }
    // This test is looser than the standard: 0xD0 is no continuation byte, yet it passes as a
    // second byte, while the ASCII byte 0x40 does not. That is why ansi.xml contains the character
    // with 0x40 in it; with \xD6\xD0 alone it would pass as UTF-8.
    EXPECT_TRUE(XmlDocument::Utf8Valid("\xD6\xD0", 2));
    EXPECT_FALSE(XmlDocument::Utf8Valid("\x81\x40", 2));
    // One, two and four bytes for the letter, the accented letter and the surrogate pair, then a
    // low surrogate with no partner, which becomes a one-byte question mark.
    const char16_t text[] = {u'a', 0xE9, 0xD834, 0xDD1E, 0xDC00};
    EXPECT_EQ(XmlDocument::Utf16ToUtf8(text, 5, nullptr, 0), 1 + 2 + 4 + 1);
    // Exactly as long as the result. All 8 bytes are used, so a full buffer gets no closing zero.
    char out[8];
    EXPECT_EQ(XmlDocument::Utf16ToUtf8(text, 5, out, 8), 8);
    EXPECT_EQ(QByteArray(out, 8), QByteArray("a\xC3\xA9\xF0\x9D\x84\x9E?"));
    char small[4];
    // After 1 + 2 bytes the four-byte character does not fit, so it is left out whole instead of
    // being cut. The array was not initialised, so the zero at index 3 comes from the call.
    EXPECT_EQ(XmlDocument::Utf16ToUtf8(text, 5, small, 4), 3);
    EXPECT_EQ(small[3], 0);
}

TEST(XmlEncodings, DeclaredEncoding)
{
    // The XML declaration counts at offset 0 alone, so one leading space hides it; its value comes
    // back undecoded. In HTML the charset must be in the content of the same meta element that has
    // the content-type http-equiv, and a meta after the closed head is ignored.
    const std::pair<const char *, const char *> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GBK\"?><r/>", "GBK"},
        {"<?XML encoding='x&amp;y'?><r/>", "x&amp;y"},
        {" <?xml encoding=\"GBK\"?><r/>", ""},
        {"<r/>", ""},
        {"<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=big5\"></HEAD></HTML>", "big5"},
        {"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=x\"></html>", ""},
        {"<html><meta name=\"a\" content=\"charset=x\"><meta http-equiv=\"content-type\"></html>", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlDocument::DeclaredEncoding(QString::fromLatin1(c.first)), QString::fromLatin1(c.second)) << c.first;
}

// In UTF-32 each ASCII character has three zero bytes. The zero removal that ZeroBytesAreRemoved
// checks would ruin such a file, so the named encoding has to switch it off.
TEST(XmlEncodings, Utf32RoundTripKeepsZeroBytes)
{
    QTemporaryDir dir;
    const QByteArray p = (dir.path() + QStringLiteral("/u32.xml")).toUtf8();
    XmlDocument doc;
    const QString text = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-32\"?><r>\xF0\x9D\x84\x9E</r>");
    doc.SetDocText(text);
    EXPECT_TRUE(doc.SaveFile(p));
    QFile f(QString::fromUtf8(p));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(iconv(f.readAll(), "UTF-32LE", "UTF-8")), text);
    // No byte-order mark: read through the declared name, with the zero bytes kept.
    QString back, enc = QStringLiteral("UTF-32");
    EXPECT_TRUE(XmlDocument::ReadTextFile(p, &back, nullptr, nullptr, &enc));
    EXPECT_EQ(back, text);
}

} // namespace
