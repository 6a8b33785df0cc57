#pragma once

#include "ImageEditor.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTreeWidgetItem;
class WidgetLibraryFiles;

// The file library page's logic: the folder tree from the library folders, the library
// files lying directly in each folder, a folder's list brought up to date when it is shown,
// the page's file view filled from it, and each file opened with its tool.
//
// Every folder and file path it keeps goes through LibraryPath first, so a root written
// with a trailing "/", with backslashes or relative to the working folder is found again by
// the scan, the rescan and OpenFile alike.
class WLF_Control : public QObject
{
    Q_OBJECT
public:
    explicit WLF_Control(QObject *parent = nullptr);
    ~WLF_Control() override;

    void SetWidget(WidgetLibraryFiles *page);

    // ".jpg", ".bmp", ".avi", ".pdf", ".rep", ".seq", ".ir3", ".mp4", compared with their case.
    static bool IsLibraryFile(const QString &extension);
    // The one spelling of a library folder or file: absolute, "/" separators, no "." or
    // ".." parts and no trailing "/" (except for the file-system root).
    static QString LibraryPath(const QString &path);

    void LoadLibraryDirs(const QStringList &dirs);
    void LoadLibraryDir(const QString &dir);
    void ScanDir(const QString &dir, QTreeWidgetItem *parent);
    void UpdateDirFiles(const QString &dir);
    void ReloadDirFiles(const QString &dir);
    void ShowDirFiles(QTreeWidgetItem *item, int column = 0);
    bool OpenFile(const QString &path);
    void GetSelectedFiles(std::vector<QString> &out) const;
    QStringList GetSelectedFiles() const;
    void RequestCreateReport();
    void UpdateLibraryDirs();

    // The list of library files recorded for a folder; empty when the folder has no entry.
    std::vector<QString> DirFiles(const QString &dir) const;
    bool HasDirEntry(const QString &dir) const;
    // The view is being filled: its thumbnails are made on a worker and added as they come.
    bool IsFilling() const { return m_fill != nullptr; }

    // How the image analysis editor is run; exec() unless a test puts its own runner here.
    static std::function<int(ImageEditor &)> &editorRunner();
    // The editor pictures open in (none without it).
    void setImageEditor(const ImageEditor::Maker &maker) { m_makeEditor = maker; }
    const ImageEditor::Maker &imageEditor() const { return m_makeEditor; }

signals:
    void signalOpenReport(const QString &path);
    void signalCreateReport();
    // A fill of the view has added its last file.
    void viewFilled();

private:
    ImageEditor::Maker m_makeEditor;
    std::vector<QString> ListLibraryFiles(const QString &dir) const;
    void FillView(const QString &dir);
    // Stops the running fill's worker (it ends after its current thumbnail).
    void stopFill();

    WidgetLibraryFiles *m_page = nullptr;
    std::map<QString, std::vector<QString>> m_dirFiles;
    QStringList m_loadedDirs;
    // The running fill; a second fill asked for meanwhile stops it and starts over.
    struct Fill;
    std::shared_ptr<Fill> m_fill;
};
