// The file library page on a fixture tree: the folder tree and the file lists, thumbnails
// and the count line, opening each kind of file, search and report requests, deleting and
// creating folders, and the picture properties panel.
#include "DesktopShell.h"
#include "LibraryTestFiles.h"
#include "DialogCreateChildDir.h"
#include "EventLoopHeartbeat.h"
#include "FileHelpers.h"
#include "ImageEditor.h"
#include "LogCapture.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "SeqFileIcon.h"
#include "SeqTestFiles.h"
#include "TempAppDir.h"
#include "TempUnits.h"
#include "WLF_Control.h"
#include "WidgetEditImage.h"
#include "WidgetLibraryFiles.h"
#include "ui_WidgetLibraryFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in QString's own
// namespace, the global one. Inside the unnamed namespace below it would not be found, and
// failures would not print the text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using namespace PictureFixture;
using namespace librarytest;

// A radiometric picture of width x height with 2 spots, 1 line and 1 box; `from`..`to` is
// its temperature ramp, so pictures made with other ranges give other thumbnails.
void makePicture(JpgPlusImg &picture, int width, int height, float from, float to)
{
    // The largest coordinates given to the items are 30 across and 20 down, so a picture smaller
    // than that would not hold them. The tests use 64 x 48.
    fill(picture, width, height, rampFrame(width, height, from, to), calibrationBlock());
    picture.SetMtObjects({spot(0, 5, 5), spot(1, 20, 10)}, {line(0, 2, 2, 30, 20)}, {box(0, 4, 4, 25, 20)});
}

// Writes a picture made by makePicture and returns when it is on disk. A file already at the path
// is replaced, which the thumbnail test relies on, and the ramp may fall as well as rise (60 to 10
// there).
bool savePicture(const QString &path, float from = 10.0f, float to = 40.0f, int width = 64, int height = 48)
{
    JpgPlusImg picture;
    makePicture(picture, width, height, from, to);
    std::shared_future<bool> written;
    // get() blocks until the write has ended. It is reached only when Save returned true, so a
    // refused save gives false without touching the future.
    return picture.Save(path, true, &written) && written.get();
}


// Draws the icon at 124 x 97, the size the tests pass to the thumbnail makers, and brings it to
// one pixel format so that two images can be compared with ==. A null icon gives a null image, and
// two null images are equal, so a caller has to rule that out itself.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(124, 97)).toImage().convertToFormat(QImage::Format_RGB32);
}

QStringList names(const std::vector<QString> &paths)
{
    // The order of the paths is kept, so the result can be used to check sorting.
    QStringList out;
    for (const QString &p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

// Runs `command` and says whether it ended with status 0.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished gives false when the program cannot start or runs past 30 seconds. The exit
    // status is tested before the code because a crashed process has no meaningful exit code.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The longest wait for a fill, in milliseconds. It is a limit for slow machines and not a delay:
// the wait ends as soon as the control stops filling.
constexpr int kFillBoundMs = 30000;

// The view's fill ended: the thumbnails are made on a worker and come in one by one.
bool filled(WidgetLibraryFiles &page)
{
    // qWaitFor runs the event loop between its checks, which the thumbnails need to reach the GUI
    // thread. A plain sleep here would hold up the fill it waits for.
    return QTest::qWaitFor([&page] { return !page.GetControl()->IsFilling(); }, kFillBoundMs);
}

// Builds a folder tree in a temporary directory for each test. The lib folder gets twelve files:
// notes.txt is never listed, plain.bmp is counted but not shown, and the other ten have items.
// Expected orders, the count of 11 and the search results all rest on this set, so a new file here
// changes several tests.
class LibraryPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset comes first and LibraryDirs is assigned last, so the reset cannot wipe the folders
        // the test needs.
        resetProgramSettings();
        InstallSeqFileIcons();
        lib = app.file(QStringLiteral("lib"));
        QDir(app.path()).mkpath(QStringLiteral("lib/sub/deeper"));
        // Stands beside lib, not under it, so the deletion test can link to files that must
        // survive.
        QDir(app.path()).mkpath(QStringLiteral("outside"));
        ASSERT_TRUE(savePicture(lib + QStringLiteral("/a.jpg")));
        // The upper-case name tells the two sort orders apart: it follows a.jpg when case is
        // ignored and precedes it by code unit. The other ramp gives it another thumbnail.
        ASSERT_TRUE(savePicture(lib + QStringLiteral("/B.jpg"), 0.0f, 20.0f));
        ASSERT_TRUE(savePicture(lib + QStringLiteral("/img_001.jpg")));
        // A byte copy of a.jpg, so nothing but the name and the case of its suffix can make the
        // page treat it differently.
        ASSERT_TRUE(QFile::copy(lib + QStringLiteral("/a.jpg"), lib + QStringLiteral("/photo.JPG")));
        ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(lib + QStringLiteral("/plain.bmp")));
        ASSERT_TRUE(SeqTestFiles::writeFile(lib + QStringLiteral("/run.seq"),
                                            SeqTestFiles::sequence(SeqTestFiles::header(2),
                                                                   {SeqTestFiles::block(64, 48, 2, QStringLiteral("f0")),
                                                                    SeqTestFiles::block(64, 48, 2, QStringLiteral("f1"))})));
        // Needs ffmpeg on the path. Without it this assertion ends SetUp and the test body does
        // not run.
        ASSERT_TRUE(makeVideo(lib + QStringLiteral("/clip.avi")));
        ASSERT_TRUE(makeVideo(lib + QStringLiteral("/clip.mp4")));
        ASSERT_TRUE(makePdf(lib + QStringLiteral("/doc.pdf")));
        // For this file and the next two the tests look only at how the suffix is handled, so the
        // bytes are mere filler.
        ASSERT_TRUE(writeBytes(lib + QStringLiteral("/empty.rep"), QByteArray(42, '\0')));
        ASSERT_TRUE(writeBytes(lib + QStringLiteral("/old.ir3"), QByteArray(600, '\1')));
        ASSERT_TRUE(writeBytes(lib + QStringLiteral("/notes.txt"), "x"));
        ASSERT_TRUE(savePicture(lib + QStringLiteral("/sub/s1.jpg")));
        // The missing folder comes first on purpose. The page has to pass over it, which makes lib
        // the item at index 0 that the tests ask for.
        LibraryDirs = QStringList{app.file(QStringLiteral("missing")), lib};
    }
    void TearDown() override
    {
        // The runners are shared by all tests and outlive each one, while the lambdas the tests
        // put there capture local variables by reference. Putting the real dialogs back keeps a
        // later test from calling into a finished one.
        WLF_Control::editorRunner() = [](ImageEditor &editor) { return editor.exec(); };
        WidgetLibraryFiles::childDirDialogRunner() = [](DialogCreateChildDir &dialog) { return dialog.exec(); };
        resetProgramSettings();
    }

    static QTreeWidgetItem *folderItem(WidgetLibraryFiles &page, const QString &path)
    {
        // Matches the full path in the tool tip, since folder names may repeat in a tree. With two
        // items for one path the first in tree order is returned, and null when there is none.
        for (QTreeWidgetItemIterator it(page.GetFolderTree()); *it; ++it)
            if ((*it)->data(0, Qt::ToolTipRole).toString() == path)
                return *it;
        return nullptr;
    }
    // The view once its fill ended.
    static QListWidget *view(WidgetLibraryFiles &page)
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // timeout the failure is recorded and the partly filled list is still returned.
        EXPECT_TRUE(filled(page)) << "the view was not filled within " << kFillBoundMs << " ms";
        return page.form()->_listWidgetResourceView;
    }
    static QListWidgetItem *fileItem(WidgetLibraryFiles &page, const QString &name)
    {
        // The name has to match exactly, case included, and a file without an item gives null.
        // Each call of view() waits for the fill, which costs little once it has ended.
        for (int i = 0; i < view(page)->count(); ++i)
            if (view(page)->item(i)->text() == name)
                return view(page)->item(i);
        return nullptr;
    }
    static QStringList shown(WidgetLibraryFiles &page)
    {
        QStringList out;
        for (int i = 0; i < view(page)->count(); ++i)
            out << view(page)->item(i)->text();
        return out;
    }
    // Finds a menu entry by its exact text and returns null when the menu has none, so callers
    // check the pointer before they trigger it.
    static QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    TempAppDir app;
    // Full path of the fixture's root folder, without a trailing slash. The tests append "/name"
    // to it and compare the result with the paths the page reports.
    QString lib;
};

TEST_F(LibraryPageTest, TreeSkipsMissingRootsAndAddGivesASecondRoot)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidget *tree = page.GetFolderTree();
    // LibraryDirs holds two entries here, but the one that does not exist gets no tree item. It
    // does stay in the setting, as the three-entry check further down shows.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("lib"));
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::ToolTipRole).toString(), lib);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("sub"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("deeper"));
    EXPECT_TRUE(page.GetControl()->HasDirEntry(lib + QStringLiteral("/sub/deeper")));
    EXPECT_FALSE(page.GetControl()->HasDirEntry(app.file(QStringLiteral("missing"))));

    // Stands in for the folder dialog, which would otherwise wait for a person. Picking lib again
    // shows that a duplicate is accepted: the setting grows from two entries to three and the tree
    // from one root to two.
    WidgetLibraryFiles::folderChooser() = [this](QWidget *) { return lib; };
    page.on__btnAddDir_clicked();
    // An empty path means that no folder was picked. It is installed before the second click,
    // which must leave the tree at two roots.
    WidgetLibraryFiles::folderChooser() = [](QWidget *) { return QString(); };
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(LibraryDirs, (QStringList{app.file(QStringLiteral("missing")), lib, lib}));
    page.on__btnAddDir_clicked(); // nothing chosen
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    // Refresh finds the shown folder again by its path, selects it and shows its files.
    page.ShowFolder(folderItem(page, lib + QStringLiteral("/sub")));
    // Written after the folder was shown, so s2.jpg can appear in the list only if the refresh
    // scans the disk again.
    ASSERT_TRUE(savePicture(lib + QStringLiteral("/sub/s2.jpg")));
    page.on__btnRefreshDir_clicked();
    // The page is asked for its folder item again because a refresh rebuilds the tree, and item
    // pointers taken before it are no longer valid.
    ASSERT_NE(page.currentFolderItem(), nullptr);
    EXPECT_EQ(page.currentFolderItem()->data(0, Qt::ToolTipRole).toString(), lib + QStringLiteral("/sub"));
    EXPECT_TRUE(page.currentFolderItem()->isSelected());
    EXPECT_EQ(shown(page), (QStringList{"s1.jpg", "s2.jpg"}));
}

TEST_F(LibraryPageTest, RootWrittenWithTrailingSlashOrBackslashesOpensItsFiles)
{
    // Three spellings of one folder: with a slash at the end, with backslashes, and by way of sub
    // and back. All have to lead to the same file paths as the plain one.
    for (const QString &root : {lib + QStringLiteral("/"), QString(lib).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                lib + QStringLiteral("/sub/..")}) {
        SCOPED_TRACE(root.toStdString());
        LibraryDirs = QStringList{root};
        WidgetLibraryFiles page;
        page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
        QTreeWidgetItem *top = page.GetFolderTree()->topLevelItem(0);
        ASSERT_NE(top, nullptr);
        page.ShowFolder(top);
        // Lives for one pass of the loop, so the runner that refers to it is installed anew in
        // each pass.
        int runs = 0;
        WLF_Control::editorRunner() = [&runs](ImageEditor &) {
            ++runs;
            return int(QDialog::Rejected);
        };
        QListWidgetItem *item = fileItem(page, QStringLiteral("a.jpg"));
        ASSERT_NE(item, nullptr);
        // The item carries the file's full path in UserRole. It must equal the plain spelling
        // whatever the root looked like, since opening goes by that path.
        EXPECT_EQ(item->data(Qt::UserRole).toString(), lib + QStringLiteral("/a.jpg"));
        page.OpenItem(item);
        EXPECT_EQ(runs, 1);
    }
}

TEST_F(LibraryPageTest, PictureOpensNothingWithoutAnInstalledEditor)
{
    WidgetLibraryFiles page; // handed no editor
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    int runs = 0;
    WLF_Control::editorRunner() = [&runs](ImageEditor &) {
        ++runs;
        return int(QDialog::Accepted);
    };
    QListWidgetItem *item = fileItem(page, QStringLiteral("a.jpg"));
    ASSERT_NE(item, nullptr);
    page.OpenItem(item);
    // Asks the control directly as well, so the refusal is shown to hold below the page and not
    // just in its item handling. The counter then proves that the runner was not reached by either
    // way.
    EXPECT_FALSE(page.GetControl()->OpenFile(lib + QStringLiteral("/a.jpg")));
    EXPECT_EQ(runs, 0);
}

TEST_F(LibraryPageTest, ListOrderCountLineAndUpperCaseSuffix)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    WLF_Control *control = page.GetControl();
    // First scan: name order ignoring case, the extension's case as on disk (photo.JPG left out).
    EXPECT_EQ(names(control->DirFiles(lib)),
              (QStringList{"a.jpg", "B.jpg", "clip.avi", "clip.mp4", "doc.pdf", "empty.rep", "img_001.jpg", "old.ir3",
                           "plain.bmp", "run.seq"}));
    // Shown: the rescan lower-cases the suffix, so photo.JPG joins, in code-unit order.
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    // 'B' is 66 and 'a' is 97, so B.jpg leads here, while in the case-blind order above it comes
    // second.
    const QStringList expected{"B.jpg", "a.jpg", "clip.avi", "clip.mp4", "doc.pdf", "empty.rep", "img_001.jpg",
                               "old.ir3", "photo.JPG", "run.seq"};
    EXPECT_EQ(shown(page), expected);
    // The .bmp is counted but has no thumbnail and so no item.
    EXPECT_EQ(page.form()->_labelBottom->text(), QStringLiteral("11 Items(0 Items selected)  "));
    // The scan gave ten files and photo.JPG makes eleven, which is the number in the count line.
    // The list has ten items, as this one is left out.
    EXPECT_EQ(fileItem(page, QStringLiteral("plain.bmp")), nullptr);
    // Showing it again with nothing changed keeps the list as it is.
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    EXPECT_EQ(shown(page), expected);
    for (int i = 0; i < view(page)->count(); ++i)
        EXPECT_EQ(view(page)->item(i)->sizeHint(), QSize(148, 128));
    // A folder made outside and never scanned shows nothing, total 0.
    QDir().mkdir(lib + QStringLiteral("/later"));
    // Belongs to no tree. The page goes by the path in the tool tip, and as no scan has recorded
    // that path there is nothing to list.
    QTreeWidgetItem stray(QStringList{QStringLiteral("later")});
    stray.setData(0, Qt::ToolTipRole, lib + QStringLiteral("/later"));
    page.ShowFolder(&stray);
    EXPECT_EQ(view(page)->count(), 0);
    EXPECT_EQ(page.form()->_labelBottom->text(), QStringLiteral("0 Items(0 Items selected)  "));
}

TEST_F(LibraryPageTest, SequenceThumbnailShowsItsFirstFrame)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    QListWidgetItem *seq = fileItem(page, QStringLiteral("run.seq"));
    ASSERT_NE(seq, nullptr);
    const QImage thumb = iconImage(seq->icon());
    // The expected picture is made straight from the file at the view's thumbnail size, so the two
    // can be compared pixel by pixel.
    const QImage first = iconImage(MakeSeqFileIcon(lib + QStringLiteral("/run.seq"), 124, 97));
    // Without this check two null images would compare equal and the test would pass with no
    // thumbnail at all.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(thumb, first);
    // A ramp: the left and right ends differ, so this is a picture, not a blank icon.
    EXPECT_NE(thumb.pixel(8, 48), thumb.pixel(115, 48));
}

// One file and the single route it has to take: the editor, the desktop or the report signal. A
// row with none of them set expects that opening does nothing.
struct OpenCase
{
    const char *name;
    // True when the editor runner has to be called exactly once; otherwise it must not be called.
    bool editor;
    const char *desktop; // expected DesktopShell call, or null
    // True when signalOpenReport has to come once, with the file's full path.
    bool report;
};

TEST_F(LibraryPageTest, EachKindOpensWithItsTool)
{
    // old.ir3 opens nothing from its item, although OpenFile called directly hands it to the
    // editor, as a later test checks.
    const OpenCase cases[] = {
        {"a.jpg", true, nullptr, false},           {"photo.JPG", true, nullptr, false},
        {"run.seq", true, nullptr, false},         {"clip.avi", false, "open", false},
        {"doc.pdf", false, "open", false},         {"clip.mp4", false, "open", false},
        {"empty.rep", false, nullptr, true},       {"old.ir3", false, nullptr, false},
    };
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so its list starts empty. The constructor installs it as the
        // desktop and the destructor takes it out again, so no real viewer is started.
        RecordingDesktop desktop;
        QSignalSpy reports(page.GetControl(), &WLF_Control::signalOpenReport);
        int runs = 0;
        WLF_Control::editorRunner() = [&runs](ImageEditor &) {
            ++runs;
            return int(QDialog::Rejected);
        };
        QListWidgetItem *item = fileItem(page, QString::fromLatin1(c.name));
        ASSERT_NE(item, nullptr);
        const QString path = lib + QLatin1Char('/') + QString::fromLatin1(c.name);
        page.OpenItem(item);
        EXPECT_EQ(runs, c.editor ? 1 : 0);
        // The whole list is compared, so a second call fails the test just as a missing one does.
        // For clip.avi it is the one entry "open " followed by the path.
        EXPECT_EQ(desktop.calls, c.desktop ? QStringList{QString::fromLatin1(c.desktop) + QLatin1Char(' ') + path} : QStringList());
        // Has to be an ASSERT, because at(0) below needs an entry to read.
        ASSERT_EQ(reports.count(), c.report ? 1 : 0);
        if (c.report) {
            EXPECT_EQ(reports.at(0).at(0).toString(), path);
        }
    }
}

TEST_F(LibraryPageTest, ThumbnailRenewedOnlyWhenTheEditorAccepts)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    const QString path = lib + QStringLiteral("/a.jpg");
    // The file is rewritten in both passes, so the editor's result is the one thing that decides
    // whether the icon may change.
    for (const int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(result);
        QListWidgetItem *item = fileItem(page, QStringLiteral("a.jpg"));
        ASSERT_NE(item, nullptr);
        const QImage before = iconImage(item->icon());
        // The "editor" writes a different picture, as a save would.
        const float from = result == QDialog::Accepted ? 60.0f : 30.0f;
        // Plays the part of the editor: it saves over the open file and ends with the wanted
        // result. The ramp runs from 30 to -20 when rejected and from 60 to 10 when accepted, so
        // the new picture differs from the earlier one in each pass.
        WLF_Control::editorRunner() = [&](ImageEditor &opened) {
            // A cast to a reference throws when the editor is of another type, so a wrong editor
            // cannot go unnoticed.
            auto &editor = dynamic_cast<WidgetEditImage &>(opened);
            EXPECT_EQ(editor.fileMode(), 0);
            EXPECT_TRUE(savePicture(path, from, from - 50.0f));
            return result;
        };
        page.OpenItem(item);
        // The same item pointer is read after opening: the icon is renewed in the item, and the
        // item is not replaced.
        const QImage after = iconImage(item->icon());
        if (result == QDialog::Accepted) {
            EXPECT_NE(after, before);
            // Being different is not enough. The icon must also be what the thumbnail maker gives
            // for the file as it now is on disk.
            EXPECT_EQ(after, iconImage(fileThumbnailIcon(path, 124, 97)));
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(LibraryPageTest, OpenFileRefusesPathsItDoesNotList)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    WLF_Control *control = page.GetControl();
    int runs = 0;
    WLF_Control::editorRunner() = [&runs](ImageEditor &) {
        ++runs;
        return int(QDialog::Accepted);
    };
    // Saved after the page had scanned its folders, so the file exists but the control does not
    // know it. OpenFile goes by the scan and not by the disk.
    ASSERT_TRUE(savePicture(lib + QStringLiteral("/new.jpg")));
    EXPECT_FALSE(control->OpenFile(lib + QStringLiteral("/new.jpg")));      // not rescanned yet
    EXPECT_FALSE(control->OpenFile(app.file(QStringLiteral("x/a.jpg"))));   // no such folder
    EXPECT_FALSE(control->OpenFile(lib + QStringLiteral("/clip.mp4")));     // the page opens it itself
    // Checked before the accepted calls below, so that the count of two later belongs to those
    // calls alone.
    EXPECT_EQ(runs, 0);
    // plain.bmp has no item in the view, yet it opens here, because it is among the scanned files.
    EXPECT_TRUE(control->OpenFile(lib + QStringLiteral("/plain.bmp")));     // bmp and ir3 go to the editor
    EXPECT_TRUE(control->OpenFile(lib + QStringLiteral("/old.ir3")));
    EXPECT_EQ(runs, 2);
}

TEST_F(LibraryPageTest, ExplorerEntriesGoToTheDesktopWithTheExactPath)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidgetItem *sub = folderItem(page, lib + QStringLiteral("/sub"));
    ASSERT_NE(sub, nullptr);
    page.ShowFolder(sub);
    // Installed before any entry is triggered, so the requests are recorded and no file manager
    // opens.
    RecordingDesktop desktop;
    // The test deletes the menu itself, while itemMenu() below belongs to the page and is only
    // borrowed.
    std::unique_ptr<QMenu> menu(page.BuildFolderMenu(sub));
    QAction *explorer = action(menu.get(), QStringLiteral("Open in Windows Explorer"));
    ASSERT_NE(explorer, nullptr);
    explorer->trigger();
    // The item menu carries no file of its own, so the item has to be made current before its
    // entry is triggered.
    view(page)->setCurrentItem(fileItem(page, QStringLiteral("s1.jpg")));
    QAction *reveal = action(page.itemMenu(), QStringLiteral("Open in Windows Explorer"));
    ASSERT_NE(reveal, nullptr);
    reveal->trigger();
    EXPECT_EQ(desktop.calls, (QStringList{QStringLiteral("open ") + lib + QStringLiteral("/sub"),
                                          QStringLiteral("reveal ") + lib + QStringLiteral("/sub/s1.jpg")}));
    // A file gone since does nothing.
    QFile::remove(lib + QStringLiteral("/sub/s1.jpg"));
    // The action and the current item are still there, but the file is not. The number of calls
    // has to stay at two.
    reveal->trigger();
    EXPECT_EQ(desktop.calls.size(), 2);
}

TEST_F(LibraryPageTest, FolderMenuOffersDeleteOnlyBelowARoot)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    const struct
    {
        QString folder;
        // The texts in menu order. The empty one is the separator, whose action has no text.
        QStringList entries;
    } cases[] = {{lib, {"Refresh", "Open in Windows Explorer", "Create Subfolder"}},
                 {lib + QStringLiteral("/sub"), {"Refresh", "Open in Windows Explorer", "Create Subfolder", "", "Delete folder"}}};
    for (const auto &c : cases) {
        std::unique_ptr<QMenu> menu(page.BuildFolderMenu(folderItem(page, c.folder)));
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        // Compares the full list, so an extra entry or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(texts, c.entries);
    }
}

TEST_F(LibraryPageTest, SearchSelectsByNameAndCreateReportPassesTheSelection)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    // Searching selects items in the view, so it can find all its matches only once the fill has
    // put them there.
    ASSERT_TRUE(filled(page)) << "the view was not filled within " << kFillBoundMs << " ms";
    QSignalSpy requests(page.GetControl(), &WLF_Control::signalCreateReport);
    {
        // The capture lives for this block only. With nothing selected the button sends no request
        // and leaves a line in the log instead.
        LogCapture log;
        page.on__btnCreateReport_clicked();
        EXPECT_EQ(requests.count(), 0);
        EXPECT_TRUE(log.contains(QStringLiteral("on__btnCreateReport_clicked ")));
    }
    // Matches part of a name and ignores case: "IMG" finds img_001.jpg, and "clip" below finds
    // both clip.avi and clip.mp4.
    page.form()->_lineEditSearch->setText(QStringLiteral("IMG"));
    page.slot_SearchItem();
    EXPECT_EQ(page.GetControl()->GetSelectedFiles(), QStringList{lib + QStringLiteral("/img_001.jpg")});
    EXPECT_EQ(page.form()->_labelBottom->text(), QStringLiteral("11 Items(1 Items selected)  "));
    page.form()->_lineEditSearch->setText(QStringLiteral("clip"));
    page.slot_SearchItem();
    EXPECT_EQ(page.GetControl()->GetSelectedFiles().size(), 2);
    page.form()->_lineEditSearch->clear();
    page.slot_SearchItem();
    // An empty search selects every item in the view, which is ten. The bmp is in the total but
    // has no item to select.
    EXPECT_EQ(page.GetControl()->GetSelectedFiles().size(), view(page)->count());

    // The empty search left everything selected, so the selection is cleared before three files
    // are picked by hand.
    view(page)->clearSelection();
    for (const char *name : {"a.jpg", "B.jpg", "run.seq"})
        fileItem(page, QString::fromLatin1(name))->setSelected(true);
    EXPECT_EQ(page.form()->_labelBottom->text(), QStringLiteral("11 Items(3 Items selected)  "));
    page.on__btnCreateReport_clicked();
    EXPECT_EQ(requests.count(), 1);
    // a.jpg is expected before B.jpg, though the view lists B.jpg first. The files do not come
    // back in view order.
    EXPECT_EQ(page.GetControl()->GetSelectedFiles(),
              (QStringList{lib + "/a.jpg", lib + "/B.jpg", lib + "/run.seq"}));
}

// Makes a file immutable (even root cannot remove it) for the life of the object.
class Immutable
{
public:
    // chattr may fail for want of rights or on a file system without the flag. A constructor has
    // no result to return, so the outcome is kept for ok(), which the test must check before it
    // relies on the lock.
    explicit Immutable(const QString &path) : m_path(path) { m_ok = run(QStringLiteral("chattr"), {"+i", path}); }
    // Takes the flag off even when an assertion leaves the test early. Otherwise the temporary
    // directory could not be cleared.
    ~Immutable() { run(QStringLiteral("chattr"), {"-i", m_path}); }
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

// Fills the folder with what makes deletion hard: a hidden file, a read-only file one level down,
// and links to a file and to a folder outside. All of it has to go, while the link targets keep
// their contents and their permissions.
TEST_F(LibraryPageTest, DeletingAFolderRemovesEverythingButFollowsNoLink)
{
    const QString doomed = lib + QStringLiteral("/sub");
    const QString target = app.file(QStringLiteral("outside/keep.txt"));
    ASSERT_TRUE(writeBytes(target, "keep"));
    // An unusual mode, so it shows if the deletion loosens permissions through the link. 0440 is
    // read for the owner (0400) and for the group (0040).
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(writeBytes(app.file(QStringLiteral("outside/other.txt")), "other"));
    // A plain directory listing leaves out dot files. If the deletion overlooked this one, the
    // folder would not be empty and could not be removed.
    ASSERT_TRUE(writeBytes(doomed + QStringLiteral("/.hidden"), "h"));
    ASSERT_TRUE(writeBytes(doomed + QStringLiteral("/deeper/readonly.jpg"), "r"));
    ASSERT_TRUE(QFile::setPermissions(doomed + QStringLiteral("/deeper/readonly.jpg"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::link(target, doomed + QStringLiteral("/file-link")));
    ASSERT_TRUE(QFile::link(app.file(QStringLiteral("outside")), doomed + QStringLiteral("/dir-link")));

    WidgetLibraryFiles page;

    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidgetItem *sub = folderItem(page, doomed);
    ASSERT_NE(sub, nullptr);
    std::unique_ptr<QMenu> menu(page.BuildFolderMenu(sub));
    // The request at the middle of the item's row makes it the page's current folder, and the
    // menu's delete entry works on that folder.
    page.on__treeWidgetFolder_customContextMenuRequested(page.GetFolderTree()->visualItemRect(sub).center());
    // Stops the test here if another folder is current, since the next step deletes whatever is.
    ASSERT_EQ(page.currentFolderItem(), sub);
    action(menu.get(), QStringLiteral("Delete folder"))->trigger();

    EXPECT_FALSE(QFileInfo::exists(doomed));
    EXPECT_EQ(folderItem(page, doomed), nullptr);
    // The page must also let go of its current folder, or it would keep a pointer to an item that
    // no longer exists.
    EXPECT_EQ(page.currentFolderItem(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(target));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask cuts off the file type bits of st_mode and leaves the permissions, which must still
    // be 0440.
    EXPECT_EQ(st.st_mode & 07777, 0440u);
    EXPECT_TRUE(QFileInfo::exists(app.file(QStringLiteral("outside/other.txt"))));
}

TEST_F(LibraryPageTest, FailedDeletionsKeepTheirItems)
{
    const QString doomed = lib + QStringLiteral("/sub");
    const QString stuck = doomed + QStringLiteral("/deeper/stuck.jpg");
    ASSERT_TRUE(savePicture(stuck));
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    {
        // Held for this block only. Its destructor makes the file removable again, which the
        // second half of the test needs.
        Immutable lock(stuck);
        ASSERT_TRUE(lock.ok()) << "chattr +i failed";
        QTreeWidgetItem *sub = folderItem(page, doomed);
        page.on__treeWidgetFolder_customContextMenuRequested(page.GetFolderTree()->visualItemRect(sub).center());
        page.slot_deleteDir();
        EXPECT_TRUE(QFileInfo::exists(stuck));
        // The folder item and its child have to stay, because their directories are still on disk
        // with the locked file inside.
        EXPECT_NE(folderItem(page, doomed), nullptr);
        EXPECT_NE(folderItem(page, doomed + QStringLiteral("/deeper")), nullptr);

        page.ShowFolder(folderItem(page, doomed + QStringLiteral("/deeper")));
        ASSERT_EQ(shown(page), QStringList{QStringLiteral("stuck.jpg")});
        view(page)->item(0)->setSelected(true);
        // Deleting the file alone fails in the same way, so its item has to remain in the list.
        page.slot_Item_Delete();
        EXPECT_EQ(shown(page), QStringList{QStringLiteral("stuck.jpg")});
    }
    // Once it can go, the item goes with it.
    view(page)->item(0)->setSelected(true);
    // The same call as inside the block, now with the lock gone: file and item disappear together.
    page.slot_Item_Delete();
    EXPECT_EQ(view(page)->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(stuck));
}

TEST_F(LibraryPageTest, SubFolderNamesThatLeaveTheFolderAreRefused)
{
    const struct
    {
        QString name;
        // Whether a folder may result. Names with a slash or a backslash, the two dot names and
        // the empty name are refused; a space inside a name is fine.
        bool made;
    } cases[] = {{"../x", false}, {"a/b", false}, {"..", false}, {".", false}, {"", false}, {"a\\b", false},
                 {"new one", true}};
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidgetItem *sub = folderItem(page, lib + QStringLiteral("/sub"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Done in each pass, so that every name is tried with sub as the current folder.
        page.on__treeWidgetFolder_customContextMenuRequested(page.GetFolderTree()->visualItemRect(sub).center());
        // Types the name and accepts in place of a person. The path is checked first, while the
        // dialog still holds its default name.
        WidgetLibraryFiles::childDirDialogRunner() = [&](DialogCreateChildDir &dialog) {
            EXPECT_EQ(dialog.GetChildDirPath(), lib + QStringLiteral("/sub/Create Folder"));
            dialog.findChild<QLineEdit *>(QStringLiteral("_lineEditDirName"))->setText(c.name);
            return int(QDialog::Accepted);
        };
        const int before = sub->childCount();
        page.slot_createChildDir();
        // "../x" would land in lib, and a name that climbed one step further would land beside
        // lib. Neither place may have gained an x.
        EXPECT_FALSE(QFileInfo::exists(lib + QStringLiteral("/x")));
        EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("x"))));
        // For "", "." and ".." the joined path is a folder that exists anyway, so exists() alone
        // would count them as made. The extra terms turn those three into false.
        EXPECT_EQ(QFileInfo::exists(lib + QStringLiteral("/sub/") + c.name) && !c.name.isEmpty() && c.name != "." && c.name != "..", c.made);
        EXPECT_EQ(sub->childCount(), before + (c.made ? 1 : 0));
        if (c.made) {
            // A new folder gets its tree item at once, as the last child and with the full path in
            // its tool tip, without a refresh.
            EXPECT_EQ(sub->child(sub->childCount() - 1)->data(0, Qt::ToolTipRole).toString(), lib + QStringLiteral("/sub/") + c.name);
        }
    }
    // Cancelled: nothing.
    WidgetLibraryFiles::childDirDialogRunner() = [](DialogCreateChildDir &) { return int(QDialog::Rejected); };
    // Taken again after the loop, because the accepted name added a child.
    const int before = sub->childCount();
    page.slot_createChildDir();
    EXPECT_EQ(sub->childCount(), before);
}

TEST_F(LibraryPageTest, RescanWhileTheViewFillsTouchesNoFreedItem)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(savePicture(lib + QStringLiteral("/sub/many%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    QTreeWidgetItem *sub = folderItem(page, lib + QStringLiteral("/sub"));
    // After a refresh the tree's selection decides which folder is shown, so sub has to be
    // selected as well as shown.
    page.GetFolderTree()->setCurrentItem(sub); // selection shows the folder after a refresh
    int refreshes = 0;
    // Fires while the fill lets events run: the tree, its items and the lists are rebuilt.
    QTimer timer;
    // Zero fires whenever the event loop gets to run, so the refreshes land as early in the fill
    // as possible.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &page, [&] {
        // The timer is stopped before the third refresh starts. Events run inside that refresh can
        // then not set off a fourth.
        if (++refreshes >= 3)
            timer.stop();
        page.on__btnRefreshDir_clicked();
    });
    timer.start();
    // Last use of sub. No event has run since it was looked up, so it is still valid; the
    // refreshes that follow rebuild the items.
    page.ShowFolder(sub);
    // Ends when the timer has stopped, and after 1000 rounds at the latest, so a refresh that
    // hangs back cannot keep the test going for ever.
    for (int guard = 0; guard < 1000 && timer.isActive(); ++guard)
        QCoreApplication::processEvents();
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(filled(page)) << "the view was not filled within " << kFillBoundMs << " ms";
    // The last fill shows the folder whole.
    page.ShowFolder(page.currentFolderItem());
    // s1.jpg and the twelve files many00.jpg to many11.jpg make 13. Fewer would mean a fill lost
    // files, more that an older fill added to the list.
    EXPECT_EQ(view(page)->count(), 13);
}

// ---- The properties panel ----

class PanelTest : public ::testing::Test
{
protected:
    // The units for temperature and distance are global settings, so they are reset on both sides
    // of each test.
    void SetUp() override { resetProgramSettings(); }
    void TearDown() override { resetProgramSettings(); }
    static QString cell(QTableWidget *t, int row, int column)
    {
        return t->item(row, column) ? t->item(row, column)->text() : QStringLiteral("<none>");
    }
    // Makes a picture whose shown values are all known. The items are those of makePicture, set
    // again with fixed results in Celsius, so the panel's conversions can be checked against plain
    // numbers.
    static void makeShown(JpgPlusImg &picture)
    {
        makePicture(picture, 64, 48, 10.0f, 40.0f);
        PointInfoList spots{spot(0, 5, 5), spot(1, 20, 10)};
        spots[0].spot.Temper = 36.6f;
        spots[1].spot.Temper = -10.0f;
        LineInfoList lines{line(0, 2, 2, 30, 20)};
        lines[0].line.MaxTemper = 40.0f;
        lines[0].line.MinTemper = 10.0f;
        lines[0].line.AvgTemper = 25.0f;
        RectInfoList boxes{box(0, 4, 4, 25, 20)};
        boxes[0].box.MaxTemper = 100.0f;
        boxes[0].box.MinTemper = 0.0f;
        boxes[0].box.AvgTemper = 50.0f;
        picture.SetMtObjects(spots, lines, boxes);
        // The parameters are read, changed and written back as a whole, which keeps the size and
        // the other fields set by makePicture.
        MT_IMG_INFO info = picture.GetImageParams();
        info.stMtPara.Emissivity = 0.95f;
        info.stMtPara.BKTemper = 36.6f;
        // Tenths of a metre: 25 is shown as 2.5 m, or as 8.2 ft. The humidity below is in percent,
        // and 60 is shown as 0.60.
        info.stMtPara.ObjDistX10 = 25;
        info.stMtPara.Hum = 60;
        info.stMtPara.LensType = 7;
        info.ReviseTemper = 1.5f;
        info.ftTransCoff = 0.8f;
        // Above 2147483647, the largest signed 32-bit value, so the panel would show a wrong
        // number if it went through an int.
        info.InstrumentType = 4000000000u;
        info.InstrumentID = 1234;
        picture.SetImageParams(info);
    }
    TempAppDir app;
};

TEST_F(PanelTest, RowsValuesAndUnits)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    Ui::WidgetLibraryFiles *ui = page.form();
    JpgPlusImg picture;
    makeShown(picture);
    const struct
    {
        // Values for TempUnit (0 Celsius, 1 Fahrenheit, 2 Kelvin) and DistanceUnit (0 metres, 1
        // feet). For example 36.6 becomes 36.6 x 1.8 + 32 = 97.88, shown as 97.9, and -10 becomes
        // 14.0.
        int temp, distance;
        QStringList measured;
        QString reflLabel, refl, distLabel, dist;
    } cases[] = {
        {0, 0, {"36.6", "-10.0", "40.0", "10.0", "25.0", "100.0", "0.0", "50.0"}, "Refl. Temp.(℃)", "36.6", "Distance(m)", "2.5"},
        {1, 1, {"97.9", "14.0", "104.0", "50.0", "77.0", "212.0", "32.0", "122.0"}, "Refl. Temp.(℉)", "97.9", "Distance(ft)", "8.2"},
        {2, 0, {"309.8", "263.1", "313.1", "283.1", "298.1", "373.1", "273.1", "323.1"}, "Refl. Temp.(K)", "309.8", "Distance(m)", "2.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.temp);
        // Both units are set before the picture is shown, because the texts are made with the
        // units in force at that moment.
        TempUnit = c.temp;
        DistanceUnit = c.distance;
        page.ShowImageProperties(picture);
        QTableWidget *m = ui->_tableWidgetMeasuring;
        // One row for each of the two spots and three each for the line and the box: 2 + 3 + 3 =
        // 8. At 22 pixels a row the table is 176 high.
        ASSERT_EQ(m->rowCount(), 8);
        EXPECT_EQ(m->height(), 176);
        // The item's name stands only in its first row. The rows below it begin with a tab, so the
        // captions line up.
        const QStringList labels{"Sp1", "Sp2", "Li1\tMax", "\tMin", "\tAvg", "Bx1\tMax", "\tMin", "\tAvg"};
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(cell(m, r, 0), labels[r]) << r;
            EXPECT_EQ(cell(m, r, 1), c.measured[r]) << r;
        }
        QTableWidget *p = ui->_tableWidgetParameter;
        ASSERT_EQ(p->rowCount(), 6);
        EXPECT_EQ(p->height(), 132);
        const QStringList params[] = {{"Emissivity", "0.95"}, {c.reflLabel, c.refl},       {c.distLabel, c.dist},
                                      {"Relative Humidity", "0.60"}, {"Modified Temp.", "1.50"}, {"Transmittance", "0.80"}};
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(cell(p, r, 0), params[r][0]) << r;
            EXPECT_EQ(cell(p, r, 1), params[r][1]) << r;
        }
        QTableWidget *i = ui->_tableWidgetImageInfo;
        EXPECT_EQ(cell(i, 0, 1), QStringLiteral("4000000000"));
        EXPECT_EQ(cell(i, 1, 1), QStringLiteral("1234"));
        EXPECT_EQ(cell(i, 2, 1), QStringLiteral("7"));
        EXPECT_EQ(cell(i, 3, 1), QStringLiteral("64 x 48"));
        EXPECT_EQ(i->height(), 110);
        // isHidden() tells whether a group was hidden explicitly. isVisible() would be false for
        // all of them here, since the page itself is never shown.
        EXPECT_FALSE(ui->_widgetContainerMeasuring->isHidden());
        EXPECT_FALSE(ui->_widgetContainerParameter->isHidden());
        EXPECT_FALSE(ui->_widgetContainerImageInfo->isHidden());
        EXPECT_EQ(ui->_labelMeasuringUnit->text(), QStringLiteral("℃")); // the picture's own unit
    }
}

TEST_F(PanelTest, NotesRemarkAndEmptyGroups)
{
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    Ui::WidgetLibraryFiles *ui = page.form();
    // Before any picture: every group hidden, also after a redraw.
    page.RefreshImageProperties();
    for (QWidget *w : {ui->_widgetContainerMeasuring, ui->_widgetContainerParameter, ui->_widgetContainerImageInfo,
                       ui->_widgetContainerNotes, ui->_widgetContainerRemarks})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();

    const struct
    {
        QString pairs;
        // A pair counts once its value is closed by a separator: "Site(^_^)North" gives none, and
        // in "a(^_^)b(^_^)c" the c is dropped. An empty value counts too, so the fourth text has
        // two rows.
        int rows; // -1: group hidden
    } notes[] = {{"", -1}, {"Site(^_^)North", -1}, {"Site(^_^)North(^_^)", 1},
                 {"Site(^_^)North(^_^)Unit(^_^)(^_^)", 2}, {"a(^_^)b(^_^)c", 1}};
    JpgPlusImg picture;
    makePicture(picture, 64, 48, 10.0f, 40.0f);
    // Takes away the items makePicture added, so the measuring group has nothing to show.
    picture.SetMtObjects({}, {}, {});
    for (const auto &n : notes) {
        SCOPED_TRACE(n.pairs.toStdString());
        picture.SetInfoPairs(n.pairs);
        page.ShowImageProperties(picture);
        EXPECT_EQ(ui->_widgetContainerNotes->isHidden(), n.rows < 0);
        if (n.rows > 0) {
            EXPECT_EQ(ui->_tableWidgetNotes->rowCount(), n.rows);
            EXPECT_EQ(ui->_tableWidgetNotes->height(), n.rows * 22);
            EXPECT_EQ(cell(ui->_tableWidgetNotes, 0, 0), QString::fromLatin1(n.pairs.startsWith('a') ? "a" : "Site"));
        }
        // No measurement items: results hidden, parameters and image information shown.
        EXPECT_TRUE(ui->_widgetContainerMeasuring->isHidden());
        EXPECT_FALSE(ui->_widgetContainerParameter->isHidden());
        EXPECT_FALSE(ui->_widgetContainerImageInfo->isHidden());
    }
    // The picture has had no note so far, so this looks at the hidden state before the note below
    // brings the group up.
    EXPECT_TRUE(ui->_widgetContainerRemarks->isHidden());
    picture.SetNote(QStringLiteral("checked by hand"));
    page.ShowImageProperties(picture);
    EXPECT_FALSE(ui->_widgetContainerRemarks->isHidden());
    EXPECT_EQ(ui->_textEditRemarks->toPlainText(), QStringLiteral("checked by hand"));
    EXPECT_TRUE(ui->_textEditRemarks->isReadOnly());
}

TEST_F(PanelTest, ClickedPictureShownAndNewUnitsRedrawnInPlace)
{
    const QString lib = app.file(QStringLiteral("lib"));
    QDir().mkpath(lib);
    {
        JpgPlusImg picture;
        makeShown(picture);
        std::shared_future<bool> written;
        ASSERT_TRUE(picture.Save(lib + QStringLiteral("/p.jpg"), false, &written) && written.get());
    }
    ASSERT_TRUE(QFile::copy(lib + QStringLiteral("/p.jpg"), lib + QStringLiteral("/P2.JPG")));
    LibraryDirs = QStringList{lib};
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    Ui::WidgetLibraryFiles *ui = page.form();
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    ASSERT_TRUE(filled(page)) << "the view was not filled within " << kFillBoundMs << " ms";
    ASSERT_EQ(ui->_listWidgetResourceView->count(), 2);
    // 'P' is 80 and 'p' is 112, so P2.JPG sorts before p.jpg and is item 0.
    QListWidgetItem *upper = ui->_listWidgetResourceView->item(0);
    QListWidgetItem *plain = ui->_listWidgetResourceView->item(1);
    ASSERT_EQ(plain->text(), QStringLiteral("p.jpg"));
    page.on__listWidgetResourceView_itemClicked(plain);
    EXPECT_EQ(ui->_labelPro_FileName->text(), QStringLiteral("p.jpg"));
    EXPECT_FALSE(ui->_widgetContainerMeasuring->isHidden());
    EXPECT_EQ(ui->_tableWidgetMeasuring->rowCount(), 8);
    // The picture's items are measured again from its frame when it is read.
    JpgPlusImg loaded;
    ASSERT_TRUE(loaded.Load(lib + QStringLiteral("/p.jpg"), false, nullptr));
    // Loading measures the items anew, so the 36.6 given by makeShown is not what the panel holds.
    // The test reads the file itself to learn the value to expect.
    const float spotCelsius = loaded.Spots().value(0).spot.Temper;
    EXPECT_EQ(ui->_tableWidgetMeasuring->item(0, 1)->text(), QString::number(double(spotCelsius), 'f', 1));
    // The pointer is kept to compare after the units change. A table filled anew would have other
    // items, so an equal pointer shows that only the texts were changed.
    QTableWidgetItem *reflLabel = ui->_tableWidgetParameter->item(1, 0);
    EXPECT_EQ(reflLabel->text(), QStringLiteral("Refl. Temp.(℃)"));

    // The system configuration accepted with new units and the same folders: redrawn in
    // place, the tree left as it was.
    QTreeWidgetItem *top = page.GetFolderTree()->topLevelItem(0);
    TempUnit = 1;
    DistanceUnit = 1;
    // LibraryDirs is unchanged, so this call has to leave the tree alone and redraw the panel in
    // the new units.
    page.GetControl()->UpdateLibraryDirs();
    EXPECT_EQ(page.GetFolderTree()->topLevelItem(0), top);
    EXPECT_EQ(ui->_tableWidgetParameter->item(1, 0), reflLabel);
    EXPECT_EQ(reflLabel->text(), QStringLiteral("Refl. Temp.(℉)"));
    EXPECT_EQ(ui->_tableWidgetParameter->item(2, 1)->text(), QStringLiteral("8.2"));
    EXPECT_EQ(ui->_tableWidgetParameter->item(1, 1)->text(), QStringLiteral("97.9"));
    EXPECT_EQ(ui->_tableWidgetMeasuring->item(0, 1)->text(),
              QString::number(double(CelsiusToUnit(spotCelsius, 1)), 'f', 1));

    // An upper-case suffix hides the panel on a click.
    page.on__listWidgetResourceView_itemClicked(upper);
    // The name label follows the click although the groups are hidden, so the two have to be
    // checked apart.
    EXPECT_EQ(ui->_labelPro_FileName->text(), QStringLiteral("P2.JPG"));
    EXPECT_TRUE(ui->_widgetContainerMeasuring->isHidden());
    EXPECT_TRUE(ui->_widgetContainerParameter->isHidden());

    // A changed folder list rebuilds the tree.
    LibraryDirs = QStringList{lib, lib};
    page.GetControl()->UpdateLibraryDirs();
    EXPECT_EQ(page.GetFolderTree()->topLevelItemCount(), 2);
}

TEST_F(PanelTest, AFileThatIsNoRadiometricPictureNeverShowsTheLastPicturesData)
{
    const QString lib = app.file(QStringLiteral("lib"));
    QDir().mkpath(lib);
    {
        JpgPlusImg picture;
        makeShown(picture);
        // The remark and the pair make sure that all five groups are filled by this picture, so
        // that anything left over from it would show.
        picture.SetNote(QStringLiteral("first remark"));
        picture.SetInfoPairs(QStringLiteral("Site(^_^)North(^_^)"));
        std::shared_future<bool> written;
        ASSERT_TRUE(picture.Save(lib + QStringLiteral("/a.jpg"), false, &written) && written.get());
    }
    QImage plain(32, 24, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    ASSERT_TRUE(plain.save(lib + QStringLiteral("/b.jpg"), "JPG"));
    {
        // The picture cut inside its block: the block's header is there, its sections are not.
        QFile whole(lib + QStringLiteral("/a.jpg"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(lib + QStringLiteral("/c.jpg"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Both files close at the end of this block, so the shortened copy is fully written before
        // the page reads it.
        cut.write(bytes.left(bytes.size() - 2000));
    }
    // Has the same bytes as a.jpg, so its data could be shown. The panel stays empty because of
    // the upper-case suffix alone.
    ASSERT_TRUE(QFile::copy(lib + QStringLiteral("/a.jpg"), lib + QStringLiteral("/D.JPG")));
    {
        QFile avi(lib + QStringLiteral("/e.avi"));
        ASSERT_TRUE(avi.open(QIODevice::WriteOnly));
        // Four bytes are enough, since the file has only to be listed and clicked.
        avi.write("RIFF");
    }
    LibraryDirs = QStringList{lib};
    WidgetLibraryFiles page;
    page.GetControl()->setImageEditor(WidgetEditImage::pageEditor());
    Ui::WidgetLibraryFiles *ui = page.form();
    page.ShowFolder(page.GetFolderTree()->topLevelItem(0));
    ASSERT_TRUE(filled(page)) << "the view was not filled within " << kFillBoundMs << " ms";
    // The return type is spelled out because the lambda returns an item pointer in one place and
    // nullptr in another, from which no single type can be deduced.
    auto itemNamed = [&](const QString &name) -> QListWidgetItem * {
        for (int i = 0; i < ui->_listWidgetResourceView->count(); ++i)
            if (ui->_listWidgetResourceView->item(i)->text() == name)
                return ui->_listWidgetResourceView->item(i);
        return nullptr;
    };
    for (const char *second : {"b.jpg", "c.jpg", "D.JPG", "e.avi"}) {
        SCOPED_TRACE(second);
        QListWidgetItem *first = itemNamed(QStringLiteral("a.jpg"));
        QListWidgetItem *other = itemNamed(QString::fromLatin1(second));
        ASSERT_TRUE(first && other);
        // Each pass starts from a filled panel. Without that, and the two checks after it, the
        // groups might be hidden simply because nothing had been shown yet.
        page.on__listWidgetResourceView_itemClicked(first);
        ASSERT_FALSE(ui->_widgetContainerMeasuring->isHidden());
        ASSERT_FALSE(ui->_widgetContainerRemarks->isHidden());
        page.on__listWidgetResourceView_itemClicked(other);
        // The system configuration accepted: the panel is drawn again for the file clicked.
        page.GetControl()->UpdateLibraryDirs();
        EXPECT_EQ(ui->_labelPro_FileName->text(), QString::fromLatin1(second));
        for (QWidget *w : {ui->_widgetContainerMeasuring, ui->_widgetContainerParameter, ui->_widgetContainerImageInfo,
                           ui->_widgetContainerNotes, ui->_widgetContainerRemarks})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
}

// ---- The create-subfolder dialog ----

TEST(CreateChildDirDialog, DefaultNamePathAndEndings)
{
    const struct
    {
        QString parent;
        // What the person does in the open dialog: click one of its buttons or press Escape.
        std::function<void(DialogCreateChildDir &)> act;
        int result;
        // The parent, a slash and the name, joined as they are. A parent that already ends in a
        // slash therefore gives two.
        QString path;
    } cases[] = {
        {"/data/lib", [](DialogCreateChildDir &d) { d.findChild<QPushButton *>("_btnCreateChildDir")->click(); },
         QDialog::Accepted, "/data/lib/Create Folder"},
        {"/data/lib/", [](DialogCreateChildDir &d) { d.findChild<QPushButton *>("_btnCreateChildDir")->click(); },
         QDialog::Accepted, "/data/lib//Create Folder"},
        {"/data/lib", [](DialogCreateChildDir &d) { d.findChild<QPushButton *>("_btnClose")->click(); },
         QDialog::Rejected, "/data/lib/Create Folder"},
        {"/data/lib", [](DialogCreateChildDir &d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected,
         "/data/lib/Create Folder"},
    };
    for (const auto &c : cases) {
        DialogCreateChildDir dialog(nullptr);
        dialog.SetParentDirPath(c.parent);
        // The mask removes the bits for the window type, so that just the two hints are compared.
        EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog.size(), QSize(450, 200));
        EXPECT_EQ(dialog.GetChildDirName(), QStringLiteral("Create Folder"));
        // Starts as true so that the check after exec() fails if the timer below never ran.
        bool selected = true;
        // exec() blocks, so the action is queued first and runs in the dialog's own event loop.
        // The selection is read before the action closes the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            selected = dialog.findChild<QLineEdit *>(QStringLiteral("_lineEditDirName"))->hasSelectedText();
            c.act(dialog);
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_FALSE(selected);
        // The path can still be read after the dialog has closed, and it is the same whether it
        // was accepted or rejected.
        EXPECT_EQ(dialog.GetChildDirPath(), c.path);
    }
}

} // namespace

// The view's thumbnails are made off the GUI thread: with pictures that take long to decode the
// event loop keeps its pace (no stall over 100 ms; the old fill stopped it for each one), the
// thumbnails are those the thumbnail maker gives, in the folder's order, and a page deleted
// during the fill takes no late thumbnail.
TEST_F(LibraryPageTest, ViewFillsOffTheGuiThreadWithTheSameThumbnails)
{
    const QString big = app.file(QStringLiteral("big"));
    QDir().mkpath(big);
    // 24 million pixels take long to decode, so a fill on the GUI thread would show as a gap in
    // the heartbeat. The pattern changes from pixel to pixel, which keeps the JPEG from shrinking
    // to almost nothing.
    QImage large(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(large.save(big + QStringLiteral("/large%1.jpg").arg(i), "JPG", 95));
    // The fixture's own files come along, so the order is checked with several kinds of file and
    // with some that get no thumbnail.
    for (const QString &name : QDir(lib).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(lib + QLatin1Char('/') + name, big + QLatin1Char('/') + name));
    LibraryDirs = QStringList{big};
    struct Case
    {
        const char *name;
        bool pageGoes;
    };
    const Case cases[] = {{"folder shown to its end", false}, {"page deleted during the fill", true}};
    for (const Case &c : cases) {
        // On the heap, because one case deletes the page while its fill is still running.
        auto *page = new WidgetLibraryFiles;
        page->GetControl()->setImageEditor(WidgetEditImage::pageEditor());
        // Created before the folder is shown, so that an early end of the fill is not missed.
        // Within this loop the name hides the helper filled().
        QSignalSpy filled(page->GetControl(), &WLF_Control::viewFilled);
        EventLoopHeartbeat heartbeat(10);
        page->ShowFolder(page->GetFolderTree()->topLevelItem(0));
        // The fill must still be running when ShowFolder returns, which shows that the call did
        // not do the work itself.
        EXPECT_TRUE(page->GetControl()->IsFilling()) << c.name;
        if (c.pageGoes) {
            heartbeat.run(50);
            delete page;
            // Keeps the event loop going for 1.5 seconds after the page is gone. A thumbnail that
            // the worker finishes late is delivered in this time and must not reach the deleted
            // page.
            heartbeat.run(1500);
            EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
            continue;
        }
        // wait() looks only for a signal still to come, so the count is asked first in case the
        // fill has already ended.
        ASSERT_TRUE(filled.count() > 0 || filled.wait(kFillBoundMs)) << c.name << ": no end of the fill within " << kFillBoundMs << " ms";
        heartbeat.run(20);
        EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << c.name << ": the GUI thread stalled";
        QListWidget *shownView = view(*page);
        // Worked out only after the heartbeat was judged, because making the thumbnails here
        // blocks the GUI thread and would count as a stall. Files without a thumbnail are left
        // out, as in the view.
        QStringList expected;
        for (const QString &file : page->GetControl()->DirFiles(big))
            if (!fileThumbnailIcon(file, 124, 97).isNull())
                expected << QFileInfo(file).fileName();
        EXPECT_EQ(shown(*page), expected) << c.name;
        for (int i = 0; i < shownView->count(); ++i) {
            const QString file = big + QLatin1Char('/') + shownView->item(i)->text();
            const QIcon made = fileThumbnailIcon(file, 124, 97);
            const QIcon got = shownView->item(i)->icon();
            // iconImage compares the icons at one size only, so the sizes they hold are compared
            // as well.
            EXPECT_EQ(got.availableSizes(), made.availableSizes()) << file.toStdString();
            EXPECT_EQ(iconImage(got), iconImage(made)) << file.toStdString();
        }
        delete page;
    }
}
