#pragma once

#include <QComboBox>

// A combo box whose selection never changes by the mouse wheel; the wheel goes on to the
// parent widgets, so an enclosing scroll area still scrolls.
class QComboBoxNoWheel : public QComboBox
{
    Q_OBJECT
public:
    explicit QComboBoxNoWheel(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
