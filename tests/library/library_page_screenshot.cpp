// The file library page over a small fixture folder, a picture clicked, for a look by eye:
//   xvfb-run -a build/tests/library/library_page_screenshot OUTDIR
// OUTDIR/lib holds the pictures; OUTDIR/library-page.png is the page, OUTDIR/folder-menu.png
// the folder menu of a sub-folder.
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "ProgramSettings.h"
#include "SeqFileIcon.h"
#include "WidgetLibraryFiles.h"
#include "ui_WidgetLibraryFiles.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <future>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallSeqFileIcons();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString lib = out + QStringLiteral("/lib");
    QDir().mkpath(lib + QStringLiteral("/sub"));
    for (int i = 0; i < 6; ++i) {
        JpgPlusImg p;
        // The ramps narrow from 10..60 for i = 0 to 35..35 for i = 5, so the thumbnails differ and
        // the last picture is flat.
        PictureFixture::fill(p, 320, 240, PictureFixture::rampFrame(320, 240, 10.0f + 5 * i, 60.0f - 5 * i),
                             PictureFixture::calibrationBlock());
        p.SetMtObjects({PictureFixture::spot(0, 40, 40), PictureFixture::spot(1, 250, 180)},
                       {PictureFixture::line(0, 20, 200, 300, 120)}, {PictureFixture::box(0, 100, 60, 220, 160)});
        p.SetNote(QStringLiteral("checked on site"));
        p.SetInfoPairs(QStringLiteral("Site(^_^)North hall(^_^)Operator(^_^)A. Smith(^_^)"));
        std::shared_future<bool> written;
        // The future is read only after Save returned true, and get() waits for the write, so all
        // six files are on disk before the page lists them.
        if (!p.Save(lib + QStringLiteral("/pic_%1.jpg").arg(i), true, &written) || !written.get())
            return 1;
    }
    // Set before the page is built, since its tree already has the root item right after
    // construction.
    LibraryDirs = QStringList{lib};
    WidgetLibraryFiles page;
    page.resize(1400, 800);
    page.show();
    QTreeWidgetItem *top = page.GetFolderTree()->topLevelItem(0);
    page.GetFolderTree()->setCurrentItem(top);
    QListWidget *view = page.form()->_listWidgetResourceView;
    // An empty list is skipped because item(0) would be null.
    if (view->count() > 0) {
        view->item(0)->setSelected(true);
        page.on__listWidgetResourceView_itemClicked(view->item(0));
    }
    QMenu *menu = page.BuildFolderMenu(top->child(0));
    // popup() returns at once, so the timer below can be set while the menu is open.
    menu->popup(page.mapToGlobal(QPoint(120, 60)));
    // The references captured here stay valid because app.exec() runs inside main. The menu is
    // grabbed before it closes.
    QTimer::singleShot(1000, [&] {
        menu->grab().save(out + QStringLiteral("/folder-menu.png"));
        menu->close();
        page.grab().save(out + QStringLiteral("/library-page.png"));
        app.quit();
    });
    return app.exec();
}
