#pragma once

#include "SidePanelFactories.h"

#include <QWidget>

struct LiveViewServices;
class QLabel;
class QPushButton;
class WidgetOnlinePreview_DeviceList;
namespace Ui {
class WidgetOnlinePreview_ControlArea;
}

// The left column of the live-view page: the device list and four foldable sections (thermal
// control, ONVIF strip, PTZ, log), each a title button over its panel.
class WidgetOnlinePreview_ControlArea : public QWidget
{
    Q_OBJECT
public:
    // `services`: what it and its widgets make (null: those of the nearest ancestor holding them).
    explicit WidgetOnlinePreview_ControlArea(QWidget *parent = nullptr, const LiveViewServices *services = nullptr);
    ~WidgetOnlinePreview_ControlArea() override;

    WidgetOnlinePreview_DeviceList *deviceList() const { return m_deviceList; }
    QPushButton *refreshButton() const { return m_btnRefresh; }
    QWidget *thermalPanel() const { return m_thermal; }
    QPushButton *thermalButton() const { return m_btnThermal; }
    QWidget *onvifPanel() const { return m_onvif; }
    QPushButton *onvifButton() const { return m_btnOnvif; }
    QWidget *ptzPanel() const { return m_ptz; }
    QPushButton *ptzButton() const { return m_btnPtz; }
    QWidget *logPanel() const { return m_log; }
    QPushButton *logButton() const { return m_btnLog; }

    // The title image of a section for a shown or hidden panel.
    static QString titleStyle(const QString &imageSet, bool shown);

public slots:
    void on__btnShowThermalmager_clicked();
    void on__btnShowOnvif_clicked();
    void on__btnShowPTZ_clicked();
    void on__btnShowLog_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle(QWidget *panel, QPushButton *button, const QString &imageSet);
    void placePanel(QWidget *panel, QPushButton *button, const char *name);
    void tabAfterPanel(QWidget *panel, QPushButton *button, QPushButton *next);

    Ui::WidgetOnlinePreview_ControlArea *ui;
    // How this area made its panels, and folds them.
    SidePanelFactories m_panels;
    QWidget *m_titleBar = nullptr;
    QLabel *m_labelDeviceList = nullptr;
    QPushButton *m_btnRefresh = nullptr;
    WidgetOnlinePreview_DeviceList *m_deviceList = nullptr;
    QPushButton *m_btnThermal = nullptr;
    QWidget *m_thermal = nullptr;
    QPushButton *m_btnOnvif = nullptr;
    QWidget *m_onvif = nullptr;
    QPushButton *m_btnPtz = nullptr;
    QWidget *m_ptz = nullptr;
    QPushButton *m_btnLog = nullptr;
    QWidget *m_log = nullptr;
};
