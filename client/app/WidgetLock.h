#pragma once

#include <QDialog>

class QLabel;

namespace Ui {
class WidgetLock;
}

// The screen lock: a small frameless bar that stays on top at the screen's bottom-left corner
// (clear of the title bar and the page tabs, which stay readable while locked) and
// cannot be escaped or closed until the current account's user name and password are
// entered in the unlock dialog. The hub runs it modally, so the rest of the client takes no
// input meanwhile.
class WidgetLock : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetLock(QWidget *parent = nullptr);
    ~WidgetLock() override;

    bool isUnlocked() const { return unlockedFlag; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on__btnUnlock_clicked();

private:
    void placeOnScreen();

    Ui::WidgetLock *ui;
    bool unlockedFlag = false;
    QLabel *m_unlockIcon = nullptr;
};
