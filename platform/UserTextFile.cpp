#include "UserTextFile.h"

#include "CodePageConverter.h"

namespace {
constexpr char Bom[] = "\xEF\xBB\xBF";
constexpr int Gb18030 = 54936;

bool startsWithBom(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray::fromRawData(Bom, 3));
}

// GB18030 by its code page number, whatever code page 0 stands for. Invalid bytes, and a
// character cut off at the end, become replacement characters.
QString fromGb18030(const QByteArray &bytes)
{
    return CodePageConverter::toUtf16(Gb18030, bytes);
}
}

QByteArray UserTextFile::encode(const QString &text)
{
    return text.toUtf8();
}

QString UserTextFile::decode(const QByteArray &bytes)
{
    if (!isValidUtf8(bytes))
        return fromGb18030(bytes);
    const int skip = startsWithBom(bytes) ? 3 : 0;
    return QString::fromUtf8(bytes.constData() + skip, bytes.size() - skip);
}

QByteArray UserTextFile::toUtf8(const QByteArray &bytes)
{
    if (!isValidUtf8(bytes))
        return encode(fromGb18030(bytes));
    return startsWithBom(bytes) ? bytes.mid(3) : bytes;
}

bool UserTextFile::isValidUtf8(const char *bytes, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range of the first continuation byte, which
        // rules out overlong forms, surrogates and values above U+10FFFF (RFC 3629, section 4).
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}
