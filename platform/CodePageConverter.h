#pragma once

#include <QByteArray>
#include <QString>

// Conversions between Windows code pages (identified by their numbers, 932, 1251, 54936, ...)
// and UTF-16 text, done with the C library's iconv. Code page 0 stands for the system's
// ANSI code page, which is a setting (GB18030 by default, so files written by Chinese
// Windows installations read correctly). A code page iconv cannot handle converts to an
// empty result.
class CodePageConverter
{
public:
    // The code page that identifier 0 stands for.
    static int systemCodePage();
    static void setSystemCodePage(int codePage);

    // True when conversions from and to this code page are available.
    static bool isSupported(int codePage);

    // Bytes in the code page to UTF-16. Invalid or incomplete byte sequences become U+FFFD.
    // An unsupported code page gives an empty text.
    static QString toUtf16(int codePage, const QByteArray &bytes);

    // UTF-16 to bytes in the code page. A character the code page cannot hold becomes "?"
    // and sets *lost. An unsupported code page gives no bytes.
    static QByteArray fromUtf16(int codePage, const QString &text, bool *lost = nullptr);
};
