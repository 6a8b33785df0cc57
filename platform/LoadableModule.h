// A module of this program's own, opened when first needed instead of at every start: for
// parts whose libraries cost the start more than they are used (OpenCV's codecs, the web
// browser engine).
#pragma once

#include <QByteArray>

class LoadableModule
{
public:
    // Opens the module (the path in the environment variable envName when set, else
    // defaultPath), its libraries resolved at once and kept to itself, and returns the
    // address of its entry symbol. Null, with one log line naming what goes without, when it
    // cannot be opened or has no such symbol. An opened module stays for the whole run.
    static void *open(const char *envName, const QByteArray &defaultPath, const char *entry, const char *what);
    // The object the module's entry function (`T *entry()`) hands out; null as above.
    template <typename T>
    static T *object(const char *envName, const QByteArray &defaultPath, const char *entry, const char *what)
    {
        using Entry = T *(*)();
        const auto function = reinterpret_cast<Entry>(open(envName, defaultPath, entry, what));
        return function ? function() : nullptr;
    }
};
