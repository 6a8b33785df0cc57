#pragma once

#include <QStringList>

#include <functional>

class QObject;

// What the shell asks of the file library's controller (do-nothing defaults).
class LibraryFilesControl
{
public:
    virtual ~LibraryFilesControl() = default;

    // Run `handler` in `context`'s thread while `context` lives: a report file is to be
    // opened, or a report made of the selected files.
    virtual void onOpenReport(QObject *context, std::function<void(const QString &)> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual void onCreateReport(QObject *context, std::function<void()> handler)
    {
        (void)context;
        (void)handler;
    }
    virtual QStringList GetSelectedFiles() const { return {}; }
    virtual void UpdateLibraryDirs() {}
    // The library page became current: rescan its folders.
    virtual void rescanFolders() {}
};
