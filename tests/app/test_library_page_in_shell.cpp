// The file library page inside the main window: its tab, "Lib. File" on the control panel,
// the rescan when the tab becomes current, and its report requests reaching the report page
// through the hub.
#include "Dialog.h"
#include "FakeShellPages.h"
#include "LibraryFilesPageControl.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "Total_Control.h"
#include "WLF_Control.h"
#include "WidgetControlPanel.h"
#include "WidgetLibraryFiles.h"
#include "ui_WidgetLibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <future>

namespace {

bool savePicture(const QString &path)
{
    JpgPlusImg picture;
    PictureFixture::fill(picture, 32, 24, PictureFixture::rampFrame(32, 24, 10.0f, 40.0f),
                         PictureFixture::calibrationBlock());
    std::shared_future<bool> written;
    return picture.Save(path, true, &written) && written.get();
}

class LibraryInShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", keys.path().toLocal8Bit());
        resetProgramSettings();
        services.pages = pages.factories();
        services.pages.libraryFiles = [](QWidget *parent) { return LibraryFilesPageControl::makePage(parent); };
        lib = app.file(QStringLiteral("pictures"));
        QDir().mkpath(lib);
        for (const char *name : {"c.jpg", "a.jpg", "b.jpg"})
            ASSERT_TRUE(savePicture(lib + QLatin1Char('/') + QLatin1String(name)));
        QFile rep(lib + QStringLiteral("/week.rep"));
        ASSERT_TRUE(rep.open(QIODevice::WriteOnly));
        rep.write(QByteArray(42, '\0'));
        rep.close();
        LibraryDirs = QStringList{lib};
    }
    void TearDown() override
    {
        resetProgramSettings();
    }
    static QTreeWidgetItem *folderItem(WidgetLibraryFiles *page, const QString &path)
    {
        for (QTreeWidgetItemIterator it(page->GetFolderTree()); *it; ++it)
            if ((*it)->data(0, Qt::ToolTipRole).toString() == path)
                return *it;
        return nullptr;
    }
    static QListWidgetItem *fileItem(WidgetLibraryFiles *page, const QString &name)
    {
        QListWidget *view = page->form()->_listWidgetResourceView;
        for (int i = 0; i < view->count(); ++i)
            if (view->item(i)->text() == name)
                return view->item(i);
        return nullptr;
    }

    TempAppDir app;
    QTemporaryDir keys;
    FakePages pages;
    ClientServices services;
    QString lib;
};

TEST_F(LibraryInShellTest, TabPanelButtonRescanAndReportRequests)
{
    Dialog d(services);
    auto *page = qobject_cast<WidgetLibraryFiles *>(d.libraryFilesPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(d.tabWidget()->tabText(d.tabWidget()->indexOf(page)), QStringLiteral("Lib. File"));

    // "Lib. File" on the control panel shows the page, which rescans its folders: a folder
    // made since start-up is in the tree.
    QDir().mkpath(lib + QStringLiteral("/new"));
    ASSERT_EQ(folderItem(page, lib + QStringLiteral("/new")), nullptr);
    emit d.controlPanelPage()->showWidget_LibraryFiles();
    EXPECT_EQ(d.tabWidget()->currentWidget(), page);
    EXPECT_NE(folderItem(page, lib + QStringLiteral("/new")), nullptr);

    page->ShowFolder(folderItem(page, lib));
    // The thumbnails are made on a worker and come in one by one.
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->GetControl()->IsFilling(); }, 30000))
        << "the view was not filled within 30 s";
    // A report file opens on the report page.
    page->OpenItem(fileItem(page, QStringLiteral("week.rep")));
    EXPECT_EQ(pages.log.count("OpenReport " + lib + "/week.rep"), 1);
    EXPECT_EQ(d.tabWidget()->currentWidget(), d.reportPage());

    // "Create report" with nothing selected asks nothing; with three, the report page gets
    // their paths in the order of the selection.
    page->on__btnCreateReport_clicked();
    EXPECT_TRUE(pages.log.calls.filter(QStringLiteral("CreateReport")).isEmpty());
    for (const char *name : {"b.jpg", "c.jpg", "a.jpg"})
        fileItem(page, QLatin1String(name))->setSelected(true);
    page->on__btnCreateReport_clicked();
    const QStringList expected{lib + "/b.jpg", lib + "/c.jpg", lib + "/a.jpg"};
    EXPECT_EQ(page->GetControl()->GetSelectedFiles(), expected);
    EXPECT_EQ(pages.log.calls.filter(QStringLiteral("CreateReport")), QStringList{"CreateReport " + expected.join(",")});
}

} // namespace
