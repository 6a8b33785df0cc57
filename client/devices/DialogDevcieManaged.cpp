#include "DialogDevcieManaged.h"
#include "ui_DialogDevcieManaged.h"

DialogDevcieManaged::DialogDevcieManaged(QWidget *parent) : QDialog(parent), ui(new Ui::DialogDevcieManaged)
{
    ui->setupUi(this);
}

DialogDevcieManaged::~DialogDevcieManaged() { delete ui; }
