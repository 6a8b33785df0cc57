#pragma once

#include <QDialog>

namespace Ui {
class DlgOptions;
}

// Options of a temperature curve chart: how many points it keeps, and an automatic or a
// manual Y range. The chart fills it, runs it and reads the values back on 1.
class DlgOptions : public QDialog
{
    Q_OBJECT
public:
    explicit DlgOptions(QWidget *parent = nullptr);
    ~DlgOptions() override;

    void setPointCount(int count);
    // The point-count text as a decimal integer; 0 when it is not a number.
    int pointCount() const;
    void setYRange(bool manual, float maximum, float minimum);
    // False (nothing written) unless Manual is chosen; then both edits are read (a text that
    // is not a number gives 0) and the answer is true only when both were numbers.
    bool manualYRange(float &maximum, float &minimum) const;

private slots:
    void on__btnOK_clicked();
    void on__btnClose_clicked();
    void on__radioButtonAutoY_clicked();
    void on__radioButtonManualY_clicked();

private:
    Ui::DlgOptions *ui;
};
