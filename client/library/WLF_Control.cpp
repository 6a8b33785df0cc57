/*
 * Keeps the picture library's folders in memory and feeds them to the page. Loading scans each
 * root into the folder tree and into m_dirFiles, which maps a folder's path to its files; the
 * view, the lookups and OpenFile all work from that map. Choosing a folder starts a worker thread
 * that makes thumbnails and posts them to the GUI thread one at a time. m_fill names the running
 * fill, and results of any other are dropped. SetWidget has to come before loading or filling,
 * which do nothing without a page.
 */
#include "WLF_Control.h"

#include "AbandonedWorkers.h"
#include "CommonResources.h"
#include "DesktopShell.h"
#include "FileHelpers.h"
#include "ImageEditor.h"
#include "ProgramSettings.h"
#include "WidgetLibraryFiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Tree items carry their folder under the tool-tip role, so hovering shows it.
constexpr int FolderRole = Qt::ToolTipRole;

// A drive or file system root already ends in a slash; a second one would give a path that differs
// from its LibraryPath form.
QString joinPath(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

} // namespace

WLF_Control::WLF_Control(QObject *parent) : QObject(parent) {}

void WLF_Control::SetWidget(WidgetLibraryFiles *page)
{
    m_page = page;
}

// Expects the dot and lower case: ".jpg" matches, "jpg" and ".JPG" do not.
bool WLF_Control::IsLibraryFile(const QString &extension)
{
    static const QStringList kinds{QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".avi"),
                                   QStringLiteral(".pdf"), QStringLiteral(".rep"), QStringLiteral(".seq"),
                                   QStringLiteral(".ir3"), QStringLiteral(".mp4")};
    return kinds.contains(extension, Qt::CaseSensitive);
}

// Gives the one spelling used for the keys of m_dirFiles: absolute, forward slashes, no ".." and
// no trailing slash. "D:\lib\" and "D:/lib" thus reach the same entry; a path that skips this step
// may miss it.
QString WLF_Control::LibraryPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString slashes = path;
    slashes.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QFileInfo(slashes).absoluteFilePath());
}

// Returns a reference, so assigning to it replaces how OpenFile runs every later editor.
std::function<int(ImageEditor &)> &WLF_Control::editorRunner()
{
    static std::function<int(ImageEditor &)> runner = [](ImageEditor &editor) { return editor.exec(); };
    return runner;
}

void WLF_Control::LoadLibraryDirs(const QStringList &dirs)
{
    if (!m_page)
        return;
    QTreeWidget *tree = m_page->GetFolderTree();
    // Comes before clear(), which deletes all items of the tree.
    m_page->ForgetFolderItem();
    tree->clear();
    tree->setColumnCount(1);
    m_dirFiles.clear();
    for (const QString &root : dirs) {
        const QString dir = LibraryPath(root);
        if (dir.isEmpty() || !QDir(dir).exists())
            continue;
        auto *item = new QTreeWidgetItem(QStringList{QDir(dir).dirName()});
        item->setData(0, FolderRole, dir);
        tree->addTopLevelItem(item);
        ScanDir(dir, item);
        item->setExpanded(true);
    }
    // Kept as given, missing folders included, because UpdateLibraryDirs compares it with the
    // setting's raw list.
    m_loadedDirs = dirs;
}

void WLF_Control::LoadLibraryDir(const QString &root)
{
    if (!m_page)
        return;
    QTreeWidget *tree = m_page->GetFolderTree();
    m_page->ForgetFolderItem();
    tree->clear();
    tree->setColumnCount(1);
    const QString dir = LibraryPath(root);
    // A missing folder leaves the tree empty; the file lists are dropped only once the folder is
    // known to exist.
    if (dir.isEmpty() || !QDir(dir).exists())
        return;
    m_dirFiles.clear();
    auto *item = new QTreeWidgetItem(QStringList{QDir(dir).dirName()});
    item->setData(0, FolderRole, dir);
    tree->addTopLevelItem(item);
    ScanDir(dir, item);
    item->setExpanded(true);
}

// Walks depth first: each subfolder gets a tree item under its parent and is scanned before the
// next entry is looked at.
void WLF_Control::ScanDir(const QString &path, QTreeWidgetItem *parent)
{
    const QString dir = LibraryPath(path);
    QDir folder(dir);
    if (dir.isEmpty() || !folder.exists())
        return;
    // The recursion below adds keys to the same map while this reference is held, so the container
    // must keep references valid on insertion, as std::map does.
    std::vector<QString> &files = m_dirFiles[dir];
    // Links are left out: a link to a folder above would make the scan endless.
    const QFileInfoList entries = folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString full = joinPath(dir, entry.fileName());
        if (entry.isDir()) {
            auto *child = new QTreeWidgetItem(parent, QStringList{entry.fileName()});
            child->setData(0, FolderRole, full);
            m_dirFiles[full];
            ScanDir(full, child);
        } else if (IsLibraryFile(QLatin1Char('.') + entry.suffix())) {
            files.push_back(full);
        }
    }
}

std::vector<QString> WLF_Control::ListLibraryFiles(const QString &dir) const
{
    std::vector<QString> found;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // All library endings are a dot and three letters, so four characters are enough: "a.jpeg"
    // yields "jpeg" and is left out.
    for (const QString &name : names)
        if (IsLibraryFile(name.right(4).toLower()))
            found.push_back(joinPath(dir, name));
    return found;
}

// Compares both lists sorted, so a mere difference in order changes nothing and the known order
// stays. Folders that were never scanned are ignored.
void WLF_Control::UpdateDirFiles(const QString &path)
{
    const QString dir = LibraryPath(path);
    auto it = m_dirFiles.find(dir);
    if (it == m_dirFiles.end())
        return;
    std::vector<QString> found = ListLibraryFiles(dir);
    std::vector<QString> known = it->second;
    std::sort(found.begin(), found.end());
    std::sort(known.begin(), known.end());
    if (found != known)
        it->second = std::move(found); // the code-unit order: "B.jpg" before "a.jpg"
}

// Unlike UpdateDirFiles, replaces the list in any case and keeps the order by name ignoring case:
// "a.jpg" before "B.jpg".
void WLF_Control::ReloadDirFiles(const QString &path)
{
    const QString dir = LibraryPath(path);
    auto it = m_dirFiles.find(dir);
    if (it == m_dirFiles.end())
        return;
    it->second = ListLibraryFiles(dir);
}

void WLF_Control::ShowDirFiles(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    const QString dir = item->data(0, FolderRole).toString();
    if (dir.isEmpty())
        return;
    FillView(LibraryPath(dir));
}

// One fill of the view: the worker makes the thumbnails in the list's order and hands each to
// the GUI thread, which adds the item; a fill stopped (another folder shown, the page gone)
// ends after its current thumbnail.
struct WLF_Control::Fill
{
    // Set on the GUI thread and read by the worker between files, hence atomic.
    std::atomic<bool> stop{false};
    std::thread thread;
    ~Fill()
    {
        // Destroying a std::thread that is still joinable would terminate the program.
        if (thread.joinable())
            thread.detach(); // only when the application went before the fill's end came in
    }
};

WLF_Control::~WLF_Control()
{
    stopFill();
}

// Raises the flag, hands the thread over and drops m_fill. Calls the old fill has already queued
// then fail their comparison with m_fill, so no thumbnail of the former folder reaches the new
// view, and the stopped fill emits no viewFilled.
void WLF_Control::stopFill()
{
    if (!m_fill)
        return;
    m_fill->stop = true;
    if (m_fill->thread.joinable())
        AbandonedWorkers::add(m_fill->thread);
    m_fill.reset();
}

// Looks the folder up as given, so the caller must pass a LibraryPath. An unknown or empty folder
// still emits viewFilled, at once.
void WLF_Control::FillView(const QString &dir)
{
    if (!m_page)
        return;
    // Asked again while thumbnails are being made: the running fill stops and this one starts.
    stopFill();
    const auto it = m_dirFiles.find(dir);
    if (it == m_dirFiles.end()) {
        m_page->UpdateCountText(0, 0);
        m_page->ClearResourceView();
        emit viewFilled();
        return;
    }
    // A copy: a rescan meanwhile may replace or drop the list.
    const std::vector<QString> files = it->second;
    m_page->UpdateCountText(int(files.size()), 0);
    m_page->ClearResourceView();
    if (files.empty()) {
        emit viewFilled();
        return;
    }
    initCommonResources(); // the thumbnails' marks and logos are read from it on the worker
    // Read here because the worker must not touch widgets.
    const QSize size = m_page->ThumbSize();
    auto fill = std::make_shared<Fill>();
    m_fill = fill;
    // Copied into the worker but tested only inside the posted calls, which run on the
    // application's thread; it turns null when the controller is deleted.
    const QPointer<WLF_Control> self(this);
    // Queued calls run in the order posted, so items appear in list order and the closing call
    // comes last. Without an application object the call is dropped.
    auto post = [](auto call) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    };
    // Each result goes to this controller only while the fill is still its running one.
    fill->thread = std::thread([fill, files, size, self, post] {
        for (const QString &file : files) {
            if (fill->stop)
                return;
            const bool exists = QFileInfo::exists(file);
            // A QImage and not a QPixmap, as it is made outside the GUI thread.
            const QImage thumbnail = exists ? fileThumbnailImage(file, size.width(), size.height()) : QImage();
            post([fill, self, file, exists, thumbnail] {
                if (!self || self->m_fill != fill || !self->m_page)
                    return;
                if (!exists)
                    qDebug().noquote() << QStringLiteral("Error File does not exist!!!!!!!!!");
                else
                    self->m_page->AddFileItem(file, nullptr, thumbnail);
            });
        }
        post([fill, self] {
            if (fill->thread.joinable())
                fill->thread.join(); // the walk is over: the thread has only its return left
            if (!self || self->m_fill != fill)
                return;
            self->m_fill.reset();
            emit self->viewFilled();
        });
    });
}

// True only when the image editor was accepted. Files handed to the desktop or to the report
// signal give false, as does a file whose folder was not scanned.
bool WLF_Control::OpenFile(const QString &given)
{
    const QString path = LibraryPath(given);
    const QString dir = LibraryPath(QFileInfo(path).absolutePath());
    const auto it = m_dirFiles.find(dir);
    if (it == m_dirFiles.end())
        return false;
    const QString ending = path.right(4).toLower();
    if (ending == QLatin1String(".jpg") || ending == QLatin1String(".bmp") || ending == QLatin1String(".seq")
        || ending == QLatin1String(".ir3")) {
        // This copy outlives the editor, so a rescan during its run cannot pull the list away.
        const std::vector<QString> files = it->second;
        const auto found = std::find(files.begin(), files.end(), path);
        if (found == files.end())
            return false;
        const std::unique_ptr<ImageEditor> editor = ImageEditor::make(m_makeEditor);
        if (!editor)
            return false;
        editor->SetFileModeBySuffix(path);
        // The index counts in the whole list, other file kinds included: in a.jpg, b.pdf, c.bmp,
        // opening c.bmp passes 2.
        editor->SetFileList(files, unsigned(found - files.begin()));
        return editorRunner()(*editor) == QDialog::Accepted;
    }
    if (ending == QLatin1String(".avi") || ending == QLatin1String(".pdf")) {
        DesktopShell::instance().openFile(path);
        return false;
    }
    if (ending == QLatin1String(".rep"))
        emit signalOpenReport(path);
    return false;
}

void WLF_Control::GetSelectedFiles(std::vector<QString> &out) const
{
    // Emptied first, so without a page the caller gets no stale names.
    out.clear();
    if (m_page)
        m_page->GetSelectedFiles(out);
}

QStringList WLF_Control::GetSelectedFiles() const
{
    std::vector<QString> files;
    GetSelectedFiles(files);
    return QStringList(files.begin(), files.end());
}

void WLF_Control::RequestCreateReport()
{
    emit signalCreateReport();
}

void WLF_Control::UpdateLibraryDirs()
{
    if (!m_page)
        return;
    const QStringList dirs = readTextListSetting(LibraryDirs);
    // An unchanged list keeps the tree and the view as they are, without a new scan.
    if (dirs == m_loadedDirs) {
        m_page->RefreshImageProperties();
        return;
    }
    m_page->GetResourceScene(); // the page keeps no thumbnail scene, so there is none to clear
    m_page->ClearResourceView();
    LoadLibraryDirs(dirs);
    m_page->RefreshImageProperties();
}

// Gives a copy, empty both for an unknown folder and for one without library files; HasDirEntry
// tells the two apart.
std::vector<QString> WLF_Control::DirFiles(const QString &dir) const
{
    const auto it = m_dirFiles.find(LibraryPath(dir));
    return it == m_dirFiles.end() ? std::vector<QString>() : it->second;
}

bool WLF_Control::HasDirEntry(const QString &dir) const
{
    // Uses count() because operator[] would add an entry for the folder asked about.
    return m_dirFiles.count(LibraryPath(dir)) != 0;
}
