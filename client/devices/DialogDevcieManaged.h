#pragma once

#include <QDialog>

namespace Ui {
class DialogDevcieManaged;
}

// Four address labels that go with the DHCP dialog; no behaviour of its own and nothing in
// the client opens it.
class DialogDevcieManaged : public QDialog
{
    Q_OBJECT
public:
    explicit DialogDevcieManaged(QWidget *parent = nullptr);
    ~DialogDevcieManaged() override;

private:
    Ui::DialogDevcieManaged *ui;
};
