#include "DialogWarning.h"

#include "ui_DialogWarning.h"

DialogWarning::DialogWarning(QWidget *parent) : QDialog(parent), ui(new Ui::DialogWarning)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowStaysOnTopHint);
}

DialogWarning::~DialogWarning()
{
    delete ui;
}
