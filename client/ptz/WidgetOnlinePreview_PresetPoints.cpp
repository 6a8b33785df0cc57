/*
 * Keeps a two-column table of preset numbers and names in step with one bound device and turns
 * button clicks into signals that carry a zero-based row. UpdatePresetPoints binds the device and
 * fills the rows, at once from the record or later from the ONVIF worker, depending on deviceKind.
 * RefreshRecordNames then picks up names that reached the record afterwards. Editing and deleting
 * change the shown row first, then the record of the bound device, and emit last, so a directly
 * connected receiver finds both already updated.
 */
#include "WidgetOnlinePreview_PresetPoints.h"
#include "ui_WidgetOnlinePreview_PresetPoints.h"

#include "DialogEditPresetPoint.h"
#include "PtzIcons.h"
#include "UiTextTable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QPointer>

WidgetOnlinePreview_PresetPoints::WidgetOnlinePreview_PresetPoints(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetOnlinePreview_PresetPoints)
{
    // setupUi also connects the on__ slots by object name, which is why no connect call for them
    // appears here. Renaming a widget in the form without its slot silently ends that connection.
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutMain);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    iniTablePresetPoints();
    ui->_btnPlayPreset->setToolTip(UiTextTable::text(297));   // "Call the preset"
    ui->_btnEditPreset->setToolTip(UiTextTable::text(298));   // "Set the preset"
    ui->_btnDeletePreset->setToolTip(UiTextTable::text(299)); // "Delete the preset"
    // No row is selected yet; the selection handler enables the three buttons once there is a
    // current row.
    ui->_btnPlayPreset->setEnabled(false);
    ui->_btnEditPreset->setEnabled(false);
    ui->_btnDeletePreset->setEnabled(false);
    InitStyle();
    ui->_btnOnvifCOnfig->hide();
}

WidgetOnlinePreview_PresetPoints::~WidgetOnlinePreview_PresetPoints()
{
    delete ui;
}

void WidgetOnlinePreview_PresetPoints::iniTablePresetPoints()
{
    // The numbers shown start at 1 while rows and emitted indexes start at 0, so the row labelled
    // 5 is index 4.
    for (int n = 1; n <= CDeviceData::kPresetNames; ++n)
        presetNumbers << QString::number(n);
    tableRowCount = presetNumbers.size();
    tableColumnCount = 2;
    QTableWidget *t = ui->_tablePresetPoints;
    t->setRowCount(tableRowCount);
    t->setColumnCount(tableColumnCount);
    t->verticalHeader()->hide();
    t->horizontalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(28);
    t->horizontalHeader()->setDefaultSectionSize(40);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    // setItem emits change signals; blocking them until the function returns keeps this first fill
    // from calling the cellChanged slot for the cells.
    const QSignalBlocker quiet(t);
    for (int r = 0; r < tableRowCount; ++r) {
        t->setItem(r, 0, new QTableWidgetItem(presetNumbers.at(r)));
        t->setItem(r, 1, new QTableWidgetItem(QString()));
    }
}

void WidgetOnlinePreview_PresetPoints::InitStyle()
{
    ui->_btnPlayPreset->setIcon(PtzIcons::icon(PtzIcons::Play));
    ui->_btnEditPreset->setIcon(PtzIcons::icon(PtzIcons::Edit));
    ui->_btnDeletePreset->setIcon(PtzIcons::icon(PtzIcons::Delete));
    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background:rgb(45,46,48);}"
        "QLabel{color:white;}"
        "QPushButton{border:1px solid rgb(80,80,80);border-radius:3px;background:rgb(57,58,60);}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton:pressed{background:rgb(0,180,255);}"
        "QPushButton:disabled{background:rgb(50,50,50);border-color:rgb(60,60,60);}"
        "QTableWidget{color:white;gridline-color:rgb(111,111,111);background:rgb(40,41,43);"
        "selection-background-color:rgb(128,128,128);}"));
}

int WidgetOnlinePreview_PresetPoints::currentRow() const
{
    return ui->_tablePresetPoints->currentRow();
}

QString WidgetOnlinePreview_PresetPoints::shownName(int row) const
{
    const QTableWidgetItem *item = ui->_tablePresetPoints->item(row, 1);
    return item ? item->text() : QString();
}

void WidgetOnlinePreview_PresetPoints::setShownName(int row, const QString &name)
{
    if (QTableWidgetItem *item = ui->_tablePresetPoints->item(row, 1))
        item->setText(name);
}

// Flag 0 takes the names the command channel stores in the record (a copy under the record's
// lock); flag 1 those of the camera's ONVIF presets, read on the handle's worker after every
// ONVIF job that may be rewriting them, and shown when they arrive.
void WidgetOnlinePreview_PresetPoints::UpdatePresetPoints(const PtrDeviceData &newDevice)
{
    // The binding changes even for a null device. The rows then keep their text, and later edits
    // or deletes touch just the table and still emit their signal.
    device = newDevice;
    if (!device)
        return;
    qDebug().noquote() << QStringLiteral("Reruvere-VID: UpdatePresetPoints ") + QString::number(device->deviceKind);
    if (device->deviceKind == 0) {
        // The map is keyed by row, and a missing key yields an empty string, so names left from a
        // previous device are overwritten too.
        const QMap<int, QString> names = device->presetNames();
        for (int r = 0; r < tableRowCount; ++r)
            setShownName(r, names.value(r));
        return;
    }
    if (device->deviceKind != 1 || !device->onvif || !device->onvif->get())
        return;
    // The job may outlive this page, so it holds a guarded pointer, along with the device it was
    // asked for and a copy of the row count, and reads no member from the worker.
    QPointer<WidgetOnlinePreview_PresetPoints> self(this);
    const PtrDeviceData asked = device;
    const int rows = tableRowCount;
    device->onvif->post([self, asked, rows](OnvifDeviceRecord *record) {
        QStringList names;
        // The loop stops at the shorter of table and preset array; rows beyond the list are
        // emptied by showOnvifNames.
        for (int r = 0; r < rows && r < DUZ_ONVIF_PRESET_COUNT; ++r) {
            const OnvifPresetEntry &slot = record->presets[r];
            names << (slot.used && slot.name ? QString::fromUtf8(slot.name) : QString());
        }
        // Widgets may be touched only on the GUI thread, so the copied names are queued to the
        // application object, which lives there. The page pointer is tested inside the queued
        // call, because the page can be deleted while the call waits.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, asked, names] {
                if (self)
                    self->showOnvifNames(asked, names);
            },
            Qt::QueuedConnection);
    });
}

void WidgetOnlinePreview_PresetPoints::RefreshRecordNames()
{
    if (!device || device->deviceKind != 0)
        return;
    const QMap<int, QString> names = device->presetNames();
    for (int r = 0; r < tableRowCount; ++r) {
        const QString name = names.value(r);
        if (shownName(r) != name)
            setShownName(r, name);
    }
}

// A slot without a preset empties its row, so no name of the camera shown before stays.
void WidgetOnlinePreview_PresetPoints::showOnvifNames(const PtrDeviceData &asked, const QStringList &names)
{
    // An answer that arrives after another device was bound is dropped, so it cannot overwrite the
    // newer names.
    if (asked != device)
        return;
    for (int r = 0; r < tableRowCount; ++r)
        setShownName(r, names.value(r));
}

// Empties the shown names but leaves the bound device and its stored names alone, so a later
// RefreshRecordNames can bring them back for a device of kind 0.
void WidgetOnlinePreview_PresetPoints::ClearPresetPoints()
{
    bool emptied = false;
    for (int r = 0; r < tableRowCount; ++r) {
        lastClearedName = shownName(r);
        if (!lastClearedName.isEmpty()) {
            setShownName(r, QString());
            emptied = true;
        }
    }
    if (emptied)
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Clear Preset Points ");
}

void WidgetOnlinePreview_PresetPoints::ShowOnvifConfigButton()
{
    // isHidden reports the button's own hidden state; isVisible would also be false whenever the
    // page around it is not on screen.
    if (ui->_btnOnvifCOnfig->isHidden())
        ui->_btnOnvifCOnfig->show();
}

void WidgetOnlinePreview_PresetPoints::HideOnvifConfigButton()
{
    if (!ui->_btnOnvifCOnfig->isHidden())
        ui->_btnOnvifCOnfig->hide();
}

void WidgetOnlinePreview_PresetPoints::on__tablePresetPoints_itemSelectionChanged()
{
    // Without a current row this is -1, so the buttons go off and the label reads 0; row 4 gives
    // 5.
    const int r = currentRow();
    ui->_btnPlayPreset->setEnabled(r >= 0);
    ui->_btnEditPreset->setEnabled(r >= 0);
    ui->_btnDeletePreset->setEnabled(r >= 0);
    ui->_labelCurIndex->setText(QString::number(r + 1));
}

void WidgetOnlinePreview_PresetPoints::on__btnPlayPreset_clicked()
{
    const int r = currentRow();
    if (r >= 0)
        emit signal_PlayPreset(r);
}

void WidgetOnlinePreview_PresetPoints::on__tablePresetPoints_doubleClicked(const QModelIndex &)
{
    on__btnPlayPreset_clicked();
}

// The editor is modal to the application but runs without an event loop of its own; its
// answer comes back through finished(), which ends with this page.
void WidgetOnlinePreview_PresetPoints::on__btnEditPreset_clicked()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // The dialog has no parent to delete it: it deletes itself on closing, and the destroyed
    // connection below removes it if this page goes first.
    auto *dialog = new DialogEditPresetPoint(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (const QTableWidgetItem *item = ui->_tablePresetPoints->item(r, 1))
        dialog->SetName(item->text());
    dialog->SetIndex(r + 1);
    const QPoint corner = ui->_btnEditPreset->mapToGlobal(QPoint(0, 0)) + QPoint(ui->_btnEditPreset->width(), 0);
    dialog->move(corner);
    connect(this, &QObject::destroyed, dialog, &QObject::deleteLater);
    // The row is captured when the editor opens, so the answer goes to that row even if the
    // selection has changed since. Any result but Accepted leaves name and record as they were and
    // emits nothing.
    connect(dialog, &QDialog::finished, this, [this, dialog, r](int result) {
        if (result != QDialog::Accepted)
            return;
        const QString name = dialog->GetName();
        setShownName(r, name);
        if (device)
            device->setPresetName(r, name);
        emit signal_EditPreset(r);
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void WidgetOnlinePreview_PresetPoints::on__btnDeletePreset_clicked()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // Deleting stores an empty name and keeps the row, so the numbering of the other presets does
    // not shift.
    setShownName(r, QString());
    if (device)
        device->setPresetName(r, QString());
    emit signal_DeletePreset(r);
}

void WidgetOnlinePreview_PresetPoints::on__tablePresetPoints_cellChanged(int, int) {}

void WidgetOnlinePreview_PresetPoints::on__btnOnvifCOnfig_clicked() {}
