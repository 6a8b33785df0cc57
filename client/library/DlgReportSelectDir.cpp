/*
 * Wraps the form in a frameless dialog that hides, rather than being destroyed, when closed or
 * deactivated, so the same object can be shown again.
 */
#include "DlgReportSelectDir.h"
#include "ui_DlgReportSelectDir.h"

#include <QEvent>

DlgReportSelectDir::DlgReportSelectDir(QWidget *parent) : QDialog(parent), ui(new Ui::DlgReportSelectDir)
{
    ui->setupUi(this);
    setLayout(ui->verticalLayout);
    // Adds to the present flags, so the window type set by QDialog is kept.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The dialog filters its own events, so eventFilter sees a deactivation before normal handling
    // does.
    installEventFilter(this);
}

DlgReportSelectDir::~DlgReportSelectDir() { delete ui; }

bool DlgReportSelectDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return false;
}

void DlgReportSelectDir::on__btnClose_clicked() { hide(); }

void DlgReportSelectDir::focusInEvent(QFocusEvent *event) { QWidget::focusInEvent(event); }
void DlgReportSelectDir::focusOutEvent(QFocusEvent *event) { QWidget::focusOutEvent(event); }
