/*
 * Sets up the form and starts its spinner at once, so the animation is already running when the
 * dialog is first shown.
 */
#include "WidgetWaiting.h"

#include "WaitingSpinnerWidget.h"
#include "ui_WidgetWaiting.h"

WidgetWaiting::WidgetWaiting(QWidget *parent) : QDialog(parent), ui(new Ui::WidgetWaiting)
{
    ui->setupUi(this);
    setWindowOpacity(0.7);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Centred on this dialog, without disabling it. Being a child, it is deleted with the dialog.
    m_spinner = new WaitingSpinnerWidget(this, true, false);
    m_spinner->setRoundness(70.0);
    m_spinner->setMinTrailOpacity(15.0);
    m_spinner->setTrailFadePercent(70.0);
    m_spinner->setLineCount(12);
    m_spinner->setLineLength(10);
    m_spinner->setLineWidth(5);
    m_spinner->setInnerRadius(10);
    // With 12 bars this gives a step of 83 ms.
    m_spinner->setRevolutionsPerSecond(1);
    m_spinner->setColor(QColor(81, 4, 71));
    m_spinner->start();
}

WidgetWaiting::~WidgetWaiting()
{
    delete ui;
}
