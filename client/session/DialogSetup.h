#pragma once

#include <QDialog>

namespace Ui {
class DialogSetup;
}

// Edits the face-box settings. Every change takes effect at once; Save also writes
// "setup.json"; Cancel and Close only close (edits stay in effect and are saved at exit).
// The two "Draw by Client" switches are shown but cannot be changed here.
class DialogSetup : public QDialog
{
    Q_OBJECT
public:
    explicit DialogSetup(QWidget *parent = nullptr);
    ~DialogSetup() override;

private slots:
    void on__btnClose_clicked();
    void slot_spinBoxThermalFaceTopvalueChanged(int value);
    void slot_spinBoxThermalFaceBottomvalueChanged(int value);
    void slot_spinBoxThermalFaceLeftvalueChanged(int value);
    void slot_spinBoxThermalFaceRightvalueChanged(int value);
    void slot_checkBoxIrDrawByClient(bool on);
    void slot_checkBoxDayDrawByClient(bool on);
    void slot_btnSave();
    void slot_btnCancel();

private:
    void loadValues();
    void connectSignals();

    Ui::DialogSetup *ui;
};
