#include "DialogEditCruiseV3.h"
#include "ui_DialogEditCruiseV3.h"

#include "DeviceRecords.h"
#include "FramelessHelper.h"
#include "LittleEndian.h"
#include "PtzIcons.h"
#include "UiTextTable.h"

#include <QHeaderView>

#include <cstring>

DialogEditCruiseV3::DialogEditCruiseV3(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogEditCruiseV3)
{
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutDialog);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    ui->_widgetMainContainer->setLayout(ui->_verticalLayoutMainContainer);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    attachStandardFramelessHelper(this, 28);
    iniTableCruise();
    InitStyle();
    InitText();
}

DialogEditCruiseV3::~DialogEditCruiseV3()
{
    delete ui;
}

void DialogEditCruiseV3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    InitStyle();
}

void DialogEditCruiseV3::iniTableCruise()
{
    tableColumnCount = 3;
    tableRowCount = int(PTZ_NET_CRUISEPOINT_t::kMaxPoints);
    QTableWidget *t = ui->_tableWidgetCruise;
    t->setRowCount(tableRowCount);
    t->setColumnCount(tableColumnCount);
    t->verticalHeader()->hide();
    t->setHorizontalHeaderLabels({UiTextTable::text(56),   // "Serial Number"
                                  UiTextTable::text(52),   // "Preset"
                                  UiTextTable::text(54)}); // "Patrol Time (sec.)"
    t->verticalHeader()->setDefaultSectionSize(28);
    for (int r = 0; r < tableRowCount; ++r) {
        auto *number = new QTableWidgetItem(QStringLiteral("(%1)").arg(r + 1));
        number->setFlags(Qt::NoItemFlags);
        t->setItem(r, 0, number);
        t->setItem(r, 1, new QTableWidgetItem(QString()));
        t->setItem(r, 2, new QTableWidgetItem(QString()));
    }
    t->horizontalHeader()->setStretchLastSection(true);
}

void DialogEditCruiseV3::InitStyle()
{
    ui->_btnClose->setIcon(PtzIcons::icon(PtzIcons::Delete, 14));
    ui->_btnMax->setIcon(PtzIcons::icon(PtzIcons::Plus, 14));
    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgb(70,72,76),stop:1 rgb(45,46,48));}"
        "QLabel#_labelTitle{color:white;}"
        "QWidget#_widgetMainContainer{background:rgb(60,60,60);}"
        "QFrame#_line{background:rgb(0,160,230);}"
        "QTableWidget{color:white;gridline-color:rgb(111,111,111);background:rgb(40,41,43);"
        "selection-background-color:rgb(128,128,128);}"
        "QHeaderView::section{color:white;background:rgb(57,58,60);border:none;"
        "border-bottom:3px solid rgb(0,160,230);min-height:30px;padding-left:5px;}"
        "QHeaderView::section:hover{background:rgb(0,160,230);}"
        "QHeaderView::section:pressed{background:rgb(0,180,255);}"
        "QPushButton{color:white;background:rgb(57,58,60);border:1px solid rgb(0,160,230);border-radius:3px;}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton#_btnClose,QPushButton#_btnMax{border:none;background:transparent;}"));
}

void DialogEditCruiseV3::InitText()
{
    ui->_labelTitle->setText(UiTextTable::text(48)); // "Edit patrol route"
    ui->_btnOK->setText(UiTextTable::text(29));      // "OK"
    ui->_btnCancel->setText(UiTextTable::text(36));  // "Cancel"
}

void DialogEditCruiseV3::setCell(int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = ui->_tableWidgetCruise->item(row, column))
        item->setText(text);
}

QString DialogEditCruiseV3::cell(int row, int column) const
{
    const QTableWidgetItem *item = ui->_tableWidgetCruise->item(row, column);
    return item ? item->text() : QString();
}

Qt::ItemFlags DialogEditCruiseV3::cellFlags(int row, int column) const
{
    const QTableWidgetItem *item = ui->_tableWidgetCruise->item(row, column);
    return item ? item->flags() : Qt::NoItemFlags;
}

// Opening the editor already resets the edit record to the chosen path with no points.
void DialogEditCruiseV3::SetCruisePath(const PtrDeviceData &newDevice, unsigned path)
{
    if (path > 7 || !newDevice)
        return;
    device = newDevice;
    QByteArray edit(int(PTZ_NET_CRUISEPOINT_t::kSize), '\0');
    LittleEndian::putU32(reinterpret_cast<uint8_t *>(edit.data()), path + 1);
    device->setCruisePathToSend(edit);

    const QByteArray copy = device->cruisePath(int(path));
    if (copy.size() != int(PTZ_NET_CRUISEPOINT_t::kSize))
        return;
    PTZ_NET_CRUISEPOINT_t stored;
    std::memcpy(stored.bytes, copy.constData(), sizeof stored.bytes);
    const int count = int(qMin(stored.num(), PTZ_NET_CRUISEPOINT_t::kMaxPoints));
    for (int k = 0; k < count && k < tableRowCount; ++k) {
        QTableWidgetItem *preset = ui->_tableWidgetCruise->item(k, 1);
        QTableWidgetItem *dwell = ui->_tableWidgetCruise->item(k, 2);
        preset->setText(QString::number(stored.pointId(k)));
        preset->setToolTip(QStringLiteral("1~64"));
        dwell->setText(QString::number(stored.staytime(k)));
        dwell->setToolTip(QStringLiteral("1~255"));
    }
}

void DialogEditCruiseV3::on__btnOK_clicked()
{
    QByteArray edit = device ? device->cruisePathToSend() : QByteArray();
    if (edit.size() == int(PTZ_NET_CRUISEPOINT_t::kSize)) {
        auto *bytes = reinterpret_cast<uint8_t *>(edit.data());
        std::memset(bytes + 8, 0, edit.size() - 8);
        uint32_t num = 0;
        for (int r = 0; r < tableRowCount; ++r) {
            bool presetOk = false, dwellOk = false;
            const QString presetText = cell(r, 1), dwellText = cell(r, 2);
            const int preset = presetText.toInt(&presetOk, 10);
            const int dwell = dwellText.toInt(&dwellOk, 10);
            if (presetText.isEmpty() || dwellText.isEmpty() || !presetOk || !dwellOk || preset < kLowestPreset
                || preset > kHighestPreset || dwell < kShortestDwell || dwell > kLongestDwell)
                break;
            bytes[8 + 2 * num] = uint8_t(preset);
            bytes[9 + 2 * num] = uint8_t(dwell);
            ++num;
        }
        LittleEndian::putU32(bytes + 4, num);
        device->setCruisePathToSend(edit);
    }
    accept();
    close();
}

void DialogEditCruiseV3::on__btnCancel_clicked()
{
    close();
}

void DialogEditCruiseV3::on__btnClose_clicked()
{
    close();
}
