// Live-view page: the history strip driven tick by tick, its menus through a recording desktop
// layer, the fold buttons and fake full screen; the device settings dialog.
#include "DebugExeParams.h"
#include "DesktopShell.h"
#include "LiveviewFakes.h"
#include "LogCapture.h"
#include "WidgetOnlinePreview.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_DeviceConfig.h"
#include "WidgetOnlinePreview_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// While one of these objects lives it is the installed DesktopShell, so the page's open and
// show-folder requests become text in `calls`, in call order, and no outside program starts. Both
// overrides return true, so the page sees each request succeed. The destructor installs nullptr
// and not the earlier instance, so two recorders must not overlap.
class RecordingDesktop : public DesktopShell
{
public:
    RecordingDesktop() { DesktopShell::setInstance(this); }
    ~RecordingDesktop() override { DesktopShell::setInstance(nullptr); }
    bool openFile(const QString &path) override
    {
        calls << "open " + path;
        return true;
    }
    bool showInFolder(const QString &path) override
    {
        calls << "folder " + path;
        return true;
    }
    QStringList calls;
};

// Member order matters: `page` receives a pointer to `fakes` and reads files from `dir`. Being
// declared last, it is destroyed first, while both still exist.
struct PageFixture : ::testing::Test
{
    const LiveViewServices fakes = fakeControllers();
    QTemporaryDir dir;
    std::unique_ptr<WidgetOnlinePreview> page;

    void SetUp() override
    {
        // Must come before the page is built, because the constructor reads it: with UseLast true
        // and a saved wop_history of false, the history strip would start hidden.
        UseLast = false;
        page = std::make_unique<WidgetOnlinePreview>(nullptr, &fakes);
    }
    QString picture(int i, const char *suffix = "jpg")
    {
        // The number is padded to two digits, so picture(1) gives "pic_01 a.jpg". The blank in the
        // name makes every test path one that breaks if it is split at spaces.
        const QString path = dir.filePath(QStringLiteral("pic_%1 a.%2").arg(i, 2, 10, QChar('0')).arg(suffix));
        QImage img(64, 48, QImage::Format_RGB32);
        // The modulo keeps the hue within 0 to 359, the range QColor accepts: picture(99) gives
        // 990 % 360 = 270.
        img.fill(QColor::fromHsv(i * 10 % 360, 200, 200));
        if (QString(suffix) == "jpg")
            img.save(path, "JPEG");
        else {
            // The file object ends with this block, which flushes and closes it before the path is
            // returned and the page looks at it.
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("text");
        }
        return path;
    }
    QListWidget *list() { return page->historyList(); }
    QStringList names()
    {
        QStringList n;
        for (int i = 0; i < list()->count(); ++i)
            n << list()->item(i)->text();
        return n;
    }
};

TEST_F(PageFixture, OneFilePerTickAndTheThirtyFirstDropsTheOldest)
{
    for (int i = 0; i < 10; ++i)
        page->addToListWidget(picture(i));
    for (int tick = 1; tick <= 10; ++tick) {
        page->TimerUpdateHistory();
        EXPECT_EQ(list()->count(), tick);
    }
    // Queues 21 more files (10 to 30). The 20 ticks below bring the strip from 10 to 30 rows and
    // leave pic_30 waiting, so the limit is reached but not yet passed.
    for (int i = 10; i < 31; ++i)
        page->addToListWidget(picture(i));
    for (int tick = 0; tick < 20; ++tick)
        page->TimerUpdateHistory();
    EXPECT_EQ(list()->count(), 30);
    EXPECT_EQ(list()->item(0)->text(), "pic_00 a.jpg");
    page->TimerUpdateHistory(); // the 31st
    EXPECT_EQ(list()->count(), 30);
    // The oldest row leaves at the front and the new one joins at the end, so every remaining file
    // moves up one row and pic_30 lands in row 29.
    EXPECT_EQ(list()->item(0)->text(), "pic_01 a.jpg");
    EXPECT_EQ(list()->item(29)->text(), "pic_30 a.jpg");
    // The visible text is the bare file name; the full path travels in Qt::UserRole. A row
    // inserted by hand needs that role too, as the menu test below shows.
    EXPECT_EQ(list()->item(29)->data(Qt::UserRole).toString(), dir.filePath("pic_30 a.jpg"));
    EXPECT_EQ(list()->item(29)->sizeHint(), QSize(125, 83));
}

TEST_F(PageFixture, MissingAndTextFilesAreDroppedForGood)
{
    const QString later = dir.filePath("later.jpg");
    // Queued first while the file does not exist, so the first tick meets it before the two
    // others.
    page->addToListWidget(later);
    page->addToListWidget(picture(1, "txt"));
    page->addToListWidget(picture(2));
    page->TimerUpdateHistory();
    picture(99); // not the same name; `later` never appears
    // The file now exists on disk, but its turn has passed. If a missing file were put back in the
    // queue, one of the next three ticks would list it and the name check would fail.
    QImage(8, 8, QImage::Format_RGB32).save(later, "JPEG");
    page->TimerUpdateHistory();
    page->TimerUpdateHistory();
    page->TimerUpdateHistory();
    EXPECT_EQ(names(), (QStringList{"pic_02 a.jpg"}));
    EXPECT_TRUE(page->pendingFiles().isEmpty());
}

TEST_F(PageFixture, MenusReachTheDesktopLayerAndDeleteKeepsFilesThatStay)
{
    RecordingDesktop desktop;
    const QString a = picture(1), b = picture(2);
    page->addToListWidget(a);
    page->addToListWidget(b);
    page->TimerUpdateHistory();
    page->TimerUpdateHistory();
    // The menu actions work on the current row, so a row has to be selected before each call.
    list()->setCurrentRow(0);
    page->openCurItemDir();
    page->openCurItem();
    EXPECT_EQ(desktop.calls, (QStringList{"folder " + a, "open " + a}));

    // A path that cannot be removed (here a folder) stays listed, with a log line.
    const QString stuck = dir.filePath("stuck.jpg");
    // A folder with a picture's name stands in for an undeletable file, since removing it as a
    // file fails on every platform. It is put into the list by hand, because it is no picture that
    // the queue would accept.
    ASSERT_TRUE(QDir().mkdir(stuck));
    auto *stuckItem = new QListWidgetItem("stuck.jpg");
    stuckItem->setData(Qt::UserRole, stuck);
    list()->insertItem(0, stuckItem);
    list()->setCurrentRow(0);
    LogCapture log;
    page->deleteCurItem();
    // Three rows are the folder plus the two pictures: the failed delete removed nothing.
    EXPECT_EQ(list()->count(), 3);
    EXPECT_TRUE(log.contains("Delete file failed, kept in the list: " + stuck));
    // takeItem() hands ownership to the caller, so the item has to be deleted here. The list is
    // then back to the two pictures, with `b` in the last row.
    delete list()->takeItem(0);
    list()->setCurrentRow(list()->count() - 1);
    page->deleteCurItem();
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_FALSE(names().contains("pic_02 a.jpg"));

    // A file gone from the disk: "Open included folder" does nothing.
    QFile::remove(a);
    ASSERT_EQ(list()->count(), 1);
    list()->setCurrentRow(0);
    page->openCurItemDir();
    // Still the two calls from the start of the test; the request for the vanished file added
    // none.
    EXPECT_EQ(desktop.calls.size(), 2);
}

TEST_F(PageFixture, ContextMenus)
{
    QStringList shown;
    auto previous = WidgetOnlinePreview::contextMenuRunner();
    // contextMenuRunner() returns a reference, so the runner can be swapped. The replacement notes
    // the entries and returns at once, where a real popup would wait for the user.
    WidgetOnlinePreview::contextMenuRunner() = [&](QMenu *m) {
        QStringList texts;
        for (QAction *a : m->actions())
            if (!a->isSeparator())
                texts << a->text();
        shown << texts.join('|');
    };
    page->resize(1200, 800);
    page->show();
    page->on__listWidget_customContextMenuRequested(QPoint(500, 50)); // empty list: nothing
    EXPECT_TRUE(shown.isEmpty());
    page->addToListWidget(picture(1));
    page->TimerUpdateHistory();
    // Lets the pending layout work run, so that visualItemRect() below gives the place where the
    // item really is.
    QApplication::processEvents();
    page->on__listWidget_customContextMenuRequested(list()->visualItemRect(list()->item(0)).center());
    // A point near the right edge lies beyond the single 125 pixel wide item, so it counts as
    // empty space and the menu holds just the entry that needs no item.
    page->on__listWidget_customContextMenuRequested(QPoint(list()->width() - 30, 10));
    EXPECT_EQ(shown, (QStringList{"Edit|Open included folder|Delete file|Clear history", "Clear history"}));
    // The runner outlives this test, while the lambda refers to the local `shown`; leaving it
    // installed would let a later menu write into a dead list.
    WidgetOnlinePreview::contextMenuRunner() = previous;
}

TEST_F(PageFixture, HistoryToggleAndFakeFullScreen)
{
    page->show();
    EXPECT_TRUE(page->isHistoryArrowDown());
    page->historyButton()->click();
    EXPECT_TRUE(list()->isHidden());
    EXPECT_FALSE(page->isHistoryArrowDown());
    page->EnterFakeFullScreen(true);
    EXPECT_TRUE(page->mainLayout()->infoArea()->isHidden());
    EXPECT_TRUE(page->historyButton()->isHidden());
    page->EnterFakeFullScreen(false);
    EXPECT_FALSE(list()->isHidden()); // shown again even though it was hidden before
    EXPECT_FALSE(page->mainLayout()->infoArea()->isHidden());
    EXPECT_TRUE(page->isHistoryArrowDown());
    page->mainLayout()->controlAreaButton()->click();
    EXPECT_TRUE(page->mainLayout()->controlArea()->isHidden());
    page->mainLayout()->controlAreaButton()->click();
    EXPECT_FALSE(page->mainLayout()->controlArea()->isHidden());
    EXPECT_EQ(page->title, "Preview");
    EXPECT_EQ(page->historyButton()->text(), "Record");
    // Folds the strip once more, so that the page is destroyed with its history hidden.
    page->historyButton()->click();
    // The destructor is what stores the state, so the page has to go before wop_history is read.
    page.reset();
    EXPECT_FALSE(wop_history);
}

// The fold buttons work through their slots connected by the form's object names: each click
// folds or opens its area exactly once, and the arrow follows.
TEST_F(PageFixture, FoldButtonsByTheirFormNames)
{
    struct Row
    {
        const char *button, *area, *areaClass;
        const char *arrowShown, *arrowHidden; // "arrow" property of the fold buttons, "" for the history icon
    };
    const Row rows[] = {
        {"_btnShowListIcon", "_listWidget", "QListWidget", "", ""},
        {"_btnShowControlArea", "_widgetControlArea", "WidgetOnlinePreview_ControlArea", "left", "right"},
        {"_btnShowInfoArea", "_widgetInfoArea", "WidgetOnlinePreview_ProArea", "right", "left"},
    };
    page->show();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.button);
        auto *button = page->findChild<QPushButton *>(QLatin1String(r.button));
        auto *area = page->findChild<QWidget *>(QLatin1String(r.area));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(area, nullptr);
        // The class name shows that the form holds the real area widget under this name, not a
        // plain QWidget.
        EXPECT_STREQ(area->metaObject()->className(), r.areaClass);
        // The areas start open, so the first click must hide and the second must show. A slot
        // connected twice would toggle twice per click and leave the area as it was.
        for (const bool hidden : {true, false}) {
            button->click();
            EXPECT_EQ(area->isHidden(), hidden);
            // An empty string marks the history row, whose arrow is asked from the page. For the
            // others, _btnShowControlArea for example reads "right" after the first click and
            // "left" after the second.
            if (*r.arrowShown)
                EXPECT_EQ(button->property("arrow").toString(), QLatin1String(hidden ? r.arrowHidden : r.arrowShown));
            else
                EXPECT_EQ(page->isHistoryArrowDown(), !hidden);
        }
    }
}

TEST(PageUseLast, HistoryStartsHiddenWithTheArrowUp)
{
    const LiveViewServices fakes = fakeControllers();
    struct Row
    {
        bool useLast, saved, shown;
    };
    // The first row shows that a saved "hidden" is ignored while UseLast is off; the other two
    // show the saved value being followed.
    for (const Row &r : {Row{false, false, true}, Row{true, false, false}, Row{true, true, true}}) {
        // Both globals are set before the page is built, and again in each pass, because the
        // destructor of the previous page stores wop_history.
        UseLast = r.useLast;
        wop_history = r.saved;
        WidgetOnlinePreview page(nullptr, &fakes);
        EXPECT_EQ(!page.historyList()->isHidden(), r.shown);
        EXPECT_EQ(page.isHistoryArrowDown(), r.shown);
    }
    UseLast = false;
}

TEST(DeviceDialog, SaveAcceptsCancelAndCloseReject)
{
    struct Row
    {
        const char *button;
        int result;
    };
    for (const Row &r : {Row{"_btnSave", QDialog::Accepted}, Row{"_btnClose", QDialog::Rejected},
                         Row{"_btnClose_2", QDialog::Rejected}}) {
        WidgetOnlinePreview_DeviceConfig d;
        // exec() blocks, so the click is queued first and runs inside the dialog's own event loop.
        // Capturing by reference works because exec() returns before `d` and `r` go out of scope.
        QTimer::singleShot(0, &d, [&d, &r] { d.findChild<QPushButton *>(r.button)->click(); });
        EXPECT_EQ(d.exec(), r.result) << r.button;
        EXPECT_EQ(d.userName(), "");
        EXPECT_EQ(d.passWord(), "");
    }
    WidgetOnlinePreview_DeviceConfig d;
    auto *addr = d.findChild<QLineEdit *>("_lineEditDeviceAddr");
    EXPECT_TRUE(addr->isReadOnly());
    EXPECT_EQ(d.findChild<QLineEdit *>("_lineEditPassWord")->echoMode(), QLineEdit::Password);
    // isHidden() is used here because the dialog itself is not shown yet: isVisible() would be
    // false for every child and prove nothing.
    EXPECT_TRUE(d.findChild<QComboBox *>("_comboBoxProtocol")->isHidden());
    EXPECT_TRUE(d.findChild<QLineEdit *>("_lineEditDeviceName")->isHidden());
    EXPECT_EQ(d.protocolIndex(), 0);
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    d.setProtocolVisible(true);
    d.setDeviceNameVisible(true);
    // A child counts as visible only when its window is shown, so this has to come before the
    // isVisible() checks.
    d.show();
    EXPECT_TRUE(d.findChild<QComboBox *>("_comboBoxProtocol")->isVisible());
    EXPECT_TRUE(d.findChild<QLineEdit *>("_lineEditDeviceName")->isVisible());
    d.hideDeviceAddr();
    EXPECT_FALSE(addr->isVisible());
}

} // namespace
