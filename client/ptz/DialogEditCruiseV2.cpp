#include "DialogEditCruiseV2.h"
#include "ui_DialogEditCruiseV2.h"

#include "CruiseRowWidgets.h"
#include "FramelessHelper.h"
#include "ItemIndexAddAndSub.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QSpinBox>

namespace {
constexpr int kPresets = 255;
constexpr int kShortestDwell = 1;
constexpr int kLongestDwell = 999;
constexpr int kDefaultDwell = 15;
} // namespace

DialogEditCruiseV2::DialogEditCruiseV2(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogEditCruiseV2)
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
    ui->_lineEditTime->setValidator(new QIntValidator(kShortestDwell, kLongestDwell, ui->_lineEditTime));
    ui->_widgetToolBar->hide();
    for (int k = 0; k < kPresets; ++k)
        presetNames.append(QStringLiteral("%1%2").arg(tr("预置点")).arg(k + 1));
}

DialogEditCruiseV2::~DialogEditCruiseV2()
{
    delete ui;
}

void DialogEditCruiseV2::InitStyle()
{
    QFont f(QStringLiteral("Microsoft YaHei"));
    f.setPointSize(11);
    setFont(f);
    ui->_widgetTitle->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetMainContainer->setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral(
        "#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"
        "#_labelTitle{color:white;}"
        "#_widgetMainContainer{background:rgb(60,60,60);}"
        "QFrame#_line{background:rgb(0,160,230);}"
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
        "QHeaderView::section:hover{background:rgb(0,160,230);}"
        "QHeaderView::section:pressed{background:rgb(0,180,255);}"
        "QComboBox{color:white;background:rgb(57,58,60);border:1px solid rgb(90,90,90);padding-left:4px;}"
        "QComboBox QAbstractItemView{color:white;background:rgb(57,58,60);selection-background-color:rgb(0,160,230);}"
        "QSpinBox{border-radius:4px;height:24px;min-width:40px;border:1px solid rgb(100,100,100);"
        "background:rgb(49,49,49);color:rgb(220,220,220);}"));
}

void DialogEditCruiseV2::iniTableCruise()
{
    QTableWidget *t = ui->_tableWidgetCruise;
    t->setRowCount(1);
    t->setColumnCount(tableColumnCount);
    t->verticalHeader()->hide();
    t->setHorizontalHeaderLabels({tr("序号"), tr("预置点"), tr("巡航时间(秒)")});
    t->verticalHeader()->setDefaultSectionSize(28);
    t->setColumnWidth(0, 100);
    // The drop-down column gives way where the stand-in CJK font draws the last header
    // wider than the 370-pixel dialog leaves it, so nothing is cut off or scrolls sideways.
    QFont headerFont = t->horizontalHeader()->font();
    headerFont.setPointSize(9);
    t->horizontalHeader()->setFont(headerFont);
    const int lastHeader = QFontMetrics(headerFont).horizontalAdvance(tr("巡航时间(秒)")) + 16;
    t->setColumnWidth(1, qBound(120, 370 - 40 - 100 - lastHeader, 170));
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setCellWidget(0, 0, createIndexWidget());
}

ItemIndexAddAndSub *DialogEditCruiseV2::createIndexWidget()
{
    auto *w = new ItemIndexAddAndSub(ui->_tableWidgetCruise);
    w->SetIndex(0, 0);
    connect(w, &ItemIndexAddAndSub::signal_AddItem, this, &DialogEditCruiseV2::slot_AddItem);
    connect(w, &ItemIndexAddAndSub::signal_SubItem, this, &DialogEditCruiseV2::slot_SubItem);
    return w;
}

QComboBox *DialogEditCruiseV2::createPresetComboBox()
{
    auto *c = new QComboBox(ui->_tableWidgetCruise);
    for (const QString &name : qAsConst(presetNames))
        c->addItem(name);
    c->setCurrentIndex(0);
    return c;
}

QSpinBox *DialogEditCruiseV2::createDwellSpinBox()
{
    auto *s = new QSpinBox(ui->_tableWidgetCruise);
    s->setRange(kShortestDwell, kLongestDwell);
    s->setValue(kDefaultDwell);
    return s;
}

// Removed cell widgets are deleted later by the view, so the +/- cell whose signal removes
// its own row outlives the emission.
void DialogEditCruiseV2::slot_AddItem(int row, int)
{
    QTableWidget *t = ui->_tableWidgetCruise;
    if (row < 0 || row >= t->rowCount())
        return;
    int target = 0;
    if (t->cellWidget(row, 1)) {
        t->insertRow(row + 1);
        t->setCellWidget(row + 1, 0, createIndexWidget());
        target = row + 1;
    }
    t->setCellWidget(target, 1, createPresetComboBox());
    t->setCellWidget(target, 2, createDwellSpinBox());
    updateRowIndexes();
}

void DialogEditCruiseV2::slot_SubItem(int row, int)
{
    QTableWidget *t = ui->_tableWidgetCruise;
    if (row < 0 || row >= t->rowCount())
        return;
    if (t->rowCount() > 1) {
        t->removeRow(row);
    } else {
        t->removeCellWidget(row, 1);
        t->removeCellWidget(row, 2);
    }
    updateRowIndexes();
}

void DialogEditCruiseV2::updateRowIndexes()
{
    QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < t->rowCount(); ++r)
        if (auto *w = qobject_cast<ItemIndexAddAndSub *>(t->cellWidget(r, 0)))
            w->SetIndex(r, 0);
}

void DialogEditCruiseV2::appendCruisePoint(int presetIndex, const QString &, int dwellTime)
{
    QTableWidget *t = ui->_tableWidgetCruise;
    int row = 0;
    if (t->rowCount() == 0) {
        // Every row gone (not reachable through the +/- cells): start again with one.
        t->setRowCount(1);
        t->setCellWidget(0, 0, createIndexWidget());
        slot_AddItem(0, 0);
    } else {
        slot_AddItem(t->rowCount() - 1, 0);
        row = t->rowCount() - 1;
    }
    const CruiseRowWidgets w = CruiseRowWidgets::of(t, row);
    if (!w.isValid())
        return;
    // An index outside the list leaves the drop-down without a current entry.
    w.preset->setCurrentIndex(presetIndex >= 0 && presetIndex < w.preset->count() ? presetIndex : -1);
    w.dwell->setValue(dwellTime);
}

void DialogEditCruiseV2::SetCruisePath(const PtrDeviceData &device, int pathIndex)
{
    if (!device)
        return;
    const QMap<int, QString> names = device->presetNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.key() >= 0 && it.key() < presetNames.size() && !it.value().isEmpty())
            presetNames[it.key()] = it.value();
    const auto path = device->cruiseDefinitions.constFind(pathIndex);
    if (path == device->cruiseDefinitions.constEnd())
        return;
    for (const CruiseDefPoint &p : *path)
        appendCruisePoint(p.presetIndex, p.presetName, p.dwellSeconds);
}

void DialogEditCruiseV2::GetCruisePath(QVector<CruiseDefPoint> &points) const
{
    points.clear();
    const QTableWidget *t = ui->_tableWidgetCruise;
    if (!t->cellWidget(0, 1))
        return;
    for (int r = 0; r < t->rowCount(); ++r) {
        const CruiseRowWidgets w = CruiseRowWidgets::of(t, r);
        if (w.isValid())
            points.append({w.preset->currentIndex(), w.preset->currentText(), w.dwell->value()});
    }
}

void DialogEditCruiseV2::SetTitleNumber(int number)
{
    ui->_labelTitle->setText(QStringLiteral("%1 %2").arg(tr("编辑巡航路径")).arg(number));
}

void DialogEditCruiseV2::on__btnOK_clicked()
{
    accept();
    close();
}

void DialogEditCruiseV2::on__btnCancel_clicked()
{
    close();
}

void DialogEditCruiseV2::on__btnClose_clicked()
{
    close();
}

void DialogEditCruiseV2::on__btnSetSameTime_clicked()
{
    bool ok = false;
    const int value = ui->_lineEditTime->text().toInt(&ok, 10);
    if (!ok)
        return;
    QTableWidget *t = ui->_tableWidgetCruise;
    for (int r = 0; r < t->rowCount(); ++r)
        if (auto *s = qobject_cast<QSpinBox *>(t->cellWidget(r, 2)))
            s->setValue(value);
}
