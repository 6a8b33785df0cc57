/*
 * Converts text between numbered code pages and UTF-16 through iconv. Each conversion turns page 0
 * into the configured one, gets an iconv name from a table through a locked cache, and opens a
 * converter of its own, so concurrent calls share just the cache and the atomic page number. Both
 * directions loop over a fixed buffer, put a replacement where iconv stops, and end with a call
 * that drains what the converter still holds. The UTF-16 side is fixed as UTF-16LE and its bytes
 * are split and joined by hand, so the host's byte order plays no part.
 */
#include "CodePageConverter.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// Atomic, so it may change while other threads convert; a conversion reads it once, in resolve(),
// and keeps that page to its end.
std::atomic<int> g_systemCodePage{54936};

struct Candidates
{
    int codePage;
    // Filled from the left: a null ends the list early, and a row may use all three places, as 874
    // does.
    const char *names[3];
};

// iconv names tried in order for each code page; the first one the C library knows wins.
const Candidates kCandidates[] = {
    {154, {"PT154", "CP154", nullptr}},
    {437, {"CP437", "IBM437", nullptr}},
    {500, {"IBM500", "CP500", nullptr}},
    {708, {"ASMO-708", "ISO-8859-6", nullptr}},
    {720, {"CP720", nullptr, nullptr}},
    {737, {"CP737", nullptr, nullptr}},
    {775, {"CP775", "IBM775", nullptr}},
    {850, {"CP850", "IBM850", nullptr}},
    {852, {"CP852", "IBM852", nullptr}},
    {853, {"CP853", nullptr, nullptr}},
    {855, {"CP855", "IBM855", nullptr}},
    {857, {"CP857", "IBM857", nullptr}},
    {858, {"CP858", "IBM858", nullptr}},
    {860, {"CP860", "IBM860", nullptr}},
    {861, {"CP861", "IBM861", nullptr}},
    {862, {"CP862", "IBM862", nullptr}},
    {863, {"CP863", "IBM863", nullptr}},
    {864, {"CP864", "IBM864", nullptr}},
    {865, {"CP865", "IBM865", nullptr}},
    {866, {"CP866", "IBM866", nullptr}},
    {869, {"CP869", "IBM869", nullptr}},
    {874, {"CP874", "WINDOWS-874", "TIS-620"}},
    {932, {"CP932", "SHIFT_JIS", nullptr}},
    {936, {"CP936", "GBK", nullptr}},
    {949, {"CP949", "UHC", nullptr}},
    {950, {"CP950", "BIG5", nullptr}},
    {1125, {"CP1125", nullptr, nullptr}},
    {1133, {"CP1133", nullptr, nullptr}},
    {1200, {"UTF-16LE", nullptr, nullptr}},
    {1201, {"UTF-16BE", nullptr, nullptr}},
    {1250, {"CP1250", nullptr, nullptr}},
    {1251, {"CP1251", nullptr, nullptr}},
    {1252, {"CP1252", nullptr, nullptr}},
    {1253, {"CP1253", nullptr, nullptr}},
    {1254, {"CP1254", nullptr, nullptr}},
    {1255, {"CP1255", nullptr, nullptr}},
    {1256, {"CP1256", nullptr, nullptr}},
    {1257, {"CP1257", nullptr, nullptr}},
    {1258, {"CP1258", nullptr, nullptr}},
    {1361, {"JOHAB", "CP1361", nullptr}},
    {10000, {"MACINTOSH", nullptr, nullptr}},
    {10004, {"MAC-ARABIC", nullptr, nullptr}},
    {10006, {"MAC-GREEK", nullptr, nullptr}},
    {10007, {"MAC-CYRILLIC", "MACCYRILLIC", nullptr}},
    {10017, {"MAC-UK", "MACUKRAINIAN", nullptr}},
    {10029, {"MAC-CENTRALEUROPE", "MACCENTRALEUROPE", nullptr}},
    {10079, {"MAC-IS", "MACICELAND", nullptr}},
    {10081, {"MAC-TURKISH", "MACTURKISH", nullptr}},
    {12000, {"UTF-32LE", nullptr, nullptr}},
    {12001, {"UTF-32BE", nullptr, nullptr}},
    {20127, {"ASCII", nullptr, nullptr}},
    {20866, {"KOI8-R", nullptr, nullptr}},
    {20932, {"EUC-JP", nullptr, nullptr}},
    {20936, {"GB2312", nullptr, nullptr}},
    {21866, {"KOI8-U", "KOI8-RU", nullptr}},
    {28591, {"ISO-8859-1", nullptr, nullptr}},
    {28592, {"ISO-8859-2", nullptr, nullptr}},
    {28593, {"ISO-8859-3", nullptr, nullptr}},
    {28594, {"ISO-8859-4", nullptr, nullptr}},
    {28595, {"ISO-8859-5", nullptr, nullptr}},
    {28596, {"ISO-8859-6", nullptr, nullptr}},
    {28597, {"ISO-8859-7", nullptr, nullptr}},
    {28598, {"ISO-8859-8", nullptr, nullptr}},
    {28599, {"ISO-8859-9", nullptr, nullptr}},
    {28603, {"ISO-8859-13", nullptr, nullptr}},
    {28605, {"ISO-8859-15", nullptr, nullptr}},
    {38598, {"ISO-8859-8", nullptr, nullptr}},
    {50220, {"ISO-2022-JP", nullptr, nullptr}},
    {50221, {"ISO-2022-JP", nullptr, nullptr}},
    {50222, {"ISO-2022-JP", nullptr, nullptr}},
    {50225, {"ISO-2022-KR", nullptr, nullptr}},
    {51932, {"EUC-JP-MS", "EUC-JP", nullptr}},
    {51936, {"EUC-CN", nullptr, nullptr}},
    {51949, {"EUC-KR", nullptr, nullptr}},
    {52936, {"HZ-GB-2312", "HZ", nullptr}},
    {54936, {"GB18030", nullptr, nullptr}},
    {65000, {"UTF-7", nullptr, nullptr}},
    {65001, {"UTF-8", nullptr, nullptr}},
};

// The iconv name of a code page ("" when none is available), looked up once per code page.
QByteArray iconvName(int codePage)
{
    static QMutex mutex;
    static QHash<int, QByteArray> cache;
    // Held during the probing too, so two threads asking for the same new page do not both try its
    // names.
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(codePage);
    if (it != cache.constEnd())
        return *it;
    QByteArray found;
    for (const Candidates &c : kCandidates) {
        if (c.codePage != codePage)
            continue;
        for (const char *name : c.names) {
            if (!name)
                break;
            // Opening a converter is the test for a name, since the set of known names depends on
            // the installed iconv.
            iconv_t cd = iconv_open("UTF-16LE", name);
            if (cd == iconv_t(-1))
                continue;
            iconv_close(cd);
            found = name;
            break;
        }
        break;
    }
    // An empty name is cached as well, so an unsupported page is not probed again on each call.
    cache.insert(codePage, found);
    return found;
}

// A system page that was itself set to 0 stays 0, which has no table row and therefore counts as
// unsupported.
int resolve(int codePage)
{
    return codePage == 0 ? g_systemCodePage.load() : codePage;
}

} // namespace

int CodePageConverter::systemCodePage()
{
    return g_systemCodePage.load();
}

void CodePageConverter::setSystemCodePage(int codePage)
{
    g_systemCodePage.store(codePage);
}

// Uses the same lookup as the conversions: the first question about a page does the probing, later
// ones read the cache.
bool CodePageConverter::isSupported(int codePage)
{
    return !iconvName(resolve(codePage)).isEmpty();
}

QString CodePageConverter::toUtf16(int codePage, const QByteArray &bytes)
{
    const QByteArray name = iconvName(resolve(codePage));
    if (name.isEmpty() || bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == iconv_t(-1))
        return QString();
    QString out;
    out.reserve(bytes.size() + 8);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char buffer[4096];
    // Joins the bytes up to `end` into UTF-16 units, low byte first: 2D 4E becomes U+4E2D. A
    // surrogate pair simply goes in as two units.
    auto flush = [&](char *end) {
        const int units = int((end - buffer) / 2);
        for (int i = 0; i < units; ++i)
            out.append(QChar(ushort(uchar(buffer[2 * i]) | (uchar(buffer[2 * i + 1]) << 8))));
    };
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Taken before the result is examined, because iconv also leaves good output when it stops
        // early; a U+FFFD added below must come after that text.
        flush(outPtr);
        if (r != size_t(-1))
            continue;
        // The buffer is full, not the input bad: iconv has moved `in` and `inLeft` past what it
        // converted, so the next round carries on from there.
        if (errno == E2BIG)
            continue;
        // An invalid byte is replaced and skipped; an incomplete sequence at the end too.
        out.append(QChar(0xFFFD));
        // EINVAL means the input ends in the middle of a character; the one U+FFFD stands for all
        // the bytes left.
        if (errno == EINVAL) {
            inLeft = 0;
            break;
        }
        // Only one byte is skipped, so the next one is tried as the start of a character. In
        // UTF-8, 41 FF 42 gives "A", U+FFFD, "B".
        ++in;
        --inLeft;
    }
    // Some converters, such as those for 1255 and 1258, hold back a letter in case a combining
    // mark follows. This call without input writes it out; otherwise the last letter could be
    // missing.
    char *outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    flush(outPtr);
    iconv_close(cd);
    return out;
}

QByteArray CodePageConverter::fromUtf16(int codePage, const QString &text, bool *lost)
{
    // Cleared before the early returns, so an unsupported page also gives no bytes with *lost
    // false; isSupported() tells that case from an empty text.
    if (lost)
        *lost = false;
    const QByteArray name = iconvName(resolve(codePage));
    if (name.isEmpty() || text.isEmpty())
        return QByteArray();
    iconv_t cd = iconv_open(name.constData(), "UTF-16LE");
    if (cd == iconv_t(-1))
        return QByteArray();
    QByteArray src;
    src.resize(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        src[2 * i] = char(u & 0xFF);
        src[2 * i + 1] = char(u >> 8);
    }
    QByteArray out;
    out.reserve(text.size() + 16);
    char *in = src.data();
    size_t inLeft = size_t(src.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, int(outPtr - buffer));
        // Everything converted or just a full buffer: the loop condition decides whether another
        // round is needed. Other errors fall through to the replacement.
        if (r != size_t(-1) || errno == E2BIG)
            continue;
        // A character the code page cannot hold (or a lone surrogate): "?" in its place.
        if (lost)
            *lost = true;
        char *q = const_cast<char *>("?");
        size_t qLeft = 1;
        char *qOut = buffer;
        size_t qOutLeft = sizeof buffer;
        // The "?" goes through a converter too, because its bytes depend on the page: in 1200 it
        // is 3F 00, not a single 3F.
        iconv_t cq = iconv_open(name.constData(), "ASCII");
        if (cq != iconv_t(-1)) {
            iconv(cq, &q, &qLeft, &qOut, &qOutLeft);
            iconv_close(cq);
            out.append(buffer, int(qOut - buffer));
        } else {
            out.append('?');
        }
        // A character outside the basic plane takes two units, and both must go for a single "?".
        // U+1F600 is D83D DE00, so four bytes are skipped; a high surrogate without its low half
        // skips two, and the unit after it is still converted.
        size_t skip = 2;
        const ushort u = ushort(uchar(in[0]) | (uchar(in[1 < inLeft ? 1 : 0]) << 8));
        if (u >= 0xD800 && u < 0xDC00 && inLeft >= 4) {
            const ushort low = ushort(uchar(in[2]) | (uchar(in[3]) << 8));
            if (low >= 0xDC00 && low < 0xE000)
                skip = 4;
        }
        if (skip > inLeft)
            skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    // Pages with shift states, such as 50220 (ISO-2022-JP), may end in a non-ASCII state. This
    // call writes the escape back to ASCII, so bytes appended after the result are not read in the
    // wrong character set.
    char *outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, int(outPtr - buffer));
    iconv_close(cd);
    return out;
}
