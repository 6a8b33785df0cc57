/*
 * Runs the log-search page by turning the selected device and the range from defaultSearchRange
 * into requests to m_control, and showing what comes back. Search requests the row count and the
 * first page; the result area requests further pages through signal_Search, which ends in
 * slot_Search. Results enter through SetItemTotalCount and SetItems and go straight on to the
 * result area, which holds the paging state. The device list has no copy outside its combo box,
 * and export takes its device and range in the same way as a search.
 */
#include "WidgetLogsSearching.h"
#include "ui_WidgetLogsSearching.h"

#include "AppPaths.h"
#include "ComboBoxStyle.h"
#include "SearchRange.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"
#include "WLS_Control.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {

// The function-local static is built on first use, so setSaveFileAsker can be called before a page
// exists. All pages share this one asker.
WidgetLogsSearching::SaveFileAsker &saveFileAsker()
{
    static WidgetLogsSearching::SaveFileAsker asker;
    return asker;
}

QString buttonStyle()
{
    return QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{color:white;border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{color:white;border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{color:white;border-image:url(:/Image/res/日志/Button-disbled94x24.png)}");
}

} // namespace

// Passing an empty function brings back the QFileDialog default, because the export tests the
// asker before it calls it.
void WidgetLogsSearching::setSaveFileAsker(SaveFileAsker asker)
{
    saveFileAsker() = std::move(asker);
}

WidgetLogsSearching::WidgetLogsSearching(QWidget *parent, LogThread *worker)
    : QWidget(parent)
    , ui(new Ui::WidgetLogsSearching)
{
    // setupUi also connects the slots named on_<object>_<signal>, which is why the buttons have no
    // connect call here. Renaming a form object or its slot breaks that link without a compile
    // error.
    ui->setupUi(this);
    m_tabTitle = UiTextTable::text(23); // "DB"
    // The control is a child of the page, so QObject deletes it after the destructor body has
    // already deleted ui.
    m_control = new WLS_Control(this);
    m_control->SetLogThread(worker);
    m_control->SetPage(this);
    // Taking the layout over from its holder widget makes the form's contents resize with the
    // page.
    setLayout(ui->_verticalLayoutMain);
    ui->layoutWidget->hide(); // empty once its layout belongs to the page
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Normal.png"), QSize(), QIcon::Selected,
                      QIcon::Off);
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Down.png"), QSize(), QIcon::Selected,
                      QIcon::On);
    setWindowTitle(m_tabTitle);
    setWindowIcon(m_tabIcon);

    ui->_comboBoxLogType->addItem(UiTextTable::text(741)); // "Temperature log"
    ui->_comboBoxLogTypeFilter->addItems({UiTextTable::text(742), UiTextTable::text(743), UiTextTable::text(744),
                                          UiTextTable::text(745)}); // "Global", "Point", "Line", "Rect"
    ui->_comboBoxLogType->setCurrentIndex(0);
    ui->_comboBoxLogTypeFilter->setCurrentIndex(0);
    // The cast gives the list's entries one common type, without which the loop would not compile.
    for (QComboBox *box : {ui->_comboBoxLogType, ui->_comboBoxLogTypeFilter,
                           static_cast<QComboBox *>(ui->_comboBoxDeviceIP)})
        box->setStyleSheet(comboBoxStyleSheet());
    ui->_pushButtonSearch->setStyleSheet(buttonStyle());
    ui->_pushButtonExport->setStyleSheet(buttonStyle());
    ui->_progressBarHardWare->setStyleSheet(
        QStringLiteral("QProgressBar{border:none;color:white;text-align:center;background:rgb(48,50,51);}"
                       "QProgressBar::chunk{background:rgb(0,160,230);}"));
    for (QLabel *label : {ui->_labelHardDiskAvailableSize, ui->_labelTime, ui->_labelLogType, ui->_labelDevice})
        label->setStyleSheet(QStringLiteral("color:white;"));
    ui->_labelDateTime->setStyleSheet(QStringLiteral("color:white;background-color:rgb(49,49,49);"));

    // A drive letter in the application folder's path names the drive.
    const QString appDir = AppPaths::appDir();
    // For "D:/App" the colon is at 1 and the label starts with "D". A path without a drive letter
    // leaves the label's form text in place.
    const int colon = appDir.indexOf(QLatin1Char(':'));
    if (colon > 0)
        ui->_labelHardDiskAvailableSize->setText(appDir.left(colon) + UiTextTable::text(740)); // "Disk Free space"
    setTodayRangeText(ui->_labelDateTime);

    connect(ui->_pageDataItems, &WidgetLogsSearching_DataItems::signal_Search, this, &WidgetLogsSearching::slot_Search);

    ui->_labelTime->setText(UiTextTable::text(735));        // "Time"
    ui->_labelLogType->setText(UiTextTable::text(747));     // "Log Type"
    ui->_labelDevice->setText(UiTextTable::text(719));      // "Device"
    ui->_pushButtonSearch->setText(UiTextTable::text(283)); // "Search"
    ui->_pushButtonExport->setText(UiTextTable::text(615)); // "Export"
}

WidgetLogsSearching::~WidgetLogsSearching()
{
    delete ui;
}

WidgetLogsSearching_DataItems *WidgetLogsSearching::dataItems() const
{
    return ui->_pageDataItems;
}

void WidgetLogsSearching::SetDeviceIps(const QStringList &ips)
{
    // An unchanged list returns early, which keeps the user's selected device; clearing and
    // refilling the box would lose it. The comparison includes order, so the same addresses in
    // another order rebuild the box.
    if (deviceIps() == ips)
        return;
    ui->_comboBoxDeviceIP->clear();
    for (const QString &ip : ips)
        ui->_comboBoxDeviceIP->addItem(ip);
}

void WidgetLogsSearching::ClearDevices()
{
    ui->_comboBoxDeviceIP->clear();
}

void WidgetLogsSearching::AddDevice(const QString &ip)
{
    ui->_comboBoxDeviceIP->addItem(ip);
}

QStringList WidgetLogsSearching::deviceIps() const
{
    QStringList list;
    for (int i = 0; i < ui->_comboBoxDeviceIP->count(); ++i)
        list.append(ui->_comboBoxDeviceIP->itemText(i));
    return list;
}

void WidgetLogsSearching::SetItemTotalCount(int count)
{
    ui->_pageDataItems->SetTotalCount(count);
}

void WidgetLogsSearching::SetItems(const mtInfoRows &rows)
{
    ui->_pageDataItems->SetItems(rows);
}

int WidgetLogsSearching::RowsPerPage() const
{
    return ui->_pageDataItems->RowsPerPage();
}

int WidgetLogsSearching::CurrentPage() const
{
    return ui->_pageDataItems->CurrentPage();
}

// The gauge shows the free share of the drive, not the used one: 50 free of 200 gives 25. The
// low-space tip comes first and so appears even when the total size is unknown.
void WidgetLogsSearching::slot_UpdateDiskSize(float freeSize, float totalSize)
{
    if (freeSize < 2.0f)
        showTip(UiTextTable::text(746)); // "Insufficient disk space"
    // A file system that reports no size shows an empty gauge.
    if (!(totalSize > 0.0f)) {
        // The negated test also catches NaN, which a plain "totalSize <= 0" would let through to
        // the division.
        ui->_progressBarHardWare->setValue(0);
        return;
    }
    const double percent = double(freeSize) / double(totalSize) * 100.0;
    // The bound keeps a free size above the total at 100, and the cast drops the fraction, so 1 of
    // 3 shows 33.
    ui->_progressBarHardWare->setValue(int(qBound(0.0, percent, 100.0)));
}

// The page is counted from 0. The device and range are read again for each call, not remembered
// from the last search.
void WidgetLogsSearching::slot_Search(int page, int rows)
{
    QDateTime start;
    QDateTime end;
    defaultSearchRange(start, end);
    m_control->RequestItems(ui->_comboBoxDeviceIP->currentText(), start, end, page, rows);
}

void WidgetLogsSearching::slot_ExportFinished(const QString &path, int rows)
{
    // A negative row count is the failure mark. Zero rows is a success and reports "0 rows
    // exported".
    if (rows < 0) {
        qWarning().noquote() << "Reruvere-VID: export failed:" << path;
        showTip(UiTextTable::text(802) + QStringLiteral(": ") + QDir::toNativeSeparators(path)); // "Save failed"
    } else {
        qDebug().noquote() << "Reruvere-VID: exported" << rows << "rows to" << path;
        showTip(QStringLiteral("%1 rows exported").arg(rows));
    }
}

void WidgetLogsSearching::on__comboBoxDeviceIP_customContextMenuRequested(const QPoint &) {}

void WidgetLogsSearching::on__pushButtonSearch_clicked()
{
    QDateTime start;
    QDateTime end;
    defaultSearchRange(start, end);
    const QString ip = ui->_comboBoxDeviceIP->currentText();
    // The count goes with a request for page 0, the same page SetTotalCount returns the result
    // area to when the count arrives.
    m_control->RequestItemCount(ip, start, end);
    m_control->RequestItems(ip, start, end, 0, ui->_pageDataItems->RowsPerPage());
}

void WidgetLogsSearching::on__pushButtonExport_clicked()
{
    const QString caption = QStringLiteral("Export to CSV file");
    const QString filter = QStringLiteral("CSV Files (*.csv)");
    // The dialog runs its own event loop, in which the page can be deleted. The guarded pointer
    // turns null then, and it has to be tested before any member is used.
    QPointer<WidgetLogsSearching> self(this);
    const QString path = saveFileAsker() ? saveFileAsker()(this, caption, QString(), filter)
                                         : QFileDialog::getSaveFileName(this, caption, QString(), filter);
    if (!self || path.isEmpty())
        return;
    QDateTime start;
    QDateTime end;
    defaultSearchRange(start, end);
    m_control->ExportToCsv(path, ui->_comboBoxDeviceIP->currentText(), start, end);
}

void WidgetLogsSearching::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qDebug().noquote() << "Reruvere-VID: LogsSearching Page";
    // Each show event asks for a refresh, so returning to the page repeats it.
    m_control->refreshLogs();
}
