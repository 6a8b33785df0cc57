#pragma once

#include <QDialog>

class WaitingSpinnerWidget;
namespace Ui {
class WidgetWaiting;
}

// A ready-made waiting window: dark, semi-transparent, frameless, with a purple spinner.
class WidgetWaiting : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetWaiting(QWidget *parent = nullptr);
    ~WidgetWaiting() override;

    WaitingSpinnerWidget *spinner() const { return m_spinner; }

private:
    Ui::WidgetWaiting *ui;
    WaitingSpinnerWidget *m_spinner;
};
