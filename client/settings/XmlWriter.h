#pragma once

#include <QByteArray>
#include <QString>

// The writing side of the XML class: escaping and the markup of new nodes, and the encoding
// of the document text into a file.
class XmlWriter
{
public:
    static QString EscapeChars(const QString &text, int flags);
    static QString WrapCdata(const QString &text);
    static bool NodeMarkup(int kind, const QString &text, QString *markup);
    static QString IntText(int value);
    static int Utf16ToUtf8(const char16_t *text, int length, char *buffer, int size);
    static QByteArray TextToBytes(const QString &encoding, const QString &text, bool *lost = nullptr);
    static bool WriteTextFile(const QByteArray &path, const QString &text, QString *result = nullptr,
                              int *flags = nullptr, QString *encoding = nullptr);
};
