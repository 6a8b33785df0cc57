#pragma once

#include "CDeviceData.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QSpinBox;
class ItemIndexAddAndSub;

namespace Ui {
class DialogEditCruiseV2;
}

// Edits one map-form cruise path of a camera as an ordered list of rows, each a preset of
// 1..255 and a dwell time of 1..999 s; rows are inserted and removed with the +/- cell of
// every row. Reads the device record only; the caller stores the result.
class DialogEditCruiseV2 : public QDialog
{
    Q_OBJECT
public:
    explicit DialogEditCruiseV2(QWidget *parent = nullptr);
    ~DialogEditCruiseV2() override;

    void SetCruisePath(const PtrDeviceData &device, int pathIndex);
    void GetCruisePath(QVector<CruiseDefPoint> &points) const;
    void SetTitleNumber(int number);

public slots:
    void slot_AddItem(int row, int tag);
    void slot_SubItem(int row, int tag);
    void on__btnOK_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();
    void on__btnSetSameTime_clicked();

private:
    void InitStyle();
    void iniTableCruise();
    ItemIndexAddAndSub *createIndexWidget();
    QComboBox *createPresetComboBox();
    QSpinBox *createDwellSpinBox();
    void updateRowIndexes();
    void appendCruisePoint(int presetIndex, const QString &presetName, int dwellTime);

    Ui::DialogEditCruiseV2 *ui;
    int tableColumnCount = 3;
    QVector<QString> presetNames;
};
