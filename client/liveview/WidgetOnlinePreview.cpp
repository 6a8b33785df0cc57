/*
 * Builds the live-view page, hands its parts to the page controller and keeps the strip of
 * captured files below the video. New paths enter a queue through addToListWidget(), and a 300 ms
 * timer turns them one by one into thumbnail entries, dropping the oldest above the limit. Each
 * entry carries its full path, which the open, show-in-folder and delete actions read back from
 * the current item. Whether the strip is shown is kept in wop_history when the page is destroyed
 * and restored when UseLast is set.
 */
#include "WidgetOnlinePreview.h"

#include "LiveViewServices.h"
#include "WOP_control.h"
#include "WidgetOnlinePreview_ProArea.h"

#include "DebugExeParams.h"
#include "DesktopShell.h"
#include "FileHelpers.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_Main.h"
#include "ui_WidgetOnlinePreview.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

namespace {
const QString ArrowDown = QStringLiteral(":/Image/res/SnapVideos/箭头 向下.png");
const QString ArrowUp = QStringLiteral(":/Image/res/SnapVideos/箭头 向上.png");
} // namespace

std::function<void(QMenu *)> &WidgetOnlinePreview::contextMenuRunner()
{
    // The function-local static is built at first use and returned by reference, so an assignment
    // to the result replaces the runner for every page. exec() blocks until the menu closes.
    static std::function<void(QMenu *)> run = [](QMenu *menu) { menu->exec(QCursor::pos()); };
    return run;
}

WidgetOnlinePreview::WidgetOnlinePreview(QWidget *parent, const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview)
{
    // Must come before setupUi(): the widgets the form creates look for the services on their
    // ancestors while they are being constructed.
    LiveViewServices::holdOn(this, services);
    ui->setupUi(this);
    m_widgetMain = ui->_widgetMain;
    m_btnShowListIcon = ui->_btnShowListIcon;
    m_listWidget = ui->_listWidget;

    // The page's controller, a child of the page, gets every piece of the page, then wires them.
    m_pageController = new WOP_control();
    m_pageController->setParent(this);
    m_pageController->setPage(this);
    m_pageController->setMainArea(m_widgetMain);
    m_pageController->setControlArea(m_widgetMain->controlArea());
    m_pageController->setToolBar(m_widgetMain->center());
    m_pageController->setVideoGrid(m_widgetMain->videoGrid());
    m_pageController->setAnalysisPanel(qobject_cast<WidgetOnlinePreview_ProArea *>(m_widgetMain->infoArea()));
    m_pageController->initConnections();

    title = UiTextTable::text(5 /* "Preview" */);
    icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_online preview.png"), QSize(), QIcon::Selected, QIcon::Off);
    icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_online preview_down.png"), QSize(), QIcon::Selected,
                 QIcon::On);
    m_btnShowListIcon->setText(UiTextTable::text(425 /* "Record" */));

    m_emptyAreaMenu = new QMenu(this);
    QAction *clear = m_emptyAreaMenu->addAction(UiTextTable::text(426 /* "Clear history" */));
    connect(clear, &QAction::triggered, this, &WidgetOnlinePreview::ClearlistWidget);
    m_itemMenu = new QMenu(this);
    QAction *edit = m_itemMenu->addAction(UiTextTable::text(193 /* "Edit" */));
    QAction *folder = m_itemMenu->addAction(UiTextTable::text(427 /* "Open included folder" */));
    m_itemMenu->addSeparator();
    QAction *del = m_itemMenu->addAction(UiTextTable::text(428 /* "Delete file" */));
    // Both menus share this one action, so its single connection serves both. Adding it here does
    // not move ownership; it still belongs to m_emptyAreaMenu.
    m_itemMenu->addAction(clear);
    connect(edit, &QAction::triggered, this, &WidgetOnlinePreview::openCurItem);
    connect(folder, &QAction::triggered, this, &WidgetOnlinePreview::openCurItemDir);
    connect(del, &QAction::triggered, this, &WidgetOnlinePreview::deleteCurItem);

    setHistoryArrow(true);

    m_historyTimer = new QTimer(this);
    connect(m_historyTimer, &QTimer::timeout, this, &WidgetOnlinePreview::TimerUpdateHistory);
    m_historyTimer->start(300);

    // Runs after setHistoryArrow(true), so the saved state overrides the default and list and
    // arrow agree.
    if (UseLast) {
        m_listWidget->setVisible(wop_history);
        setHistoryArrow(wop_history);
    }
}

WidgetOnlinePreview::~WidgetOnlinePreview()
{
    m_historyTimer->stop();
    // isHidden() reads the list's own flag. isVisible() would also be false whenever the page
    // itself is out of sight, and a shown list would then be saved as hidden.
    wop_history = !m_listWidget->isHidden();
    delete ui;
}

void WidgetOnlinePreview::setHistoryArrow(bool down)
{
    m_arrowDown = down;
    m_btnShowListIcon->setIcon(QIcon(down ? ArrowDown : ArrowUp));
}

// Only queues the path. The file is checked and its thumbnail made at a later timer tick, so a
// burst of captures is spread over several ticks.
void WidgetOnlinePreview::addToListWidget(const QString &path)
{
    qInfo().noquote() << QStringLiteral("addToListWidget ") + path;
    m_pending.append(path);
}

void WidgetOnlinePreview::EnterFakeFullScreen(bool on)
{
    qInfo().noquote() << QStringLiteral("EnterFakeFullScreen") << (on ? "true" : "false");
    m_widgetMain->setInfoAreaVisible(!on);
    m_btnShowListIcon->setVisible(!on);
    m_listWidget->setVisible(!on);
    // Leaving shows the list whatever its state was before, so the arrow is set to match.
    if (!on)
        setHistoryArrow(true);
}

// Takes at most one path per tick, oldest first. The path leaves the queue whether or not it
// produced an entry, so a missing file or one without a thumbnail is dropped instead of blocking
// those behind it.
void WidgetOnlinePreview::TimerUpdateHistory()
{
    if (!m_pending.isEmpty()) {
        const QString path = m_pending.first();
        if (QFileInfo::exists(path)) {
            const QIcon thumb = fileThumbnailIcon(path, 100, 60);
            if (!thumb.isNull()) {
                auto *item = new QListWidgetItem(thumb, QFileInfo(path).fileName());
                item->setSizeHint(QSize(125, 83));
                // The visible text is only the file name; the actions need this full path.
                item->setData(Qt::UserRole, path);
                m_listWidget->addItem(item);
                m_listWidget->update();
            }
        }
        m_pending.removeFirst();
    }
    // A tick adds at most one entry, so removing one is enough: 31 goes back to 30. Entries are
    // appended, which makes row 0 the oldest. takeItem() gives up ownership, hence the delete.
    if (m_listWidget->count() > MaxHistoryItems)
        delete m_listWidget->takeItem(0);
}

void WidgetOnlinePreview::on__btnShowListIcon_clicked()
{
    if (m_listWidget->isHidden()) {
        m_listWidget->show();
        setHistoryArrow(true);
    } else {
        m_listWidget->hide();
        setHistoryArrow(false);
    }
}

void WidgetOnlinePreview::on__listWidget_itemDoubleClicked(QListWidgetItem *item)
{
    // The comparison is for equality, so a double click with another button held as well opens
    // nothing.
    if (item && QApplication::mouseButtons() == Qt::LeftButton)
        DesktopShell::instance().openFile(item->data(Qt::UserRole).toString());
}

void WidgetOnlinePreview::on__listWidget_customContextMenuRequested(const QPoint &pos)
{
    // The position only chooses the menu; the item menu's actions work on currentItem(). An empty
    // list gets no menu, as there is nothing to clear.
    if (m_listWidget->itemAt(pos))
        contextMenuRunner()(m_itemMenu);
    else if (m_listWidget->count() > 0)
        contextMenuRunner()(m_emptyAreaMenu);
}

void WidgetOnlinePreview::ClearlistWidget()
{
    m_listWidget->clear();
}

void WidgetOnlinePreview::openCurItem()
{
    if (QListWidgetItem *item = m_listWidget->currentItem())
        DesktopShell::instance().openFile(item->data(Qt::UserRole).toString());
}

void WidgetOnlinePreview::openCurItemDir()
{
    QListWidgetItem *item = m_listWidget->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (!path.isEmpty() && QFileInfo::exists(path))
        DesktopShell::instance().showInFolder(path);
}

void WidgetOnlinePreview::deleteCurItem()
{
    QListWidgetItem *item = m_listWidget->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    // The result of remove() is not used; whether the file still exists decides. A file that was
    // already gone therefore loses its entry too.
    QFile::remove(path);
    // The item goes only with its file: a file that is still there stays listed.
    if (QFileInfo::exists(path)) {
        qWarning().noquote() << QStringLiteral("Delete file failed, kept in the list: ") + path;
        return;
    }
    delete m_listWidget->takeItem(m_listWidget->row(item));
}

// A QWidget subclass with its own paintEvent() has to draw PE_Widget itself, or a style sheet's
// background and border would not appear.
void WidgetOnlinePreview::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
