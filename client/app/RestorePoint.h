#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The restore point ("snapshot") of "gui.json", "debug.ini" and "config": copies in the folder
// "restore" of the application folder, made and requested from the title bar's "Client
// Config" menu and applied by main after the exit saves. Every copy replaces its target
// atomically, so a failed copy never costs the file that was there.
class RestorePoint
{
public:
    // Yes/No question, No the default; true for Yes.
    using Asker = std::function<bool(const QString &question)>;
    // Starts the program again: (program, arguments) -> started.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

    static QString folder();
    static const QStringList &fileNames(); // "gui.json", "debug.ini", "config"

    // The restore action shows exactly when all three copies exist.
    static bool available();

    // Asks "Load snapshot configuration ?"; on Yes sets the request flag and returns true:
    // the caller then closes the main window (signalExeExit).
    static bool request(const Asker &ask = Asker());

    // Asks "Save as snapshot configuration ?"; on Yes has "config" written (saveConfigFile),
    // saves the four settings files, makes the folder and copies the three files into it,
    // then tips "Saved successfully" or "Save failed" ("mkpath restore Error" when the folder
    // cannot be made). True when all three copies succeeded.
    static bool create(const std::function<void()> &saveConfigFile, const Asker &ask = Asker());

    // The restore request flag, read at the end of main.
    static bool requested();
    static void setRequested(bool requested);

    // Exit step: replaces each live file by its copy (logging the result), then starts the
    // program again with its own path as the only argument.
    static void applyAtExit(const QString &programPath, const Launcher &launch = Launcher());

    // Replaces `target` by the bytes of `source` in one step; false (target untouched) when
    // the source is missing or unreadable or the write fails.
    static bool replaceFile(const QString &source, const QString &target);
};
