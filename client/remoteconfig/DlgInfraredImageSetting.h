#pragma once

#include "SessionHandle.h"

#include <QDialog>
#include <QPointer>

class FramelessHelper;
class QLineEdit;
class QStackedWidget;
namespace Ui {
class DlgInfraredImageSetting;
}

// The measurement parameters of one camera: emissivity, reflected temperature, distance,
// temperature compensation, humidity, transmittance and the raw-stream rate. It shows the
// session's latest real-time image record and hands every change to the session at once.
// Stand-alone dialog of a video window, or a page of the remote configuration.
class DlgInfraredImageSetting : public QDialog
{
    Q_OBJECT
public:
    explicit DlgInfraredImageSetting(QWidget *parent = nullptr);
    ~DlgInfraredImageSetting() override;

    // Binds the dialog to `session` (not owned) and fills it; null only clears the binding.
    void ConnectPyranoThread(CameraSession *session);
    void SetPyranoThread(CameraSession *session) { m_session = session; }
    // The six single-value send buttons (raw rate, Reset and Apply stay).
    void SetControlsEnabled(bool enabled);
    void embedAsPage(QStackedWidget *stack);
    void activateFramelessHelper();

    // How long after Reset the fields are read again; tests shrink it.
    static int &resetRefreshMs();
    // The text the raw-rate list shows for a camera rate in tenths of a frame per second.
    static QString rawRateText(uint32_t tenths);

public slots:
    void slot_data2Gui();

private slots:
    void on__btnClose_clicked();
    void on__btnNo_clicked();
    void on__btnEmissivity_clicked();
    void on__btnBackgroundTemperature_clicked();
    void on__btnDistance_clicked();
    void on__btnRelativeHumidity_clicked();
    void on__btnTempRevise_clicked();
    void on__btnTransmittance_clicked();
    void on__btnOneClickSetting_clicked();
    void on__btnRawFPS_clicked();
    void on__btnYes_clicked();

signals:
    void signalSetTempRevise(float ftTempRevise);
    void signalSetEmissivity(float ftEmissivity);
    void signalSetBKTemper(float ftBKTemper);
    void siginalSetDistance(float ftDistance);
    void signalSetHum(float ftHum);
    void signalSendRawFps(float rawFps);
    void signalSetMtResetAllParameter();
    void signalSetOpticalTransmittance(float transmittance);
    void signalOneClickSettingSetting(float ftEmissivity, float ftBKTemper, float ftDistance, float tempRevise,
                                      float ftHum, float ftRawFps, float transmittance);

private:
    void applyStyle();
    void applyTexts();
    // The field's value in the display unit when it parses and lies in the field's range;
    // otherwise "Parameter error" is shown and false returned.
    bool readField(QLineEdit *edit, double low, double high, float *value) const;
    float rawRateForApply(bool *ok) const;

    Ui::DlgInfraredImageSetting *ui;
    SessionHandle m_session;
    uint32_t m_cameraRawRateX10 = 0; // the camera's rate when the dialog was last filled
};
