#pragma once

#include <QByteArray>
#include <QString>

// The encoding of the text files the program keeps for its user on this machine ("gui.json",
// the log files, "debug.ini"): UTF-8, the locale's encoding here, so jq, editors and grep read
// them. Files copied from a Windows installation are in its local code page (GB18030); a file
// that is not valid UTF-8 is read that way so it still loads.
class UserTextFile
{
public:
    // The file's bytes for a text: UTF-8, no byte order mark.
    static QByteArray encode(const QString &text);

    // The text of a file's bytes: UTF-8 (a leading UTF-8 byte order mark is dropped) when the
    // bytes are valid UTF-8, otherwise GB18030.
    static QString decode(const QByteArray &bytes);

    // The same bytes as UTF-8 without a byte order mark: `encode(decode(bytes))`, except that
    // valid UTF-8 is passed through untouched.
    static QByteArray toUtf8(const QByteArray &bytes);

    // Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF, no sequence
    // cut off at the end.
    static bool isValidUtf8(const char *bytes, qsizetype size);
    static bool isValidUtf8(const QByteArray &bytes) { return isValidUtf8(bytes.constData(), bytes.size()); }
};
