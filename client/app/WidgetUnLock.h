#pragma once

#include <QDialog>

class FramelessHelper;
class QLabel;

namespace Ui {
class WidgetUnLock;
}

// The unlock dialog of the screen lock: accepted only for the current account's exact user
// name and password. A wrong entry closes it without a message.
class WidgetUnLock : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetUnLock(QWidget *parent = nullptr);
    ~WidgetUnLock() override;

private slots:
    void on__btnUnlock_clicked();
    void on__btnClose_clicked();

private:
    Ui::WidgetUnLock *ui;
    FramelessHelper *m_frameless = nullptr;
    QLabel *m_unlockIcon = nullptr;
};
