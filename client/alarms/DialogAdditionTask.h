#pragma once

#include "AdditionTaskDialogApi.h"

#include <QDialog>
#include <QString>

namespace Ui {
class DialogAdditionTask;
}

// Links the camera of a video window to an alarm-output device: edits that camera's entry in
// AlarmOutMap (the file is written at exit and by the periodic save, not here).
class DialogAdditionTask : public QDialog, public AdditionTaskDialogApi
{
    Q_OBJECT
public:
    explicit DialogAdditionTask(QWidget *parent = nullptr);
    ~DialogAdditionTask() override;

    void LoadAlarmOutParams(const QString &cameraIp) override;
    // Shows the dialog without a nested event loop; `finished` runs once when it closes.
    void open(std::function<void()> finished) override;
    using QDialog::open;

signals:
    void siganl_AlarmOutOpen();
    void siganl_AlarmOutClose();

private slots:
    void on__btnClose_clicked();
    void on__btnSaveConfig_AlarmOut_clicked();
    void on__btnCancel_clicked();

private:
    Ui::DialogAdditionTask *ui;
    QString m_cameraIp;
};
