#pragma once

#include <QString>

#include <functional>

// How the temperature log opens an alarm picture: in the image analysis editor, run from the
// event loop (never inside the slot of the label or table that asked). The page's controller
// holds one; the client hands it the editor, tests put a recorder in its place.
class ImageFileOpener
{
public:
    using Opener = std::function<void(const QString &path)>;
    // The editor the client opens pictures in (unset: the picture is only logged).
    void setEditor(Opener editor) { m_editor = std::move(editor); }
    void set(Opener opener) { m_opener = std::move(opener); } // an empty opener restores the editor
    void open(const QString &path) const;

private:
    Opener m_opener;
    Opener m_editor;
};
