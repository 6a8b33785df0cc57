#pragma once

#include <QDialog>

namespace Ui {
class DialogWarningCruise;
}

// The notice a camera session shows when one of its temperature alarms asks for a pop-up:
// names the camera and lets the operator resume or leave the interrupted cruise. It only
// emits; the session connects the signals and decides what they do.
class DialogWarningCruise : public QDialog
{
    Q_OBJECT
public:
    explicit DialogWarningCruise(QWidget *parent = nullptr);
    ~DialogWarningCruise() override;

    void SetIpAddr(const QString &ip);

signals:
    void signal_EnableCruise(bool on);
    void signal_EnableAlarmOut(bool on);
    void signal_StopPopUp(int seconds);
    void signal_StopAll_GuiDao();

private slots:
    void on__btnOk_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();
    void on__btnAlarmOutClose_clicked();
    void on__btnPopUpStop_clicked();

private:
    Ui::DialogWarningCruise *ui;
};
