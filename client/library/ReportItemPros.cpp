/*
 * Builds the form and owns the generated ui object, deleting it.
 */
#include "ReportItemPros.h"
#include "ui_ReportItemPros.h"

ReportItemPros::ReportItemPros(QWidget *parent) : QWidget(parent), ui(new Ui::ReportItemPros) { ui->setupUi(this); }

ReportItemPros::~ReportItemPros() { delete ui; }
