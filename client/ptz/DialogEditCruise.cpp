#include "DialogEditCruise.h"
#include "ui_DialogEditCruise.h"

#include "FramelessHelper.h"

#include <QCheckBox>
#include <QHeaderView>

namespace {

// Text that is not a whole decimal number counts as 0 seconds.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

DialogEditCruise::DialogEditCruise(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogEditCruise)
{
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutDialog);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    ui->_widgetMainContainer->setLayout(ui->_verticalLayoutMainContainer);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    InitStyle();
    attachStandardFramelessHelper(this, 28);
    iniTableCruise();
    ui->_btnMax->hide();
}

DialogEditCruise::~DialogEditCruise()
{
    delete ui;
}

void DialogEditCruise::InitStyle()
{
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPointSize(9);
    f.setWeight(75);
    setFont(f);
    ui->_widgetTitle->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetMainContainer->setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"
        "#_labelTitle{color:white;}"
        "#_widgetMainContainer{background:rgb(60,60,60);}"
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}"
        "QPushButton#_btnClose{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
        "QPushButton#_btnClose:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
        "QPushButton#_btnClose:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"
        "QTableWidget{color:white;gridline-color:rgb(111,111,111);background:rgb(40,41,43);"
        "selection-background-color:rgb(128,128,128);}"
        "QHeaderView::section{color:white;background:rgb(57,58,60);border:none;"
        "border-bottom:3px solid rgb(0,160,230);min-height:30px;padding-left:5px;}"
        "QCheckBox{color:white;background:rgb(49,49,49);}"
        "QCheckBox:checked{color:rgb(49,49,49);background:white;}"));
}

void DialogEditCruise::iniTableCruise()
{
    for (int n = 1; n <= 255; ++n)
        presetNumbers.append(QString::number(n));
    tableRowCount = presetNumbers.size();
    tableColumnCount = 3;
    QTableWidget *t = ui->_tableWidgetCruise;
    t->setRowCount(tableRowCount);
    t->setColumnCount(tableColumnCount);
    t->verticalHeader()->hide();
    t->setHorizontalHeaderLabels({tr("预置点"), tr("名称"), tr("巡航时间(秒)")});
    t->verticalHeader()->setDefaultSectionSize(28);
    t->setColumnWidth(0, 100);
    t->setColumnWidth(1, 130);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    const QString blanks(32, QLatin1Char(' '));
    for (int r = 0; r < tableRowCount; ++r) {
        auto *box = new QCheckBox(presetNumbers[r] + blanks);
        box->setFixedSize(97, 26);
        t->setCellWidget(r, 0, box);
        auto *name = new QTableWidgetItem(QString());
        name->setTextAlignment(Qt::AlignCenter);
        name->setFlags(Qt::NoItemFlags);
        t->setItem(r, 1, name);
        auto *dwell = new QTableWidgetItem(QStringLiteral("15"));
        dwell->setTextAlignment(Qt::AlignCenter);
        t->setItem(r, 2, dwell);
    }
}

void DialogEditCruise::SetCruisePath(const PtrDeviceData &device, int pathIndex)
{
    if (!device)
        return;
    QTableWidget *t = ui->_tableWidgetCruise;
    const QMap<int, QString> names = device->presetNames();
    for (int r = 0; r < tableRowCount; ++r) {
        const QString name = names.value(r);
        if (!name.isEmpty())
            t->item(r, 1)->setText(name);
        else
            t->hideRow(r);
    }
    const auto path = device->cruiseDefinitions.constFind(pathIndex);
    if (path == device->cruiseDefinitions.constEnd())
        return;
    for (const CruiseDefPoint &p : *path) {
        if (p.presetIndex < 0 || p.presetIndex >= tableRowCount)
            continue;
        auto *box = qobject_cast<QCheckBox *>(t->cellWidget(p.presetIndex, 0));
        QTableWidgetItem *dwell = t->item(p.presetIndex, 2);
        if (!box || !dwell)
            continue;
        box->setChecked(true);
        dwell->setText(QString::number(p.dwellSeconds));
    }
}

void DialogEditCruise::GetCruisePath(QVector<CruiseDefPoint> &points) const
{
    points.clear();
    const QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < tableRowCount; ++r) {
        auto *box = qobject_cast<QCheckBox *>(t->cellWidget(r, 0));
        const QTableWidgetItem *name = t->item(r, 1);
        const QTableWidgetItem *dwell = t->item(r, 2);
        if (box && box->isChecked() && name && dwell)
            points.append({r, name->text(), decimalOrZero(dwell->text())});
    }
}

void DialogEditCruise::SetTitleNumber(int number)
{
    ui->_labelTitle->setText(QStringLiteral("%1 %2").arg(tr("编辑巡航路径")).arg(number));
}

void DialogEditCruise::on__btnOK_clicked()
{
    accept();
    close();
}

void DialogEditCruise::on__btnCancel_clicked()
{
    close();
}

void DialogEditCruise::on__btnClose_clicked()
{
    close();
}

void DialogEditCruise::on__btnMax_clicked() {}

void DialogEditCruise::on__btnSelectAll_clicked()
{
    QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < tableRowCount; ++r)
        if (!t->isRowHidden(r))
            if (auto *box = qobject_cast<QCheckBox *>(t->cellWidget(r, 0)))
                box->setChecked(true);
}

void DialogEditCruise::on__btnUnSelectAll_clicked()
{
    QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < tableRowCount; ++r)
        if (auto *box = qobject_cast<QCheckBox *>(t->cellWidget(r, 0)))
            box->setChecked(false);
}

void DialogEditCruise::on__btnSetSameTime_clicked()
{
    const QString value = QString::number(decimalOrZero(ui->_lineEditTime->text()));
    QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < tableRowCount; ++r)
        if (QTableWidgetItem *dwell = t->item(r, 2))
            dwell->setText(value);
}
