/*
 * Builds the form's widgets from the generated Ui class, which the dialog owns and deletes in its
 * destructor.
 */
#include "DialogCorrectMt.h"

#include "ui_DialogCorrectMt.h"

DialogCorrectMt::DialogCorrectMt(QWidget *parent) : QDialog(parent), ui(new Ui::DialogCorrectMt)
{
    ui->setupUi(this);
    setWindowTitle("yanfa");
}

DialogCorrectMt::~DialogCorrectMt() { delete ui; }

void DialogCorrectMt::on__btnGet_clicked() {}
void DialogCorrectMt::on__btnSave_clicked() {}
