#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The program's "local 8-bit code page": GB18030, a superset of GBK and ASCII, so texts
// written by Windows installations and cameras with a Chinese code page read correctly.
// It is used explicitly for texts on the wire to and from cameras and inside the radiometric
// picture block; the program's own text files are UTF-8 (UserTextFile). The process-wide
// locale codec stays UTF-8 so file names on disk keep their own encoding.
class LocalCodePage
{
public:
    static QTextCodec *codec();
    static QByteArray fromUnicode(const QString &text);
    static QString toUnicode(const QByteArray &bytes);
};
