/*
 * Edits the shared searchRangeStart and searchRangeEnd. showEvent copies them into the two
 * editors, and the OK handler copies the editors back, signals the change and closes the parent
 * widget that holds this one. Edits left without OK are overwritten at the next show.
 */
#include "WidgetEditDate.h"

#include "CommonResources.h"
#include "SearchRange.h"
#include "UiTextTable.h"
#include "ui_WidgetEditDate.h"

WidgetEditDate::WidgetEditDate(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetEditDate)
{
    initCommonResources();
    ui->setupUi(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    applyUiTexts();
}

WidgetEditDate::~WidgetEditDate()
{
    delete ui;
}

void WidgetEditDate::applyUiTexts()
{
    ui->_labelBegin->setText(UiTextTable::text(738));  // "Starting time"
    ui->_labelEnd->setText(UiTextTable::text(739));    // "End Time"
    ui->_pushButtonOk->setText(UiTextTable::text(29)); // "OK"
}

void WidgetEditDate::setOkButtonStyle()
{
    // The state rules weigh the same, so the last match wins: pressed must follow hover, and
    // disabled comes last. The white text holds in all four states.
    ui->_pushButtonOk->setStyleSheet(QStringLiteral(
        "QPushButton{color:rgb(255,255,255);border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}"));
}

// Connected by setupUi through its name, which must keep matching the button's object name. The
// range is stored before the signal so that a directly connected slot reads the new values.
void WidgetEditDate::on__pushButtonOk_clicked()
{
    searchRangeStart = ui->_dateTimeEditBegin->dateTime();
    searchRangeEnd = ui->_dateTimeEditEnd->dateTime();
    emit signal_UpdateDateTime();
    if (parentWidget())
        parentWidget()->close();
}

void WidgetEditDate::showEvent(QShowEvent *event)
{
    ui->_dateTimeEditBegin->setDateTime(searchRangeStart);
    ui->_dateTimeEditEnd->setDateTime(searchRangeEnd);
    QWidget::showEvent(event);
}

void WidgetEditDate::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void WidgetEditDate::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}
