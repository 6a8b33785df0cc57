/*
 * Offers two rotate buttons in a dialog and reports their clicks through signals without
 * arguments, leaving the turning itself to whoever connects to them.
 */
#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;

// The rotate pop-up: a quarter turn anticlockwise (left) or clockwise (right).
class WidgetRotate : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetRotate(QWidget *parent = nullptr);
    ~WidgetRotate() override;

    // The dialog keeps ownership of the returned button, so callers must not delete it.
    QPushButton *leftButton() const { return m_btnRotateLeft; }
    QPushButton *rightButton() const { return m_btnRotateRight; }

signals:
    void signal_rotateLeft();
    void signal_rotateRight();

private slots:
    void on__btnRotateLeft_clicked();
    void on__btnRotateRight_clicked();

private:
    QWidget *m_layoutWidget = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_btnRotateLeft = nullptr;
    QPushButton *m_btnRotateRight = nullptr;
};
