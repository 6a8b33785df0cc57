#pragma once

#include <QPushButton>

// A push button that shows its tool tip also when its window is not the active one.
class PushButtonToolTip : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButtonToolTip(QWidget *parent = nullptr);

protected:
    void enterEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
