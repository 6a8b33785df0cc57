#pragma once

#include "CDeviceData.h"

#include <QDialog>

namespace Ui {
class DialogEditCruiseV3;
}

// The cruise-path editor: up to 64 rows of preset number and dwell time, stored into the
// camera's edit record on OK; the first row that is empty or out of range ends the path.
class DialogEditCruiseV3 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kLowestPreset = 1;
    static constexpr int kHighestPreset = 64;
    static constexpr int kShortestDwell = 1;
    static constexpr int kLongestDwell = 255;

    explicit DialogEditCruiseV3(QWidget *parent = nullptr);
    ~DialogEditCruiseV3() override;

    void SetCruisePath(const PtrDeviceData &device, unsigned path);

    // Cell text of the table, for the page's users that fill it.
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    Qt::ItemFlags cellFlags(int row, int column) const;

public slots:
    void on__btnOK_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void iniTableCruise();
    void InitStyle();
    void InitText();

    Ui::DialogEditCruiseV3 *ui;
    int tableColumnCount = 3;
    int tableRowCount = 64;
    PtrDeviceData device;
};
