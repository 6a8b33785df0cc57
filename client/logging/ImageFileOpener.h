#pragma once

#include <QString>

#include <functional>

// How the temperature log opens an alarm picture: in the image analysis editor, run from the
// event loop (never inside the slot of the label or table that asked). The client installs
// the editor; tests put a recorder in its place.
class ImageFileOpener
{
public:
    using Opener = std::function<void(const QString &path)>;
    // The editor the client opens pictures in (unset: the picture is only logged).
    static void setEditor(Opener editor);
    static void set(Opener opener); // an empty opener restores the editor
    static void open(const QString &path);
};
