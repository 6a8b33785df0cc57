/*
 * Edits a point count and a Y range for a chart. The widgets hold all of the state: the setters
 * write into the edits and radio buttons, and the getters parse the text again on each call. A
 * caller fills the dialog, runs it, and reads the values while the object still exists, because
 * the form goes away with it.
 */
#include "DlgOptions.h"

#include "CommonResources.h"
#include "DialogFrameStyle.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"
#include "ui_DlgOptions.h"

DlgOptions::DlgOptions(QWidget *parent) : QDialog(parent), ui(new Ui::DlgOptions)
{
    initCommonResources();
    ui->setupUi(this);
    applyDialogFrameStyle(this, ui->_widgetTitle, ui->_btnClose, ui->_btnOK);
    ui->_widgetMainContainer->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the grey on this container; a bare declaration would also reach the
    // child widgets.
    ui->_widgetMainContainer->setStyleSheet(QStringLiteral("#_widgetMainContainer{background-color:rgb(60,60,60)}"));
    const QString white = QStringLiteral("color:white;");
    ui->groupBox->setStyleSheet(white);
    ui->groupBox_2->setStyleSheet(white);
    ui->_labelPointCount->setStyleSheet(white);
    ui->_labelMin->setStyleSheet(white);
    ui->_labelMax->setStyleSheet(white);
    const QString edit = QStringLiteral("color:white;background-color:black;");
    ui->_lineEditPointCount->setStyleSheet(edit);
    ui->_lineEditMax_Y->setStyleSheet(edit);
    ui->_lineEditMin_Y->setStyleSheet(edit);
    attachStandardFramelessHelper(this);
    ui->_labelTitle->setText(UiTextTable::text(179));         // "Options"
    ui->_btnOK->setText(UiTextTable::text(29));               // "OK"
    ui->groupBox->setTitle(UiTextTable::text(180));           // "Regular"
    ui->_labelPointCount->setText(UiTextTable::text(181));    // "Number of points"
    ui->groupBox_2->setTitle(UiTextTable::text(181));         // "Number of points"
    ui->_radioButtonAutoY->setText(UiTextTable::text(182));   // "Auto"
    ui->_radioButtonManualY->setText(UiTextTable::text(183)); // "Manual"
    ui->_labelMin->setText(UiTextTable::text(171));           // "Min. value"
    ui->_labelMax->setText(UiTextTable::text(170));           // "Max. value"
}

DlgOptions::~DlgOptions()
{
    delete ui;
}

void DlgOptions::setPointCount(int count)
{
    ui->_lineEditPointCount->setText(QString::number(count));
}

int DlgOptions::pointCount() const
{
    return ui->_lineEditPointCount->text().toInt();
}

void DlgOptions::setYRange(bool manual, float maximum, float minimum)
{
    // setChecked() does not emit clicked(), so the radio button slots below do not run here and
    // the edits have to be enabled or disabled by hand.
    if (manual)
        ui->_radioButtonManualY->setChecked(true);
    else
        ui->_radioButtonAutoY->setChecked(true);
    ui->_lineEditMax_Y->setEnabled(manual);
    ui->_lineEditMin_Y->setEnabled(manual);
    // The text keeps one decimal, so a limit of 36.58 is shown, and later read back, as 36.6.
    ui->_lineEditMax_Y->setText(QString::number(double(maximum), 'f', 1));
    ui->_lineEditMin_Y->setText(QString::number(double(minimum), 'f', 1));
}

bool DlgOptions::manualYRange(float &maximum, float &minimum) const
{
    if (!ui->_radioButtonManualY->isChecked())
        return false;
    bool okMax = false, okMin = false;
    maximum = ui->_lineEditMax_Y->text().toFloat(&okMax);
    minimum = ui->_lineEditMin_Y->text().toFloat(&okMin);
    return okMax && okMin;
}

// setupUi() connects the slots by their names, on_ plus object name plus signal, so renaming the
// button or the slot breaks the link without a compile error.
void DlgOptions::on__btnOK_clicked()
{
    // accept() comes first: it stores the result 1 and hides the dialog, and close() does not
    // reject a dialog that is already hidden.
    accept();
    close();
}

void DlgOptions::on__btnClose_clicked()
{
    // Closing a visible dialog rejects it, so exec() returns 0.
    close();
}

void DlgOptions::on__radioButtonAutoY_clicked()
{
    ui->_lineEditMax_Y->setEnabled(false);
    ui->_lineEditMin_Y->setEnabled(false);
}

void DlgOptions::on__radioButtonManualY_clicked()
{
    ui->_lineEditMax_Y->setEnabled(true);
    ui->_lineEditMin_Y->setEnabled(true);
}
