#pragma once
// A small temperature-correction form; nothing in the client opens it yet.
#include <QDialog>

namespace Ui {
class DialogCorrectMt;
}

class DialogCorrectMt : public QDialog
{
    Q_OBJECT
public:
    explicit DialogCorrectMt(QWidget *parent = nullptr);
    ~DialogCorrectMt() override;

private slots:
    void on__btnGet_clicked();
    void on__btnSave_clicked();

private:
    Ui::DialogCorrectMt *ui;
};
