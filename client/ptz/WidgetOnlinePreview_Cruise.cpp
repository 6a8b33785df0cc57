/*
 * Lists the points of one cruise path of the current camera and starts, stops, re-reads or edits
 * that path. What the camera reported is drawn by showPath() from the copy in the device record.
 * Asking the camera is a separate step: requestPath() sends the request, and a timer later redraws
 * the list from whatever the record then holds. Play leaves as a signal, while stop goes straight
 * to the camera's session.
 */
#include "WidgetOnlinePreview_Cruise.h"
#include "ui_WidgetOnlinePreview_Cruise.h"

#include "CameraSession.h"
#include "DeviceRecords.h"
#include "DialogEditCruiseV2.h"
#include "DialogEditCruiseV3.h"
#include "HaiSiTcpThead.h"
#include "PtzIcons.h"
#include "UiTextTable.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>

#include <cstring>

WidgetOnlinePreview_Cruise::WidgetOnlinePreview_Cruise(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetOnlinePreview_Cruise)
{
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutMain);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    ui->_listWidgetCruis->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        // Filling the list is not the operator choosing a path.
        const QSignalBlocker quiet(ui->_cbPointsCruise);
        // setupUi() has already connected the on__ slots by name, so without the blocker the first
        // item added would become current and start a path request. The label counts from 1, the
        // combo index from 0.
        for (int n = 1; n <= CDeviceData::kCruisePaths; ++n)
            ui->_cbPointsCruise->addItem(QStringLiteral("%1 %2").arg(UiTextTable::text(457)).arg(n)); // "Tour"
        ui->_cbPointsCruise->setCurrentIndex(0);
    }
    ui->_btnPlayPointsCruise->setToolTip(UiTextTable::text(300)); // "Load patrol route"
    ui->_btnStopPointsCruise->setToolTip(UiTextTable::text(301)); // "Stop to load patrol route"
    ui->_btnEditPointCruise->setToolTip(UiTextTable::text(48));   // "Edit patrol route"
    InitStyle();
}

WidgetOnlinePreview_Cruise::~WidgetOnlinePreview_Cruise()
{
    // The editor has no parent, so Qt would not delete it with this page. The pointer is null once
    // the dialog has deleted itself on closing, and deleting null does nothing.
    delete editor;
    delete ui;
}

void WidgetOnlinePreview_Cruise::InitStyle()
{
    ui->_btnPlayPointsCruise->setIcon(PtzIcons::icon(PtzIcons::Play));
    ui->_btnStopPointsCruise->setIcon(PtzIcons::icon(PtzIcons::Stop));
    ui->_btnEditPointCruise->setIcon(PtzIcons::icon(PtzIcons::Edit));
    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background:rgb(45,46,48);}"
        "QComboBox{color:white;background:rgb(57,58,60);border:1px solid rgb(90,90,90);padding-left:4px;}"
        "QComboBox QAbstractItemView{color:white;background:rgb(57,58,60);selection-background-color:rgb(0,160,230);}"
        "QPushButton{border:1px solid rgb(80,80,80);border-radius:3px;background:rgb(57,58,60);}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton:pressed{background:rgb(0,180,255);}"
        "QPushButton:disabled{background:rgb(50,50,50);}"
        "QListWidget{color:white;background:rgb(40,41,43);border:none;}"));
}

void WidgetOnlinePreview_Cruise::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

QStringList WidgetOnlinePreview_Cruise::shownLines() const
{
    QStringList lines;
    for (int i = 0; i < ui->_listWidgetCruis->count(); ++i)
        lines << ui->_listWidgetCruis->item(i)->text();
    return lines;
}

// The copy is taken whole under the record's lock, so a path the command channel replaces
// meanwhile is shown either before or after, never half of each.
void WidgetOnlinePreview_Cruise::showPath(const QString &format)
{
    // Cleared before the checks, so without a camera, a valid choice or a usable copy the list
    // ends up empty instead of showing an earlier path.
    ui->_listWidgetCruis->clear();
    const int i = ui->_cbPointsCruise->currentIndex();
    if (i < 0 || i >= CDeviceData::kCruisePaths || !device)
        return;
    const QByteArray copy = device->cruisePath(i);
    // The bytes are copied over the whole structure below, so a copy of another size, an empty one
    // included, is not used.
    if (copy.size() != int(PTZ_NET_CRUISEPOINT_t::kSize))
        return;
    PTZ_NET_CRUISEPOINT_t path;
    std::memcpy(path.bytes, copy.constData(), sizeof path.bytes);
    // The count is part of the copied data and may exceed the point table, so it is capped.
    const uint32_t count = qMin(path.num(), PTZ_NET_CRUISEPOINT_t::kMaxPoints);
    for (uint32_t k = 0; k < count; ++k)
        ui->_listWidgetCruis->addItem(
            format.arg(UiTextTable::text(52)).arg(path.pointId(int(k))).arg(path.staytime(int(k)))); // "Preset"
}

// Shows the copy the record already holds and asks nothing of the camera. A null record is
// accepted and empties the list.
void WidgetOnlinePreview_Cruise::UpdateCruise(const PtrDeviceData &newDevice)
{
    if (newDevice != device)
        device = newDevice;
    showPath(QStringLiteral("%1 %2, %3s"));
}

void WidgetOnlinePreview_Cruise::UpdateCruise()
{
    if (!device)
        return;
    showPath(QStringLiteral("%1 %2,%3s"));
}

void WidgetOnlinePreview_Cruise::slot_UpdateCruise()
{
    UpdateCruise();
}

// The request counts paths from 1, so index 0 sends 1. The timer runs even when nothing could be
// sent, and its slot draws the path chosen when it fires, which need not be `index`.
void WidgetOnlinePreview_Cruise::requestPath(int index)
{
    if (device) {
        if (CameraSession *thread = CameraSession::of(device->session.data()))
            thread->GetHaiSiTcpThead()->Send_GetCruisePath(index + 1);
    }
    QTimer::singleShot(kRefreshDelayMs, this, &WidgetOnlinePreview_Cruise::slot_UpdateCruise);
}

void WidgetOnlinePreview_Cruise::slot_refresh()
{
    requestPath(ui->_cbPointsCruise->currentIndex());
}

void WidgetOnlinePreview_Cruise::UpdateCruiseFromEditor(const DialogEditCruiseV2 *dialog)
{
    if (!dialog)
        return;
    QVector<CruiseDefPoint> points;
    dialog->GetCruisePath(points);
    ui->_listWidgetCruis->clear();
    // presetIndex counts from 0, the line from 1: index 4, name Gate and 10 seconds give
    // "5,Gate,10s".
    for (const CruiseDefPoint &p : qAsConst(points))
        ui->_listWidgetCruis->addItem(
            QStringLiteral("%1,%2,%3s").arg(p.presetIndex + 1).arg(p.presetName).arg(p.dwellSeconds));
    if (device)
        device->cruiseDefinitions[ui->_cbPointsCruise->currentIndex()] = points.toList();
}

void WidgetOnlinePreview_Cruise::on__cbPointsCruise_currentIndexChanged(int index)
{
    requestPath(index);
}

void WidgetOnlinePreview_Cruise::on__btnPlayPointsCruise_clicked()
{
    emit signal_DoCrusiePath(ui->_cbPointsCruise->currentIndex());
}

void WidgetOnlinePreview_Cruise::on__btnStopPointsCruise_clicked()
{
    if (!device)
        return;
    CameraSession *thread = CameraSession::of(device->session.data());
    if (!thread)
        return;
    thread->setCruisePathIndex(-1);
    thread->GetHaiSiTcpThead()->Send_DoCrusiePath(-1);
}

// Without a camera there is no record to load and fill, so the editor does not open. The
// editor is modal to the application without an event loop of its own.
void WidgetOnlinePreview_Cruise::on__btnEditPointCruise_clicked()
{
    if (!device || editor)
        return;
    auto *dialog = new DialogEditCruiseV3(nullptr);
    editor = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint corner = ui->_btnEditPointCruise->mapToGlobal(QPoint(0, 0)) + QPoint(ui->_btnEditPointCruise->width(), 0);
    dialog->move(corner);
    // Captured below, so an accepted edit asks again for the path that was opened.
    const int i = ui->_cbPointsCruise->currentIndex();
    dialog->SetCruisePath(device, unsigned(i));
    connect(dialog, &QDialog::finished, this, [this, i](int result) {
        if (result != QDialog::Accepted)
            return;
        // Directly connected receivers run before the path is asked for again, so the request does
        // not overtake what they send.
        emit signalUpdateCruise2Device();
        requestPath(i);
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void WidgetOnlinePreview_Cruise::on__listWidgetCruis_customContextMenuRequested(const QPoint &)
{
    // Built on first use and then kept as a child of this page. popup() returns at once, without a
    // nested event loop.
    if (!menu) {
        menu = new QMenu(this);
        QAction *refresh = menu->addAction(UiTextTable::text(334)); // "Refresh"
        connect(refresh, &QAction::triggered, this, &WidgetOnlinePreview_Cruise::slot_refresh);
    }
    menu->popup(QCursor::pos());
}
