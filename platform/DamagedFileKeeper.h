#pragma once
// A settings file that did not read whole is moved aside as "<name>.bad" before the next
// save writes over it, so what it still holds can be recovered by hand. The file itself
// is left alone until then: a client that ends without saving changes nothing.
#include <QString>

class DamagedFileKeeper
{
public:
    // What the last read of `path` found; `why` goes into the log line.
    static void MarkDamaged(const QString &path, const QString &why);
    static void MarkWhole(const QString &path);
    static bool IsMarked(const QString &path);

    // Before a save of `path`: a file marked damaged is renamed to "<path>.bad" (an older
    // copy of that name goes) and the mark is cleared. False when it is marked and could
    // not be moved; the caller then leaves the file as it is.
    static bool KeepAsideBeforeSave(const QString &path);

    static QString BadCopyPath(const QString &path) { return path + QStringLiteral(".bad"); }
};
