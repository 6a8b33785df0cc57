#pragma once

#include <QComboBox>

// The log-search page's device box: a plain combo box of camera addresses.
class QLogDeviceComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QLogDeviceComboBox(QWidget *parent = nullptr);
};
