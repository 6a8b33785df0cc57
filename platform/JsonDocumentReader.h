#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

// QJsonDocument::fromJson without the leak of Qt 5.15's parser: when an object repeats a key,
// the parser keeps one of the values and drops the others without freeing those that are
// objects or arrays (each such value is lost, on every parse, for the life of the program).
// A reply or file with such keys comes from outside, so it may come again and again.
//
// The text is first walked the way Qt's parser walks it; every value Qt would drop that is an
// object or array is then overwritten by a number of the same length ("0" and spaces), and
// Qt parses that. Qt keeps and drops the same members as before (the keys are untouched),
// fails at the same place with the same error and offset (the lengths are untouched, and only
// values it would have read whole are overwritten), and so gives the same document; text
// without such keys goes to Qt unchanged.
//
// A key holding a raw NUL byte is refused (IllegalUTF8String at the key): Qt compares such keys
// only up to the NUL, so the object it gives has its keys out of order, its lookups miss keys
// it holds and a repeated key stays twice. JSON has no unescaped control characters anyway; an
// escaped NUL ("\u0000") is read as usual.
class JsonDocumentReader
{
public:
    static QJsonDocument fromJson(const QByteArray &json, QJsonParseError *error = nullptr);
    // The text Qt is given for `json` (for tests).
    static QByteArray withoutDroppedContainers(const QByteArray &json);
};
