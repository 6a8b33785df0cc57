#pragma once

#include <QDialog>

namespace Ui {
class DialogWarning;
}

// A plain notice that the disk space for the log files is running low.
class DialogWarning : public QDialog
{
    Q_OBJECT
public:
    explicit DialogWarning(QWidget *parent = nullptr);
    ~DialogWarning() override;

private:
    Ui::DialogWarning *ui;
};
