#pragma once

#include <QDialog>

namespace Ui {
class DialogAboutExe;
}

// The about box: frameless, always on top, with the program's version label and compile time.
class DialogAboutExe : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAboutExe(QWidget *parent = nullptr);
    ~DialogAboutExe() override;

    // The maker's web address shown by the (hidden) link label; a setting of the program.
    static QString &makerWebAddress();

private slots:
    void on__btnClose_clicked();
    void on__btnOK_clicked();

private:
    Ui::DialogAboutExe *ui;
};
