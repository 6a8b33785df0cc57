#pragma once

#include <QStringList>

class QObject;

// What the shell asks of the file library's controller (do-nothing defaults).
class LibraryFilesControl
{
public:
    virtual ~LibraryFilesControl() = default;

    // The object that emits signalOpenReport(QString) and signalCreateReport().
    virtual QObject *signalSource() { return nullptr; }
    virtual QStringList GetSelectedFiles() const { return {}; }
    virtual void UpdateLibraryDirs() {}
    // The library page became current: rescan its folders.
    virtual void rescanFolders() {}
};
