#pragma once

#include <QDialog>

namespace Ui {
class DlgWarning;
}

// Scale of DlgWarning::autoConfirmAfter; tests shrink it.
struct DlgWarningTiming
{
    int msPerSecond = 1000;
};

// The client's modal yes/no message box: frameless, always on top, with a title strip, a
// warning icon, a message and two buttons. exec() gives 1 after Yes or the automatic
// confirmation, 0 after No, the close button, Escape or any other close.
class DlgWarning : public QDialog
{
    Q_OBJECT
public:
    explicit DlgWarning(QWidget *parent = nullptr);
    ~DlgWarning() override;

    void setMainText(const QString &text);
    // Confirms the dialog by itself after `seconds` (the timer dies with the dialog).
    void autoConfirmAfter(int seconds);

    static DlgWarningTiming &timing();

private slots:
    void on__btnYes_clicked();
    void on__btnNo_clicked();
    void on__btnClose_clicked();

private:
    Ui::DlgWarning *ui;
};
