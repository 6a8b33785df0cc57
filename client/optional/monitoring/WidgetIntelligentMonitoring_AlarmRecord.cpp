/*
 * Shows alarm records page by page in a fixed pool of row widgets that are hidden and refilled,
 * never recreated after the constructor. Date buttons, page buttons and the search button set the
 * date range and page index, and on__btnSearch_clicked hands both to the controller. Found records
 * come back through addAlarmRecord, which fills the first hidden row, so the rows must be cleared
 * before each search. A status change travels the other way: a row's signal reaches
 * slotSetAlarmState, which writes it and then updates that row's label.
 */
#include "WidgetIntelligentMonitoring_AlarmRecord.h"

#include "ComboBoxStyle.h"
#include "WIM_Control.h"
#include "WidgetImgTip.h"
#include "WidgetIntelligentMonitoring_AlarmRecordItem.h"

#include "ui_WidgetIntelligentMonitoring_AlarmRecord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QListWidgetItem>

#include <limits>

WidgetIntelligentMonitoring_AlarmRecord::WidgetIntelligentMonitoring_AlarmRecord(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_AlarmRecord)
{
    // Besides building the widgets, setupUi connects the on_<object name>_<signal> slots by name,
    // so renaming such a slot or its widget silently breaks the link.
    m_ui->setupUi(this);
    setLayout(m_ui->_verticalLayoutMain);
    m_ui->_widgetFirstContainer->setLayout(m_ui->_horizontalLayoutFirstContainer);
    m_ui->_widgetSecContainer->setLayout(m_ui->_horizontalLayoutSecContainer);
    m_ui->_widgetBottomContainer->setLayout(m_ui->_horizontalLayoutBottomContainer);
    m_ui->_widgetFirstContainer->hide();

    m_ui->_btnLastWeek->setCheckable(true);
    m_ui->_btnLastMonth->setCheckable(true);
    m_dateGroup = new QButtonGroup(this);
    m_dateGroup->setExclusive(true);
    m_dateGroup->addButton(m_ui->_btnLastWeek, 0);
    m_dateGroup->addButton(m_ui->_btnLastMonth, 1);
    connect(m_dateGroup, &QButtonGroup::idClicked, this, &WidgetIntelligentMonitoring_AlarmRecord::quickSetDate);
    // setChecked does not emit idClicked, so the range has to be applied by hand. The button is
    // checked first because quickSetDate looks at the buttons and ignores its argument.
    m_ui->_btnLastWeek->setChecked(true);
    quickSetDate(0);

    m_pageButtons = {m_ui->_btnPageOne,   m_ui->_btnPageTwo,   m_ui->_btnPageThree, m_ui->_btnPageFour,
                     m_ui->_btnPageFive,  m_ui->_btnPageSix,   m_ui->_btnPageSeven, m_ui->_btnPageEight,
                     m_ui->_btnPageNine,  m_ui->_btnPageTen};
    m_pageGroup = new QButtonGroup(this);
    m_pageGroup->setExclusive(true);
    // Each button's id is its position in m_pageButtons, 0 to 9; quickSetPage and
    // relabelPageButtons count on the list running from the first button to the tenth.
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        m_pageButtons[i]->setCheckable(true);
        m_pageGroup->addButton(m_pageButtons[i], i);
    }
    connect(m_pageGroup, &QButtonGroup::idClicked, this, &WidgetIntelligentMonitoring_AlarmRecord::quickSetPage);
    m_ui->_btnPageOne->setChecked(true);

    // The order matters, because the entry's index goes to the controller as the filter. It is not
    // the status number of a row: real alarm is index 2 here but status 1 in a record. Filling an
    // empty box also moves its index to 0, at a time when m_control is still null and the slot
    // does nothing.
    for (const char *text : {"全部", "未处理", "真实报警", "不处理"})
        m_ui->_cbSelectStatus->addItem(QString::fromUtf8(text));

    // m_rows and m_items grow together, so the same index gives a list row and the widget inside
    // it. The list owns both, which is why the destructor does not delete them. The size hint is
    // needed because a list row does not take its height from the widget placed on it.
    for (int i = 0; i < _pageSize; ++i) {
        auto *row = new QListWidgetItem(m_ui->_listWidget);
        auto *item = new WidgetIntelligentMonitoring_AlarmRecordItem;
        connect(item, &WidgetIntelligentMonitoring_AlarmRecordItem::signalSetAlarmState, this,
                &WidgetIntelligentMonitoring_AlarmRecord::slotSetAlarmState);
        m_ui->_listWidget->setItemWidget(row, item);
        row->setSizeHint(item->minimumSize());
        row->setHidden(true);
        m_rows << row;
        m_items << item;
    }
    // Must follow the filling of m_pageButtons, since the style is applied by looping over that
    // list.
    applyStyleSheets();
}

WidgetIntelligentMonitoring_AlarmRecord::~WidgetIntelligentMonitoring_AlarmRecord()
{
    // m_control is a QPointer and turns null if the controller is destroyed first, so this check
    // also covers that order of destruction.
    if (m_control)
        m_control->DisConnectDataBase();
    delete m_ui;
}

void WidgetIntelligentMonitoring_AlarmRecord::applyStyleSheets()
{
    // %1 takes the container's object name, which keeps the gradient on the container itself
    // instead of spreading to its child widgets; the QLabel part does reach the labels inside.
    const QString strip = QStringLiteral(
        "QWidget#%1{background-color:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgba(63,63,63,255),"
        "stop:1 rgba(50,50,50,255));}QLabel{color:white;}");
    m_ui->_widgetSecContainer->setAttribute(Qt::WA_StyledBackground, true);
    m_ui->_widgetBottomContainer->setAttribute(Qt::WA_StyledBackground, true);
    m_ui->_widgetSecContainer->setStyleSheet(strip.arg(QStringLiteral("_widgetSecContainer")));
    m_ui->_widgetBottomContainer->setStyleSheet(strip.arg(QStringLiteral("_widgetBottomContainer")));

    const QString checkable = QStringLiteral(
        "QPushButton{color:white;border:1px solid #f0f0f0;background:transparent;}"
        "QPushButton:hover{background-color:rgb(92,150,92);}"
        "QPushButton:checked{background-color:rgb(92,185,92);}");
    m_ui->_btnLastWeek->setStyleSheet(checkable);
    m_ui->_btnLastMonth->setStyleSheet(checkable);
    for (QPushButton *b : qAsConst(m_pageButtons))
        b->setStyleSheet(checkable);

    const QString imageButton = QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}");
    m_ui->_btnSearch->setStyleSheet(imageButton);
    m_ui->_btnPreviousSomePage->setStyleSheet(imageButton);
    m_ui->_btnNextSomePage->setStyleSheet(imageButton);

    m_ui->_cbSelectStatus->setStyleSheet(comboBoxStyleSheet());

    m_ui->_listWidget->setAlternatingRowColors(true);
    m_ui->_listWidget->setStyleSheet(QStringLiteral(
        "QListWidget{background-color:#606060;alternate-background-color:#505050;}"
        "QListWidget::item:selected{background-color:rgb(120,120,120);border:1px solid #787878;}"
        "QListWidget::item:hover{background-color:rgb(115,115,115);}"
        "QScrollBar:vertical{width:20px;background:white;border:4px solid white;margin:12px 0px 12px 0px;}"
        "QScrollBar::handle:vertical{background:black;border-radius:4px;min-height:15px;}"
        "QScrollBar::sub-line:vertical{background:white;height:12px;subcontrol-position:top;subcontrol-origin:margin;}"
        "QScrollBar::add-line:vertical{background:white;height:12px;subcontrol-position:bottom;subcontrol-origin:margin;}"
        "QScrollBar::up-arrow:vertical{image:url(:/Image/res/设备列表/箭头 向上.png);width:15px;height:11px;}"
        "QScrollBar::down-arrow:vertical{image:url(:/Image/res/设备列表/箭头 向下.png);width:15px;height:11px;}"));
}

void WidgetIntelligentMonitoring_AlarmRecord::addAlarmRecord(int id, int cameraNo, const QString &time,
                                                            const QString &description, const QString &pictureUrl,
                                                            const QString &boxes, int status)
{
    // Takes the topmost hidden row. After clearRecords that is row 0, then 1 and so on, which
    // keeps the rows in the order the records arrive.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i]->isHidden())
            continue;
        WidgetIntelligentMonitoring_AlarmRecordItem *item = m_items[i];
        // The picture server is set before setAlarmRecord, because that call starts loading the
        // picture. Setting it for each record lets a reused row follow a changed server.
        if (m_control)
            item->tip()->setPictureServer(m_control->pictureServer());
        item->setAlarmRecord(id, cameraNo, time, description, pictureUrl, boxes, status);
        m_rows[i]->setHidden(false);
        return;
    }
    // More rows than the page holds: the controller asks for at most a page, so this is noise.
}

void WidgetIntelligentMonitoring_AlarmRecord::clearRecords()
{
    // Hiding is what marks a row as free for addAlarmRecord; the old contents stay in the widget
    // until the next record overwrites them.
    for (QListWidgetItem *row : qAsConst(m_rows))
        row->setHidden(true);
}

// Reads the checked button rather than the id. With today the 20th, the week button gives the 15th
// to the 20th, six calendar days once the search has added its day limits.
void WidgetIntelligentMonitoring_AlarmRecord::quickSetDate(int)
{
    const QDate now = today();
    // "Last week" reaches five days back, as the page has always counted it.
    if (m_ui->_btnLastWeek->isChecked()) {
        m_ui->_dateEditEnd->setDate(now);
        m_ui->_dateEditBegin->setDate(now.addDays(-5));
    } else if (m_ui->_btnLastMonth->isChecked()) {
        m_ui->_dateEditEnd->setDate(now);
        m_ui->_dateEditBegin->setDate(now.addDays(-30));
    }
}

void WidgetIntelligentMonitoring_AlarmRecord::relabelPageButtons()
{
    // Labels count from 1 while page indexes count from 0: in group 2 the fourth button (i = 3)
    // reads 24 and stands for index 23.
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setText(QString::number(qint64(i) + 10 * qint64(_pageGroup) + 1));
}

// Works out the page index from the checked button and the current group, then searches at once.
// The argument is ignored, so callers must check the wanted button first.
void WidgetIntelligentMonitoring_AlarmRecord::quickSetPage(int)
{
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        if (m_pageButtons[i]->isChecked()) {
            _curPageIndex = i + 10 * _pageGroup;
            break;
        }
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: _curPageIndex:%1").arg(_curPageIndex);
    on__btnSearch_clicked();
}

void WidgetIntelligentMonitoring_AlarmRecord::on__btnPreviousSomePage_clicked()
{
    // Group 0 is the first, so _pageGroup never goes below zero and neither does the page index.
    if (_pageGroup < 1)
        return;
    --_pageGroup;
    relabelPageButtons();
    m_ui->_btnPageOne->setChecked(true);
    quickSetPage(0);
}

void WidgetIntelligentMonitoring_AlarmRecord::on__btnNextSomePage_clicked()
{
    // The page index must stay an int: groups stop where ten more pages would not fit.
    if (_pageGroup >= (std::numeric_limits<int>::max() - 9) / 10)
        return;
    ++_pageGroup;
    relabelPageButtons();
    // Moving by a group lands on its first page. The exclusive group unchecks the former button,
    // and quickSetPage is called directly because setChecked emits no idClicked.
    m_ui->_btnPageOne->setChecked(true);
    quickSetPage(0);
}

void WidgetIntelligentMonitoring_AlarmRecord::on__btnSearch_clicked()
{
    if (!m_control)
        return;
    // The database is connected on demand. If that fails, the slot returns before clearRecords, so
    // the rows of the last search stay visible.
    if (!m_control->IsDataBaseOpen())
        m_control->ConnectDataBase();
    if (!m_control->IsDataBaseOpen())
        return;
    // Both end days count in full, from the first second of the begin date to the last second of
    // the end date.
    const QString begin = m_ui->_dateEditBegin->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString end = m_ui->_dateEditEnd->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    clearRecords();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_control->SearchAlarmRecord(begin, end, _pageSize, _curPageIndex);
    QApplication::restoreOverrideCursor();
}

void WidgetIntelligentMonitoring_AlarmRecord::slotSetAlarmState(int id, int cameraNo, int status)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: slotSetAlarmState id:%1 cameraNo:%2 status:%3")
                              .arg(id)
                              .arg(cameraNo)
                              .arg(status);
    // sender() is the row whose button was clicked. Called directly, outside a signal, it gives
    // null: the status is still written, but no label changes.
    auto *item = qobject_cast<WidgetIntelligentMonitoring_AlarmRecordItem *>(sender());
    if (!m_control)
        return;
    if (!m_control->IsDataBaseOpen())
        m_control->ConnectDataBase();
    if (!m_control->IsDataBaseOpen()) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: slotSetAlarmState not written, no database connection, id:%1").arg(id);
        return;
    }
    // The label shows what the database holds: a write that fails leaves it as it was.
    if (!m_control->SetAlarmState(id, cameraNo, status)) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: slotSetAlarmState failed, status kept id:%1").arg(id);
        return;
    }
    if (item)
        item->showAlarmStatus(status);
}

void WidgetIntelligentMonitoring_AlarmRecord::on__cbSelectStatus_currentIndexChanged(int index)
{
    // Passes on the filter without starting a search from this slot.
    if (m_control)
        m_control->SetAlarmStatusFilter(index);
}
