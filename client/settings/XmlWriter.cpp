/*
 * Turns text into XML markup and saves document text as an encoded file. NodeMarkup builds the
 * markup of one node and relies on EscapeChars for text nodes. WriteTextFile settles the encoding
 * from the BOM flags, the caller's name or the text's own declaration, gets the bytes from
 * TextToBytes unless a UTF-16 BOM was asked for, and renames a finished temporary file over the
 * target. TextToBytes in turn uses Utf16ToUtf8 for UTF-8 and CodePageConverter for most other code
 * pages. Nothing is kept between calls, and details go back through optional pointers.
 */
#include "XmlWriter.h"
#include "XmlDocument.h"
#include "XmlParser.h"

#include "CodePageConverter.h"
#include "XmlTables.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Angle brackets and ampersands are escaped whatever the flags; quotes only with EscapeQuotes.
// With KeepRefs, "a &lt; b & c" becomes "a &lt; b &amp; c"; without it the first ampersand is
// escaped too, giving "&amp;lt;".
QString XmlWriter::EscapeChars(const QString &text, int flags)
{
    QString out;
    const int n = text.size();
    out.reserve(n + n / 10 + 7);
    const QChar *s = text.constData();
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            if (flags & XmlDocument::EscapeQuotes)
                out += QLatin1String("&quot;");
            else
                out += QChar(c);
            break;
        case '\'':
            if (flags & XmlDocument::EscapeQuotes)
                out += QLatin1String("&apos;");
            else
                out += QChar(c);
            break;
        case '&': {
            if (flags & XmlDocument::KeepRefs) {
                int j = i + 1;
                bool complete = false;
                if (j < n) {
                    const char16_t f = s[j].unicode();
                    // A reference must start with one of these, so "&1;" and "&;" are not taken
                    // for references. Only the form is checked, not whether the entity is defined.
                    if (f == '#' || f == ':' || f == '_' || XmlParser::isAsciiLetter(f) || f > 127) {
                        ++j;
                        while (j < n) {
                            const char16_t g = s[j].unicode();
                            if (g == ';') {
                                complete = true;
                                break;
                            }
                            if (!(XmlParser::isAsciiLetter(g) || (g >= '0' && g <= '9') || g == '-' || g == '.' || g == ':'
                                  || g == '_' || g > 127))
                                break;
                            ++j;
                        }
                    }
                }
                if (complete) {
                    // Copies the reference from ampersand to semicolon and leaves i on the
                    // semicolon, which the loop then steps past. The break leaves the switch, so
                    // the escaping below is skipped.
                    out += QStringView(s + i, j + 1 - i);
                    i = j;
                    break;
                }
            }
            // Only the ampersand is replaced here; the characters scanned after it are read again
            // by the main loop and escaped on their own.
            out += QLatin1String("&amp;");
            break;
        }
        default:
            out += QChar(c);
        }
    }
    return out;
}

// A CDATA section ends at the first "]]>", so each one in the text is split over two sections:
// "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as the same text.
QString XmlWriter::WrapCdata(const QString &text)
{
    QString inner = text;
    inner.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + inner + QStringLiteral("]]>");
}

// Only text and whitespace nodes are escaped; the other kinds take the text as it is, so an
// element's text may carry its attributes. CDATA text holding "]]>" is refused rather than split
// as WrapCdata does, and *markup is then left alone. A kind not listed gives empty markup and
// true.
bool XmlWriter::NodeMarkup(int kind, const QString &text, QString *markup)
{
    QString m;
    switch (kind) {
    case XmlDocument::NodeElement:
        m = QLatin1Char('<') + text + QStringLiteral("/>");
        break;
    case XmlDocument::NodeText:
    case XmlDocument::NodeWhitespace:
        m = EscapeChars(text, 0);
        break;
    case XmlDocument::NodeCdata:
        if (text.contains(QStringLiteral("]]>")))
            return false;
        m = QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
        break;
    case XmlDocument::NodeProcessingInstruction:
        m = QStringLiteral("<?") + text + QStringLiteral("?>");
        break;
    case XmlDocument::NodeComment:
        m = QStringLiteral("<!--") + text + QStringLiteral("-->");
        break;
    case XmlDocument::NodeDocumentType:
        m = text;
        break;
    case XmlDocument::NodeLoneEndTag:
        m = QStringLiteral("</") + text + QLatin1Char('>');
        break;
    default:
        break;
    }
    if (markup)
        *markup = m;
    return true;
}

QString XmlWriter::IntText(int value)
{
    return QString::number(value);
}

// With a null buffer it only counts, so a caller can size the buffer with one call and fill it
// with a second, as TextToBytes does. The count leaves out the closing zero, which is written only
// if there is room left.
int XmlWriter::Utf16ToUtf8(const char16_t *text, int length, char *buffer, int size)
{
    int out = 0;
    for (int i = 0; i < length; ++i) {
        uint v = text[i];
        if (v >= 0xD800 && v < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, written below as F0 9F 98 80.
            v = 0x10000 + ((v - 0xD800) << 10) + (uint(text[i + 1]) - 0xDC00);
            ++i;
        } else if (v >= 0xD800 && v < 0xE000) {
            // A surrogate without its partner has no valid UTF-8 form, so it becomes a question
            // mark.
            v = '?';
        }
        char seq[4];
        int k;
        if (v < 0x80) {
            seq[0] = char(v);
            k = 1;
        } else if (v < 0x800) {
            seq[0] = char(0xC0 | (v >> 6));
            seq[1] = char(0x80 | (v & 0x3F));
            k = 2;
        } else if (v < 0x10000) {
            seq[0] = char(0xE0 | (v >> 12));
            seq[1] = char(0x80 | ((v >> 6) & 0x3F));
            seq[2] = char(0x80 | (v & 0x3F));
            k = 3;
        } else {
            seq[0] = char(0xF0 | (v >> 18));
            seq[1] = char(0x80 | ((v >> 12) & 0x3F));
            seq[2] = char(0x80 | ((v >> 6) & 0x3F));
            seq[3] = char(0x80 | (v & 0x3F));
            k = 4;
        }
        if (buffer) {
            // Stops before a sequence that does not fit whole, so the output never ends inside a
            // character. The result is then the number of bytes written, not the number needed.
            if (out + k > size)
                break;
            std::memcpy(buffer + out, seq, size_t(k));
        }
        out += k;
    }
    if (buffer && out < size)
        buffer[out] = 0;
    return out;
}

QByteArray XmlWriter::TextToBytes(const QString &encoding, const QString &text, bool *lost)
{
    if (lost)
        *lost = false;
    int cp = XmlParser::CodePageOf(encoding);
    // A negative code page is treated as 0, which further down stands for the system code page.
    if (cp < 0)
        cp = 0;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    // Writes four bytes per code point, lowest first: U+20AC becomes AC 20 00 00. Surrogates are
    // handled as in Utf16ToUtf8, and *lost stays false here and in the UTF-8 branch.
    if (cp == 65005) {
        QByteArray out;
        out.reserve(text.size() * 4);
        for (int i = 0; i < text.size(); ++i) {
            uint v = u[i];
            if (v >= 0xD800 && v < 0xDC00 && i + 1 < text.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                v = 0x10000 + ((v - 0xD800) << 10) + (uint(u[i + 1]) - 0xDC00);
                ++i;
            } else if (v >= 0xD800 && v < 0xE000) {
                v = '?';
            }
            out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF)).append(char(v >> 24));
        }
        return out;
    }
    if (cp == 0)
        cp = CodePageConverter::systemCodePage();
    if (cp == 65001) {
        QByteArray out;
        out.resize(Utf16ToUtf8(u, text.size(), nullptr, 0));
        Utf16ToUtf8(u, text.size(), out.data(), out.size());
        return out;
    }
    bool loss = false;
    const QByteArray out = CodePageConverter::fromUtf16(cp, text, &loss);
    // Code pages whose conversion is never asked about replaced characters.
    static const int kNoLossQuestion[] = {50220, 50221, 50222, 50225, 50227, 50229, 52936, 54936, 65000, 65001};
    // For this range and the listed code pages *lost is reported as false even if the converter
    // set loss.
    bool ask = !(cp >= 57002 && cp <= 57011);
    for (int c : kNoLossQuestion)
        ask = ask && c != cp;
    if (lost)
        *lost = ask && loss;
    return out;
}

// Returns true only once the rename has succeeded. *result receives the items logged so far on
// failure as well as on success.
bool XmlWriter::WriteTextFile(const QByteArray &path, const QString &text, QString *result, int *flags, QString *encoding)
{
    QString items;
    const int fileFlags = flags ? *flags : 0;
    QString enc;
    bool ok = false;
    bool passedUsed = false;
    // Captures by reference, so it reports ok, items and enc as they stand at the moment of
    // leaving. A caller's encoding name that was used is left untouched; otherwise the caller
    // receives the one chosen here.
    auto giveBack = [&]() {
        if (result)
            *result = items;
        if (flags)
            *flags = fileFlags;
        if (encoding && !passedUsed)
            *encoding = enc;
        return ok;
    };
    // The file is written beside the target and renamed over it, so a failed or
    // interrupted save never leaves a truncated file behind.
    QByteArray tmpl = path + ".XXXXXX";
    // mkstemp fills in the X characters in place, so tmpl holds the real name afterwards. Staying
    // in the target's directory keeps both names on one file system, which rename needs.
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        XmlParser::fileError(&items, errno);
        return giveBack();
    }
    FILE *f = fdopen(fd, "wb");
    if (!f) {
        // Saved first, because close and unlink may change errno.
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.constData());
        XmlParser::fileError(&items, err);
        return giveBack();
    }
    auto fail = [&](int err) {
        // A short write can leave errno at 0, so EIO stands in for it.
        XmlParser::fileError(&items, err ? err : EIO);
        std::fclose(f);
        ::unlink(tmpl.constData());
        ok = false;
        return giveBack();
    };
    int unit = 1;
    bool big = false;
    QByteArray bom;
    // If several BOM flags are set, the first one tested here wins.
    if (fileFlags & XmlDocument::BomUtf8) {
        bom = QByteArray("\xEF\xBB\xBF", 3);
        enc = QStringLiteral("UTF-8");
    } else if (fileFlags & XmlDocument::BomUtf16LE) {
        bom = QByteArray("\xFF\xFE", 2);
        enc = QStringLiteral("UTF-16LE");
        unit = 2;
    } else if (fileFlags & XmlDocument::BomUtf16BE) {
        bom = QByteArray("\xFE\xFF", 2);
        enc = QStringLiteral("UTF-16BE");
        unit = 2;
        big = true;
    }
    if (!bom.isEmpty()) {
        if (std::fwrite(bom.constData(), 1, size_t(bom.size()), f) != size_t(bom.size()))
            return fail(errno);
        XmlParser::addFileItem(&items, XmlParser::itemText("bom", {}));
    }
    if (enc.isEmpty() && !text.isEmpty()) {
        enc = XmlParser::DeclaredEncoding(text);
        if (enc.isEmpty())
            enc = QStringLiteral("UTF-8");
    }
    // A caller's name overrides the declaration, but not a UTF-16 BOM, whose two-byte layout is
    // already settled.
    if (encoding && unit == 1 && !encoding->isEmpty()) {
        enc = *encoding;
        passedUsed = true;
    }
    QByteArray bytes;
    // With no text the file holds just the BOM, if one was asked for, and the save still goes on
    // to replace the target.
    if (text.isEmpty()) {
        XmlParser::addFileItem(&items, XmlParser::itemText("write", {{"encoding", enc}, {"length", IntText(0)}}));
    } else if (unit == 2) {
        bytes.resize(text.size() * 2);
        for (int i = 0; i < text.size(); ++i) {
            const ushort u = text.at(i).unicode();
            // U+20AC is stored as 20 AC when big is set and as AC 20 otherwise.
            bytes[2 * i] = char(big ? u >> 8 : u & 0xFF);
            bytes[2 * i + 1] = char(big ? u & 0xFF : u >> 8);
        }
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()))
            return fail(errno);
        if (big)
            XmlParser::addFileItem(&items, XmlParser::itemText("endian_swap", {}));
        // This length counts UTF-16 units, while the single-byte-unit branch below logs the number
        // of bytes written.
        XmlParser::addFileItem(&items, XmlParser::itemText("write", {{"encoding", enc}, {"length", IntText(text.size())}}));
    } else {
        bool lost = false;
        bytes = TextToBytes(enc, text, &lost);
        XmlParser::addFileItem(&items, XmlParser::itemText("converted_from", {{"encoding", QStringLiteral("UTF-16")}, {"length", IntText(text.size())}}));
        if (lost)
            XmlParser::addFileItem(&items, XmlParser::itemText("conversion_loss", {}));
        if (!bytes.isEmpty() && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()))
            return fail(errno);
        XmlParser::addFileItem(&items, XmlParser::itemText("write", {{"encoding", enc}, {"length", IntText(bytes.size())}}));
    }
    // fflush must come first: fsync can only push out what has already left the stdio buffer. Both
    // come before the rename, so the new name is not given to data that failed to reach the disk.
    if (std::fflush(f) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    struct stat st;
    ::fchmod(fd, ::stat(path.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    // From here on fail() must not be used, since it would close f a second time; the temporary
    // file is removed directly instead.
    if (std::fclose(f) != 0) {
        XmlParser::fileError(&items, errno);
        ::unlink(tmpl.constData());
        return giveBack();
    }
    // rename replaces an existing target in one step, so a reader opening the path finds either
    // the old file or the complete new one.
    if (::rename(tmpl.constData(), path.constData()) != 0) {
        XmlParser::fileError(&items, errno);
        ::unlink(tmpl.constData());
        return giveBack();
    }
    ok = true;
    return giveBack();
}
