#pragma once

#include "MtRecords.h"

#include <QDialog>

class QLineEdit;
namespace Ui {
class DlgMtAlarm;
}

// The whole-picture temperature alarm of one camera (the camera evaluates it) and the
// program-wide alarm actions. The thresholds leave with "Save" as a signal in Celsius; the
// action controls change their settings the moment they change, whatever ends the dialog.
class DlgMtAlarm : public QDialog
{
    Q_OBJECT
public:
    explicit DlgMtAlarm(QWidget *parent = nullptr);
    ~DlgMtAlarm() override;

    // Shows the camera's alarm: its mode and both bounds, in the display unit.
    void SetImageAlarm(const MT_IMG_INFO &info);
    void SetAlarm(int mode, float threshold);
    // The unit labels (0 Celsius, 1 Fahrenheit, 2 Kelvin).
    void SetTempUnit(int unit);
    void InitStyle();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on__btnNo_clicked();
    void on__btnClose_clicked();
    void on__btnSave_clicked();
    void on__checkBoxAutoPopUp_clicked();
    void on__checkBoxSoundAlarm_clicked();
    void on__checkBoxAutoCapture_clicked();
    void on__checkBoxAutoRecord_clicked();
    void on__spinBoxVideoDelayTime_valueChanged(int value);

signals:
    void signal_glogalMtAlarm(int mode, float high, float low);
    void signal_SetImgaeAlarm(int mode, float high, float low);

private:
    // The field in Celsius; false when it holds no number.
    static bool readCelsius(const QLineEdit *edit, float *celsius);

    Ui::DlgMtAlarm *ui;
};
