/*
 * Turns each button press of the strip into one job on the bound camera's ONVIF worker. A slot
 * asks findCamera for the record chosen by deviceIp and hands a lambda to runOnCamera, which
 * disables the strip, shows the wait cursor and posts the job. The worker's end callback is queued
 * back to the GUI thread, where jobDone undoes this once the last job has ended. The configuration
 * button differs: it opens a panel that posts jobs of its own. The map and the ip must be set
 * before a click can have an effect.
 */
#include "WidgetOnlinePreview_OnvifControl.h"
#include "ui_WidgetOnlinePreview_OnvifControl.h"

#include "CommonResources.h"
#include "IconHelper.h"
#include "OnvifConfigWorker.h"
#include "OwnedDialog.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_OnvifConfig.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>

#include <cstdio>

WidgetOnlinePreview_OnvifControl::WidgetOnlinePreview_OnvifControl(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_OnvifControl)
{
    initCommonResources();
    ui->setupUi(this);
    ui->scrollAreaWidgetContents->setLayout(ui->verticalLayout);
    InitStyle();
    ui->_btnGotoHome->setToolTip(UiTextTable::text(831));               // "Go to home position"
    ui->_pushButtonAutoAdjustFocus->setToolTip(UiTextTable::text(88));  // "Auto-focus"
    ui->_btnRemoteConfiguration->setToolTip(UiTextTable::text(259));    // "Remote Config."
    panelHidden = 0;
    setFixedHeight(80);
    ui->_btnWiper->hide();
    ui->_btnSetAllPreset->hide();
}

// A job still queued holds only a guarded pointer back to the strip.
WidgetOnlinePreview_OnvifControl::~WidgetOnlinePreview_OnvifControl()
{
    // jobDone can no longer run for this strip, so the override cursor pushed by the first pending
    // job has to be popped here; otherwise the whole application would keep the wait cursor.
    if (pendingJobs > 0)
        QApplication::restoreOverrideCursor();
    delete ui;
}

void WidgetOnlinePreview_OnvifControl::InitStyle()
{
    ui->scrollArea->setStyleSheet(QStringLiteral("QScrollArea { border: none; background: transparent; }"));
    ui->scrollAreaWidgetContents->setStyleSheet(
        QStringLiteral("#scrollAreaWidgetContents { background: rgb(45,45,48); }"));
    const QString button = QStringLiteral(
        "QPushButton { color: white; border: 1px solid rgb(90,90,90); border-radius: 3px; background: rgb(70,70,74); }"
        "QPushButton:hover { background: rgb(0,120,180); }"
        "QPushButton:pressed { background: rgb(0,160,230); }"
        "QPushButton:disabled { color: gray; }");
    IconHelper icons;
    const struct
    {
        QPushButton *button;
        ushort glyph;
    } glyphs[] = {{ui->_btnGotoHome, 0xf015},               // home
                  {ui->_pushButtonAutoAdjustFocus, 0xf05b}, // crosshairs
                  {ui->_btnRemoteConfiguration, 0xf013}};   // cog
    for (const auto &g : glyphs) {
        g.button->setStyleSheet(button);
        icons.setIcon(g.button, QChar(g.glyph), 10);
    }
    ui->_btnSetAllPreset->setStyleSheet(button);
    ui->_btnWiper->setStyleSheet(button);
}

void WidgetOnlinePreview_OnvifControl::SetDeviceIp(const QString &ip)
{
    if (ip != deviceIp)
        deviceIp = ip;
}

// Shows the strip unless the hidden flag is set. It never hides one, and SetPanelHidden only
// stores the flag, so a visible strip stays visible until someone else hides it.
void WidgetOnlinePreview_OnvifControl::ShowIfAllowed()
{
    if (!panelHidden)
        show();
}

void WidgetOnlinePreview_OnvifControl::SetPanelHidden(int hidden)
{
    panelHidden = hidden;
}

void WidgetOnlinePreview_OnvifControl::SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map)
{
    deviceDataMap = map;
}

// The scroll area is placed by hand, so it has to be given the new size on every resize.
void WidgetOnlinePreview_OnvifControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->scrollArea->move(0, 0);
    ui->scrollArea->setFixedSize(event->size());
}

// Null covers an unknown ip, an empty map entry and a camera without an ONVIF record, so a caller
// that gets a device may dereference device->onvif without another test. With needIp an empty
// deviceIp is refused before the lookup.
PtrDeviceData WidgetOnlinePreview_OnvifControl::findCamera(bool needIp) const
{
    if ((needIp && deviceIp.isEmpty()) || !deviceDataMap.contains(deviceIp))
        return {};
    PtrDeviceData device = deviceDataMap.value(deviceIp);
    if (!device || !device->onvif || !device->onvif->get())
        return {};
    return device;
}

void WidgetOnlinePreview_OnvifControl::runOnCamera(const PtrDeviceData &device, OnvifDeviceHandle::Work job)
{
    // Only the step from 0 to 1 pushes the cursor and only the step back to 0 pops it. Two
    // overlapping jobs count 1, 2, 1, 0 with one push and one pop. The counter is touched on the
    // GUI thread alone, so it needs no lock.
    if (pendingJobs++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
    }
    // Every job ends once (done, failed or cancelled with the camera); the strip hears of it on
    // the GUI thread while it lives.
    QPointer<WidgetOnlinePreview_OnvifControl> self(this);
    device->onvif->post(std::move(job), [self](OnvifDeviceHandle::End) {
        QMetaObject::invokeMethod(qApp, [self] {
            if (self)
                self->jobDone();
        }, Qt::QueuedConnection);
    });
}

void WidgetOnlinePreview_OnvifControl::jobDone()
{
    if (pendingJobs > 0 && --pendingJobs == 0) {
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
}

void WidgetOnlinePreview_OnvifControl::on__btnGotoHome_clicked()
{
    if (PtrDeviceData device = findCamera(true))
        runOnCamera(device, [](OnvifDeviceRecord *r, const std::atomic<bool> &) {
            return DUZ_Onvif_PTZ_GotoHomePosition(r) != 0;
        });
}

void WidgetOnlinePreview_OnvifControl::on__pushButtonAutoAdjustFocus_clicked()
{
    PtrDeviceData device = findCamera(true);
    if (!device)
        return;
    runOnCamera(device, [](OnvifDeviceRecord *r, const std::atomic<bool> &) {
        r->focusMode = 0; // automatic
        return DUZ_Onvif_Image_SetImagingSettings(r) != 0;
    });
}

void WidgetOnlinePreview_OnvifControl::on__btnWiper_clicked()
{
    PtrDeviceData device = findCamera(true);
    if (!device)
        return;
    runOnCamera(device, [](OnvifDeviceRecord *r, const std::atomic<bool> &) {
        static const char kWiperOn[] = "tt:Wiper|On";
        // The record holds a bare pointer, so the text is static and the field is cleared again
        // before the job ends.
        r->auxiliaryCommand = kWiperOn;
        const bool sent = DUZ_Onvif_PTZ_SendAuxiliaryCommand(r) != 0;
        r->auxiliaryCommand = nullptr;
        return sent;
    });
}

// Creates presets Preset<k+1> .. Preset64 after the k presets the camera lists.
void WidgetOnlinePreview_OnvifControl::on__btnSetAllPreset_clicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PtrDeviceData device = findCamera(true);
    if (device) {
        runOnCamera(device, [](OnvifDeviceRecord *r, const std::atomic<bool> &stopping) {
            // The preset list is read first because the loop relies on the used flags; without a
            // list nothing is created.
            if (!DUZ_Onvif_PTZ_GetPresets(r))
                return false;
            for (int i = 1; i <= 64 && !stopping; ++i) {
                if (r->presets[i - 1].used)
                    continue;
                char name[32] = {};
                std::snprintf(name, sizeof name, "Preset%d", i);
                r->presetName = name;
                // Under ONVIF a SetPreset request without a token asks the camera for a new preset
                // instead of overwriting one.
                r->presetToken = nullptr;
                DUZ_Onvif_PTZ_SetPreset(r);
            }
            // The name buffer lives for one pass of the loop only, so the pointer must not outlast
            // it. A stop request leaves through here too.
            r->presetName = nullptr;
            return !stopping;
        });
    }
    QApplication::restoreOverrideCursor();
}

void WidgetOnlinePreview_OnvifControl::on__btnRemoteConfiguration_clicked()
{
    PtrDeviceData device = findCamera(false);
    if (!device)
        return;
    // The panel needs its device and record before StartReadAll posts the first read.
    auto *panel = new WidgetOnlinePreview_OnvifConfig(nullptr);
    panel->SetDeviceData(device);
    panel->SetOnvifDevice(device->onvif->get());
    panel->StartReadAll();
    panel->InitStyle();
    // Modal without a nested event loop; deleted when closed, its jobs going on without it.
    panel->setWindowModality(Qt::ApplicationModal);
    openOwnedDialog(panel, this);
}
