#pragma once

#include <QString>

// The desktop's file services: open a file with its default application, show a file in the
// file manager. The program uses the registered instance; tests register a recording double.
class DesktopShell
{
public:
    virtual ~DesktopShell() = default;

    // Opens the file with the desktop's default application (its local-file URL).
    virtual bool openFile(const QString &path);
    // Shows the file selected in the file manager: the freedesktop FileManager1 D-Bus call,
    // else xdg-open on its folder (an argument list, never one command string).
    virtual bool showInFolder(const QString &path);

    static DesktopShell &instance();
    // Replaces the instance (null: back to the desktop's own); the caller keeps ownership.
    static void setInstance(DesktopShell *shell);
};
