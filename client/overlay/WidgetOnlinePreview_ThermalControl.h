#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;
struct MT_STALL_LENS_INFO;

namespace Ui {
class WidgetOnlinePreview_ThermalControl;
}

// Side panel for the thermal camera of the active video window. Operator actions leave as
// signals; the live-view controller pushes the camera's state in at every refresh, between
// setUpdatingFromDevice(true) and (false), during which no change handler emits. Skip
// counters keep the operator's latest choice for a few refreshes while the camera still
// reports the old one.
class WidgetOnlinePreview_ThermalControl : public QWidget
{
    Q_OBJECT
public:
    // Picks a colour; an invalid colour means cancelled. Tests replace the dialog.
    using ColourChooser = std::function<QColor(const QColor &initial)>;

    explicit WidgetOnlinePreview_ThermalControl(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_ThermalControl() override;

    void setUpdatingFromDevice(bool on) { m_updatingFromDevice = on; }
    bool isUpdatingFromDevice() const { return m_updatingFromDevice; }
    void setConnected(bool connected);
    void resetState();
    // Temperatures are Celsius; `unit` is the temperature unit the range texts are shown in.
    void updateRangeList(const MT_STALL_LENS_INFO &info, int unit);
    void setDeviceRanges(int rangeCount, int rangeIndex, float aMin, float aMax, float bMin, float bMax, int unit);
    void updateRangeTexts(int unit);
    void setRawFps(int tenths);
    void setImageMode(int mode);
    void showIfNotHidden();
    void setPanelHidden(bool hidden) { m_hiddenByUser = hidden; }
    bool panelHidden() const { return m_hiddenByUser; }

    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }
    QColor isothermColor() const { return m_isothermColor; }

    // "lower~upper symbol", Celsius bounds shown in `unit`; implausible bounds give the
    // range's defaults (0~300 for range 1, -20~150 for any other).
    static QString rangeText(int range, float upper, float lower, int unit);

signals:
    void signal_FocusNear();
    void signal_FocusAuto();
    void signal_FocusStop();
    void signal_FocusFar();
    void signal_CalibrateCamera();
    void signal_sendVideoFps(int fps);
    void signal_sendBitRateStall(int level);
    void signal_sendRawFps(float fps);
    void signal_GetRawFrame();
    void signal_RemoteReboot();
    void signal_RemoteConfiguration();
    void signal_SetStallRange(float low, float high);
    void signal_startSpecialDebug(bool on);
    void signal_debugSynchronize();
    void signal_SaveConfig();
    void signal_SetImageMode(int mode);
    void signal_DoCruise(int path, bool on);
    void signal_StopAll_GuiDao();
    void signal_SetStallIndex(int index);
    void signal_GuoLuDingzhi(uchar isotherm, uchar grayStretch, uchar gray1, uchar gray2, uint colour,
                             float isothermMax, float isothermMin);

public slots:
    void slot_ReadySendGuoLuDingzhi();

private slots:
    void on__pushButtonFocusNear_clicked();
    void on__pushButtonFocusFar_clicked();
    void on__pushButtonFocusNear_pressed();
    void on__pushButtonFocusNear_released();
    void on__pushButtonFocusFar_pressed();
    void on__pushButtonFocusFar_released();
    void on__pushButtonAutoAdjustFocus_clicked();
    void on__pushButtonCalibrateCamera_clicked();
    void on__btnRemoteConfiguration_clicked();
    void on__btnSynchronize_clicked();
    void on__btnSaveConfig_clicked();
    void on__btnSaveConfigFlash_clicked();
    void on__btnSendVideoFps_clicked();
    void on__btnSendBitRateStall_clicked();
    void on__btnSendRawFps_clicked();
    void on__btnConfigRange_clicked();
    void on__checkBoxSpecialDebug_clicked();
    void on__btnHotkey_Cruise1_clicked();
    void on__btnHotkey_Cruise2_clicked();
    void on__comboBoxMeasurementRange_currentIndexChanged(int index);
    void on__comboBoxRawRate_currentIndexChanged(int index);
    void on__comboBoxImageMode_currentIndexChanged(int index);
    void on__comboBoxLenType_currentIndexChanged(int index);
    void on__checkBoxGrayStrecth_clicked(bool checked);
    void on__checkBoxIsothermalDisplay_clicked(bool checked);
    void on__pushButtonSelectIsothermalColor_clicked();
    void on__btnOpenLogDir_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void selectRangeIndex(int index);
    void fillEmissivityList();
    void InitStyle();
    void initTexts();
    void cruiseClicked(int path, QPushButton *key, QPushButton *other);
    void showIsothermColour();

    Ui::WidgetOnlinePreview_ThermalControl *ui;

    int m_rangeSkipCount = 0;
    int m_rawRateSkipCount = 0;
    int m_lensSkipCount = 0;
    bool m_updatingFromDevice = false;
    QColor m_isothermColor = QColor(0, 255, 0);
    bool m_hiddenByUser = false;
    ColourChooser m_chooseColour;
};
