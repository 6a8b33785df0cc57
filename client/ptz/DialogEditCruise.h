#pragma once

#include "CDeviceData.h"

#include <QDialog>
#include <QVector>

namespace Ui {
class DialogEditCruise;
}

// Edits one map-form cruise path of a camera as a choice among its named presets: one row
// per preset number 1..255, ticked rows with their dwell seconds make the path, in
// ascending preset number. Reads the device record only; the caller stores the result.
class DialogEditCruise : public QDialog
{
    Q_OBJECT
public:
    explicit DialogEditCruise(QWidget *parent = nullptr);
    ~DialogEditCruise() override;

    void SetCruisePath(const PtrDeviceData &device, int pathIndex);
    void GetCruisePath(QVector<CruiseDefPoint> &points) const;
    void SetTitleNumber(int number);

public slots:
    void on__btnOK_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();
    void on__btnMax_clicked();
    void on__btnSelectAll_clicked();
    void on__btnUnSelectAll_clicked();
    void on__btnSetSameTime_clicked();

private:
    void iniTableCruise();
    void InitStyle();

    Ui::DialogEditCruise *ui;
    QVector<QString> presetNumbers;
    int tableRowCount = 0;
    int tableColumnCount = 3;
};
