/*
 * Shows alarms page by page in a table. Search, paging, a new page size and clear-all each adjust
 * m_pageIndex and then call refreshPage, which counts again, corrects the index and has the
 * published controller fill the rows. A row carries its picture path as a property of the label in
 * column 6, and preview, export and delete read it from there. The action buttons stay disabled
 * until the device list has been refreshed with a controller present.
 */
#include "WidgetLogManagement_AlarmList.h"

#include "AlarmPictureDir.h"
#include "ImageLabel.h"
#include "ProgramSettings.h"
#include "UiTextTable.h"
#include "WLM_Control.h"
#include "ui_WidgetLogManagement_AlarmList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>

namespace {

// The dark look of the trend chart's containers.
QString darkContainerStyle()
{
    return QStringLiteral(
        "QWidget{color:white;background-color:rgb(60,60,60);}"
        "QWidget:disabled{color:rgb(150,150,150);}"
        "QPushButton{border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"
        "QComboBox{font:11pt \"Microsoft YaHei\";height:25px;border-radius:4px;border:1px solid rgb(100,100,100);"
        "color:white;background-color:rgb(72,72,73);}"
        "QSpinBox,QDateTimeEdit{border-radius:4px;height:24px;min-width:40px;background-color:rgb(68,69,73);}");
}

QString tableStyle()
{
    return QStringLiteral(
        "QTableWidget{color:white;background-color:rgb(49,49,49);selection-background-color:rgb(128,128,128);"
        "gridline-color:rgb(111,111,111);}"
        "QScrollBar:vertical{width:20px;background-color:rgb(49,49,49);}"
        "QScrollBar::handle:vertical{border-image:url(:/Image/res/滚动条/scroll_handle_v.png);min-height:20px;}"
        "QScrollBar::sub-line:vertical{height:20px;border-image:url(:/Image/res/滚动条/arrow_up.png);}"
        "QScrollBar::add-line:vertical{height:20px;border-image:url(:/Image/res/滚动条/arrow_down.png);}"
        "QScrollBar:horizontal{height:20px;background-color:rgb(49,49,49);}"
        "QScrollBar::handle:horizontal{border-image:url(:/Image/res/滚动条/scroll_handle_h.png);min-width:20px;}"
        "QScrollBar::sub-line:horizontal{width:20px;border-image:url(:/Image/res/滚动条/arrow_left.png);}"
        "QScrollBar::add-line:horizontal{width:20px;border-image:url(:/Image/res/滚动条/arrow_right.png);}");
}

QString headerStyle()
{
    return QStringLiteral("QHeaderView{background-color:rgb(49,49,49);}"
                          "QHeaderView::section{color:white;background-color:rgb(60,60,60);padding-left:4px;"
                          "border:1px solid #6c6c6c;}"
                          "QHeaderView::section:checked{background-color:rgb(80,80,80);}");
}

// A folder as it really is on disk, with a closing "/"; empty when it does not exist.
QString canonicalFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QString c = QFileInfo(folder).canonicalFilePath();
    if (c.isEmpty())
        return {};
    // The closing slash keeps a sibling folder from matching a prefix test: without it "/data/img"
    // would also accept "/data/img2/a.jpg".
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

} // namespace

WidgetLogManagement_AlarmList::Hooks &WidgetLogManagement_AlarmList::hooks()
{
    // One set for the whole program, shared by every instance. A function left unset tests false,
    // and the caller uses its default.
    static Hooks h;
    return h;
}

WidgetLogManagement_AlarmList::WidgetLogManagement_AlarmList(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetLogManagement_AlarmList)
{
    ui->setupUi(this);
    setLayout(ui->_gridLayout);
    ui->layoutWidget->hide(); // empty once its layout belongs to the page
    on__btnLastDay_clicked();
    setupTable();
    applyStyles();
}

WidgetLogManagement_AlarmList::~WidgetLogManagement_AlarmList()
{
    delete ui;
}

void WidgetLogManagement_AlarmList::setupTable()
{
    QTableWidget *t = ui->_tableWidget;
    // Other methods address columns by number: 5 is tested for the selection and 6 holds the
    // picture label. Moving a column means changing those too.
    t->setColumnCount(7);
    t->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("Ip"), QStringLiteral("名称"),
                                  QStringLiteral("报警时间"), QStringLiteral("类型"), QStringLiteral("报警高温"),
                                  QStringLiteral("红外图片")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected, which lets selectedPictureRows judge a row by a single cell.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    ui->_comboBoxItemCountEveryPage->addItems(
        {QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"), QStringLiteral("200")});
    ui->_comboBoxItemCountEveryPage->setCurrentText(QStringLiteral("50"));
    // Filling the combo box and choosing 50 has already run the page-size slot through setupUi's
    // by-name connections. These lines set the state "nothing searched": index -1 of 0 pages.
    m_total = 0;
    m_pageIndex = -1;
    m_pageCount = 0;
    m_pageSize = 50;
    setActionsEnabled(false);
}

void WidgetLogManagement_AlarmList::applyStyles()
{
    // A QWidget subclass does not paint the background of its style sheet unless this attribute is
    // set.
    ui->_widgetTopContainer->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetBottomContainer->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetTopContainer->setStyleSheet(darkContainerStyle());
    ui->_widgetBottomContainer->setStyleSheet(darkContainerStyle());
    ui->_tableWidget->setStyleSheet(tableStyle());
    ui->_tableWidget->horizontalHeader()->setStyleSheet(headerStyle());
    // The preview's empty area in the page's dark tone rather than a white field.
    ui->_labelImage->setAttribute(Qt::WA_StyledBackground);
    ui->_labelImage->setStyleSheet(QStringLiteral("background-color:rgb(49,49,49)"));
}

void WidgetLogManagement_AlarmList::setActionsEnabled(bool on)
{
    // The casts give the braced list one common element type, without which the loop would not
    // compile. The device refresh button is left out because it is the one that enables the
    // others.
    for (QWidget *w : {static_cast<QWidget *>(ui->_btnSearch), static_cast<QWidget *>(ui->_btnExport),
                       static_cast<QWidget *>(ui->_btnClear), static_cast<QWidget *>(ui->_btlClearAll),
                       static_cast<QWidget *>(ui->_btnNextPage), static_cast<QWidget *>(ui->_btnPreviousPage),
                       static_cast<QWidget *>(ui->_convertPageNo)})
        w->setEnabled(on);
}

QString WidgetLogManagement_AlarmList::picturePath(const QTableWidget *table, int row)
{
    if (!table)
        return {};
    // A row out of range or without a label gives a null pointer here, and so an empty path.
    const auto *label = qobject_cast<const QLabel *>(table->cellWidget(row, 6));
    return label ? label->property(WLM_Control::kPicturePathProperty).toString() : QString();
}

bool WidgetLogManagement_AlarmList::isProgramPicture(const QString &path)
{
    // Links and ".." are resolved first, so a path such as folder/../other.jpg is judged by where
    // it really lies. A file that does not exist has no canonical path and is refused.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString &folder : {readTextSetting(defaultImgPath), alarmPictureDir()}) {
        const QString root = canonicalFolder(folder);
        // The test for an empty root is essential: every string starts with an empty one, so an
        // unset or missing folder would otherwise accept any file.
        if (!root.isEmpty() && file.startsWith(root))
            return true;
    }
    return false;
}

void WidgetLogManagement_AlarmList::on__btnFreshDeviceList_clicked()
{
    WLM_Control *c = WLM_Control::published();
    if (!c) {
        setActionsEnabled(false);
        return;
    }
    // This class never writes the two maps itself; it hands them over here and again with each
    // search.
    c->RefreshDeviceListAlarm(ui->_comboBoxDeviceList, m_macToIp, m_macToName);
    setActionsEnabled(true);
}

void WidgetLogManagement_AlarmList::setRange(int daysBack)
{
    // Whole days, today included: 7 days back on 15 March gives 8 March 00:00:00 to 15 March
    // 23:59:59. Only the fields change; the table waits for a search.
    const QDate today = hooks().today ? hooks().today() : QDate::currentDate();
    ui->_dateTimeEditPrevious->setDateTime(QDateTime(today.addDays(-daysBack), QTime(0, 0, 0)));
    ui->_dateTimeEditNext->setDateTime(QDateTime(today, QTime(23, 59, 59)));
}

void WidgetLogManagement_AlarmList::on__btnLastDay_clicked() { setRange(0); }
void WidgetLogManagement_AlarmList::on__btnLastWeek_clicked() { setRange(7); }
void WidgetLogManagement_AlarmList::on__btnLastMonth_clicked() { setRange(30); }

void WidgetLogManagement_AlarmList::on__btnSearch_clicked()
{
    m_pageIndex = 0;
    m_previewRow = -1; // a new search shows other alarms in the same rows
    refreshPage();
}

void WidgetLogManagement_AlarmList::on__btnPreviousPage_clicked()
{
    // Index 0 is the first page, and -1 means there is none, so both stop here.
    if (m_total >= 1 && m_pageIndex >= 1) {
        --m_pageIndex;
        refreshPage();
    }
}

void WidgetLogManagement_AlarmList::on__btnNextPage_clicked()
{
    // The index counts from 0: with 3 pages, index 2 is the last and 2 + 1 < 3 fails.
    if (m_total > 0 && m_pageIndex + 1 < m_pageCount) {
        ++m_pageIndex;
        refreshPage();
    }
}

void WidgetLogManagement_AlarmList::on__convertPageNo_clicked()
{
    const int v = ui->_spinBoxPageNo->value();
    // The spin box counts from 1 and the index from 0. The limits come from the last refresh;
    // refreshPage counts again and corrects the index if alarms have gone since.
    if (m_total >= 1 && v >= 1 && v <= m_pageCount) {
        m_pageIndex = v - 1;
        refreshPage();
    }
}

void WidgetLogManagement_AlarmList::on__comboBoxItemCountEveryPage_currentIndexChanged(const QString &text)
{
    bool ok = false;
    const int size = text.toInt(&ok, 10);
    // Text that is no positive number is ignored, which keeps m_pageSize from becoming 0 and
    // breaking the divisions by it.
    if (!ok || size < 1)
        return;
    m_pageSize = size;
    if (ui->_tableWidget->rowCount() > 0)
        ui->_tableWidget->setRowCount(m_pageSize);
    m_pageCount = (m_total + m_pageSize - 1) / m_pageSize;
    // A page beyond the new end goes back to the first. With 120 alarms at 20 a page, index 5 is
    // the last; at 50 a page there are only 3 pages, so the index becomes 0.
    if (m_pageIndex >= m_pageCount)
        m_pageIndex = 0;
    refreshPage();
}

void WidgetLogManagement_AlarmList::refreshPage()
{
    WLM_Control *c = WLM_Control::published();
    // Without a controller or any device entry, the table and the paging state stay as they are.
    if (!c || ui->_comboBoxDeviceList->count() < 1)
        return;
    const qlonglong start = ui->_dateTimeEditPrevious->dateTime().toMSecsSinceEpoch();
    const qlonglong end = ui->_dateTimeEditNext->dateTime().toMSecsSinceEpoch();
    // Entry 0 of the device list stands for all cameras; later entries carry the camera's key as
    // item data.
    const bool all = ui->_comboBoxDeviceList->currentIndex() <= 0;
    const QString mac = all ? QString() : ui->_comboBoxDeviceList->currentData().toString();
    // Counted afresh on each call, since alarms may have been added or deleted since the last page
    // was read.
    m_total = all ? c->GetAlarmItemCount(start, end) : c->GetAlarmItemCount(mac, start, end);
    m_previewRow = -1; // the rows now hold other alarms
    if (m_total < 1) {
        // With these values the label below reads "0/0", as -1 + 1 is 0.
        m_pageIndex = -1;
        m_pageCount = 0;
        ui->_tableWidget->setRowCount(0);
    } else {
        // Division rounded up: 101 alarms at 50 a page give 150 / 50 = 3 pages, and 100 give 149 /
        // 50 = 2. The bound that follows also catches a shrunken result: index 4 of now 3 pages
        // becomes 2, the last page.
        m_pageCount = (m_total + m_pageSize - 1) / m_pageSize;
        // After a search that found nothing the index is -1: read the first page.
        m_pageIndex = qBound(0, m_pageIndex, m_pageCount - 1);
        ui->_labelPageNo->setText(QStringLiteral("%1/%2").arg(m_pageIndex + 1).arg(m_pageCount));
        // The number of alarms to skip: index 2 at 50 a page starts after the first 100.
        const int offset = m_pageSize * m_pageIndex;
        if (all)
            c->SearchAlarmInfo(start, end, offset, m_pageSize, ui->_tableWidget, m_macToIp, m_macToName);
        else
            c->SearchAlarmInfo(mac, start, end, offset, m_pageSize, ui->_tableWidget, m_macToIp, m_macToName);
    }
    ui->_labelPageNo->setText(QStringLiteral("%1/%2").arg(m_pageIndex + 1).arg(m_pageCount));
    // With no page the spin box keeps its old range; on__convertPageNo_clicked refuses to jump
    // then because m_total is below 1.
    if (m_pageCount > 0)
        ui->_spinBoxPageNo->setRange(1, m_pageCount);
    // Hiding belongs to the row number, not to its content, so rows hidden by on__btnClear_clicked
    // would hide the alarms now placed in them.
    for (int r = 0; r < ui->_tableWidget->rowCount(); ++r)
        ui->_tableWidget->showRow(r);
    // Selecting from code sends no itemClicked, so no picture is loaded. The first row does count
    // as selected for export and delete.
    if (ui->_tableWidget->rowCount() > 0)
        ui->_tableWidget->selectRow(0);
}

QList<int> WidgetLogManagement_AlarmList::selectedPictureRows() const
{
    QList<int> rows;
    const QTableWidget *t = ui->_tableWidget;
    for (int r = 0; r < t->rowCount(); ++r) {
        // Column 5 stands for the whole row. Rows without an item there or without a picture label
        // are left out, so export and delete pass over them.
        const QTableWidgetItem *item = t->item(r, 5);
        // A row hidden by a delete is gone, though it may still be selected.
        if (item && item->isSelected() && !t->isRowHidden(r) && qobject_cast<const QLabel *>(t->cellWidget(r, 6)))
            rows.append(r);
    }
    return rows;
}

void WidgetLogManagement_AlarmList::on__tableWidget_itemClicked(QTableWidgetItem *item)
{
    if (!item || !item->tableWidget())
        return;
    const int row = item->row();
    // A second click on the same row does not read the file again. refreshPage sets the remembered
    // row to -1, so the first click after it always gets past this test.
    if (row == m_previewRow)
        return;
    if (qobject_cast<QLabel *>(ui->_tableWidget->cellWidget(row, 6))) {
        const QImage image(picturePath(ui->_tableWidget, row)); // unreadable: an empty picture
        ++m_previewLoads;
        ui->_labelImage->setImage(image);
        ui->_labelImage->repaint();
    }
    m_previewRow = row;
}

void WidgetLogManagement_AlarmList::on__btnExport_clicked()
{
    const QString folder =
        hooks().folder ? hooks().folder(this)
                       : QFileDialog::getExistingDirectory(this, UiTextTable::text(187) /* "Choose folder" */, QString(),
                                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty name means the dialog was cancelled.
    if (folder.isEmpty())
        return;
    for (int r : selectedPictureRows()) {
        const QString path = picturePath(ui->_tableWidget, r);
        // One missing picture is reported and skipped; the rest are still copied.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            qWarning().noquote() << QStringLiteral("Alarm picture not copied, it is missing: ") + path;
            continue;
        }
        // Only the file name is kept, so pictures of the same name from different folders meet in
        // one target. The first is copied and the later ones are reported, never overwritten.
        const QString target = folder + QLatin1Char('/') + QFileInfo(path).fileName();
        if (QFileInfo::exists(target)) {
            qWarning().noquote() << QStringLiteral("Alarm picture not copied, the folder already holds ") + target;
            continue;
        }
        if (!QFile::copy(path, target))
            qWarning().noquote() << QStringLiteral("Alarm picture not copied to ") + target;
    }
}

void WidgetLogManagement_AlarmList::on__btnClear_clicked()
{
    QVector<QString> paths;
    for (int r : selectedPictureRows()) {
        const QString path = picturePath(ui->_tableWidget, r);
        // Collected before the file is looked at, so the alarm is passed on for deletion even when
        // its picture is missing, kept or cannot be removed.
        paths.append(path);
        // Hidden rather than removed: removing a row would shift those below it and make the
        // remaining row numbers in the list wrong. The next refreshPage shows the rows again with
        // new content.
        ui->_tableWidget->hideRow(r);
        // The path comes from the database: only the program's own pictures are deleted.
        if (!QFileInfo::exists(path))
            continue;
        if (!isProgramPicture(path))
            qWarning().noquote() << QStringLiteral("Alarm picture kept, it is outside the picture folders: ") + path;
        else if (!QFile::remove(path))
            qWarning().noquote() << QStringLiteral("Alarm picture could not be deleted: ") + path;
    }
    WLM_Control *c = WLM_Control::published();
    // One call for all the rows, with the picture paths telling the controller which alarms are
    // meant. The count and page label stay as they are until the next refresh.
    if (!paths.isEmpty() && c)
        c->ClearAlarmItem(paths);
}

void WidgetLogManagement_AlarmList::on__btlClearAll_clicked()
{
    if (ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    const QString text = QStringLiteral("确认要删除所有报警日志吗?");
    // "No" is the default button, so pressing Enter deletes nothing.
    const bool yes = hooks().confirm ? hooks().confirm(text)
                                     : QMessageBox::warning(nullptr, QStringLiteral("警告"), text,
                                                            QMessageBox::Yes | QMessageBox::No,
                                                            QMessageBox::No) == QMessageBox::Yes;
    if (!yes)
        return;
    if (WLM_Control *c = WLM_Control::published())
        c->DeleteAllAlarmItem();
    // Only the alarm-picture folder is emptied. Pictures in the capture folder, which
    // on__btnClear_clicked may delete one by one, are left alone here.
    const QString folder = alarmPictureDir();
    // QDir takes an empty path as the current directory, so without this test the files there
    // would be deleted.
    if (!folder.isEmpty()) {
        QDir dir(folder);
        // Files directly in the folder only: no sub-folder, no hidden file.
        for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            // A link is left in place, as it may point to a file elsewhere.
            if (f.isSymLink())
                continue;
            if (!QFile::remove(f.absoluteFilePath()))
                qWarning().noquote() << QStringLiteral("Alarm picture could not be deleted: ") + f.absoluteFilePath();
        }
    }
    // The count in refreshPage decides what is shown next; if no alarm is left, the table is
    // emptied and the label reads "0/0".
    m_pageIndex = 0;
    refreshPage();
}
