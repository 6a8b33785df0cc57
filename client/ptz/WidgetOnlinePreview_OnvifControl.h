#pragma once

#include "CDeviceData.h"
#include "OnvifStripView.h"

#include <QMap>
#include <QWidget>

namespace Ui {
class WidgetOnlinePreview_OnvifControl;
}

// The live view's ONVIF strip for a camera playing without a measurement connection: home,
// auto focus and the ONVIF configuration panel (wiper and "create presets" stay hidden).
// Each operation is one job on the camera's ONVIF worker, in order with the live view's moves
// and the panel's jobs; while one runs the strip takes no input and shows the wait cursor.
class WidgetOnlinePreview_OnvifControl : public QWidget, public OnvifStripView
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_OnvifControl(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_OnvifControl() override;

    void SetDeviceIp(const QString &ip) override;
    void ShowIfAllowed() override;
    Q_INVOKABLE void SetPanelHidden(int hidden);
    void SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map) override;

    QString deviceIp;
    int panelHidden = 0;
    QMap<QString, PtrDeviceData> deviceDataMap;

    // True while an operation of the strip waits for the camera's worker.
    bool busy() const { return pendingJobs > 0; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on__btnGotoHome_clicked();
    void on__pushButtonAutoAdjustFocus_clicked();
    void on__btnRemoteConfiguration_clicked();
    void on__btnSetAllPreset_clicked();
    void on__btnWiper_clicked();

private:
    void InitStyle();
    // The camera of `deviceIp` with an ONVIF record, or null.
    PtrDeviceData findCamera(bool needIp) const;
    // Runs `job` on the camera's worker; the strip waits for its end without input.
    void runOnCamera(const PtrDeviceData &device, OnvifDeviceHandle::Work job);
    void jobDone();

    Ui::WidgetOnlinePreview_OnvifControl *ui;
    int pendingJobs = 0;
};
