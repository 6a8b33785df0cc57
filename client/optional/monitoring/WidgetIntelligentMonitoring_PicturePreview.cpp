#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "ui_WidgetIntelligentMonitoring_PicturePreview.h"

#include <QActionGroup>
#include <QCursor>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

int activeCellIndex = 0;
bool wallMaximised = false;
bool alarmSoundEnabled = true;

namespace {
// The sound switch's bullhorn, grey when off and red when on.
QPixmap bullhorn(const QColor &color)
{
    QPixmap pixmap(30, 30);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPainterPath horn;
    horn.moveTo(5, 11);
    horn.lineTo(11, 11);
    horn.lineTo(23, 4);
    horn.lineTo(23, 26);
    horn.lineTo(11, 19);
    horn.lineTo(5, 19);
    horn.closeSubpath();
    p.drawPath(horn);
    p.drawRect(QRectF(9, 19, 4, 7));
    p.setPen(QPen(color, 2));
    p.drawLine(QPointF(25.5, 11), QPointF(25.5, 19));
    return pixmap;
}
} // namespace

WidgetIntelligentMonitoring_PicturePreview::WidgetIntelligentMonitoring_PicturePreview(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_PicturePreview)
{
    m_ui->setupUi(this);
    m_grid = new QGridLayout(m_ui->_widgetMainContainer);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_rows = m_cols = 1;

    for (int i = 0; i < kCellCount; ++i) {
        auto *cell = new WidgetIntelligentMonitoring_PictureItem(this);
        cell->hide();
        cell->setIndex(i);
        m_cells.append(cell);
    }

    m_menu = new QMenu(this);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    using Slot = void (WidgetIntelligentMonitoring_PicturePreview::*)();
    const Slot choices[] = {
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow1,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow2,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow3,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow4,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow5,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow6,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow7,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow8,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow9,
        &WidgetIntelligentMonitoring_PicturePreview::slot_ChangeSplitWindow10,
    };
    for (int n = 1; n <= 10; ++n) {
        QAction *action = m_menu->addAction(QStringLiteral("切换 %1*%1").arg(n));
        connect(action, &QAction::triggered, this, choices[n - 1]);
        action->setCheckable(true);
        group->addAction(action);
        // The check mark starts on the grid the wall starts with.
        action->setChecked(n == 3);
    }

    m_ui->_btnAlarmSound->setCheckable(true);
    m_ui->_btnAlarmSound->setChecked(alarmSoundEnabled);
    QIcon horn;
    horn.addPixmap(bullhorn(QColor(0x9e, 0x91, 0x93)), QIcon::Normal, QIcon::Off);
    horn.addPixmap(bullhorn(QColor(0xf2, 0x07, 0x2a)), QIcon::Normal, QIcon::On);
    m_ui->_btnAlarmSound->setIcon(horn);
    m_ui->_btnAlarmSound->setIconSize(QSize(30, 30));

    setGrid(3, 3);
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_cells)) {
        connect(cell, &WidgetIntelligentMonitoring_PictureItem::singal_ShowConfigMenu, this,
                &WidgetIntelligentMonitoring_PicturePreview::slot_ShowConfigMenu);
        connect(cell, &WidgetIntelligentMonitoring_PictureItem::singal_SetActiveWnd, this,
                &WidgetIntelligentMonitoring_PicturePreview::slot_SetActiveWnd);
        connect(cell, &WidgetIntelligentMonitoring_PictureItem::singal_SetWndMax, this,
                &WidgetIntelligentMonitoring_PicturePreview::slot_SetWndMax);
    }
    slot_SetActiveWnd(activeCellIndex);

    m_ui->_widgetTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTopContainer{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1,"
        " stop:0 rgba(63, 63, 63, 255), stop:1 rgba(51, 51, 51, 255));} QLabel{color:white;}"));
    const QString buttons = QStringLiteral(
        "QPushButton{color:white; border-image: url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image: url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image: url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{color:gray; border-image: url(:/Image/res/系统配置/Button_disbled.png);}");
    m_ui->_btnStartMonitor->setStyleSheet(buttons);
    m_ui->_btnStopMonitor->setStyleSheet(buttons);
    m_ui->_btnAlarmSound->setStyleSheet(QStringLiteral("QPushButton{border:none; background:transparent;}"));
    m_ui->_widgetMainContainer->setStyleSheet(QStringLiteral("background-color: rgb(33, 33, 33);"));
}

WidgetIntelligentMonitoring_PicturePreview::~WidgetIntelligentMonitoring_PicturePreview()
{
    stopAllCells();
    delete m_ui;
}

WidgetIntelligentMonitoring_PictureItem *WidgetIntelligentMonitoring_PicturePreview::cell(int index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void WidgetIntelligentMonitoring_PicturePreview::clearGrid()
{
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_shown)) {
        m_grid->removeWidget(cell);
        cell->hide();
    }
    m_shown.clear();
}

void WidgetIntelligentMonitoring_PicturePreview::setGrid(int rows, int cols)
{
    clearGrid();
    if (rows >= 1 && cols >= 1 && rows * cols <= kCellCount) {
        m_rows = rows;
        m_cols = cols;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                WidgetIntelligentMonitoring_PictureItem *cell = m_cells.at(r * cols + c);
                m_grid->addWidget(cell, r, c);
                m_shown.append(cell);
            }
        }
        for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_shown))
            cell->show();
    }
    if (activeCellIndex >= m_shown.size()) {
        activeCellIndex = 0;
        slot_SetActiveWnd(activeCellIndex);
    }
}

void WidgetIntelligentMonitoring_PicturePreview::stopAllCells()
{
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_cells)) {
        if (cell->downloadThread())
            cell->downloadThread()->RequestEnd();
    }
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_cells)) {
        if (cell->downloadThread())
            cell->downloadThread()->AwaitEnd();
    }
}

void WidgetIntelligentMonitoring_PicturePreview::setCellCamera(int index, const CameraInfoRecord &record)
{
    if (WidgetIntelligentMonitoring_PictureItem *c = cell(index))
        c->setCamera(record);
}

void WidgetIntelligentMonitoring_PicturePreview::setCellPictureUrl(int index, const QString &url)
{
    WidgetIntelligentMonitoring_PictureItem *c = cell(index);
    if (!c)
        return;
    while (m_urls.size() <= index)
        m_urls.append(QString());
    m_urls[index] = url;
    c->setPictureUrl(url);
}

void WidgetIntelligentMonitoring_PicturePreview::setCellAlarm(int index, int count)
{
    WidgetIntelligentMonitoring_PictureItem *c = cell(index);
    if (!c)
        return;
    while (m_alarms.size() <= index)
        m_alarms.append(-1);
    m_alarms[index] = count;
    c->setAlarm(count > 0);
}

void WidgetIntelligentMonitoring_PicturePreview::setAlarmSound(AlarmSound *sound)
{
    for (WidgetIntelligentMonitoring_PictureItem *c : m_cells)
        c->setAlarmSound(sound);
}

void WidgetIntelligentMonitoring_PicturePreview::setDownloadLimit(int ms)
{
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_cells))
        cell->setDownloadLimit(ms);
}

// Not modal: the wall may go while its menu is open.
void WidgetIntelligentMonitoring_PicturePreview::slot_ShowConfigMenu()
{
    m_menu->popup(QCursor::pos());
}

void WidgetIntelligentMonitoring_PicturePreview::slot_SetActiveWnd(int)
{
    for (WidgetIntelligentMonitoring_PictureItem *cell : qAsConst(m_cells))
        cell->refreshActiveFrame();
}

void WidgetIntelligentMonitoring_PicturePreview::slot_SetWndMax()
{
    const bool wasMaximised = wallMaximised;
    wallMaximised = !wallMaximised;
    if (wasMaximised) {
        setGrid(m_rows, m_cols);
        return;
    }
    clearGrid();
    if (activeCellIndex >= 0 && activeCellIndex < kCellCount) {
        WidgetIntelligentMonitoring_PictureItem *cell = m_cells.at(activeCellIndex);
        m_grid->addWidget(cell, 0, 0);
        m_shown.append(cell);
        cell->show();
    }
}

void WidgetIntelligentMonitoring_PicturePreview::on__btnStartMonitor_clicked() { emit signal_EnableMonitor(true); }
void WidgetIntelligentMonitoring_PicturePreview::on__btnStopMonitor_clicked() { emit signal_EnableMonitor(false); }
void WidgetIntelligentMonitoring_PicturePreview::on__btnAlarmSound_clicked() { alarmSoundEnabled = !alarmSoundEnabled; }
