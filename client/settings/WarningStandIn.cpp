/*
 * Builds a small frameless dialog around the given text, runs it modally and returns the exec
 * result: QDialog::Accepted after OK, QDialog::Rejected when it is dismissed with Escape.
 */
#include "WarningStandIn.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int WarningStandIn::show(const QString &mainText)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("DlgWarning"));
    dialog.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    dialog.setStyleSheet(QStringLiteral("QDialog{background:rgb(49,49,49);} QLabel{color:white;}"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(mainText, &dialog);
    label->setObjectName(QStringLiteral("_labelMainText"));
    label->setWordWrap(true);
    layout->addWidget(label);
    // Created without a parent; addLayout below hands it to the outer layout, so it goes away with
    // the dialog on the stack.
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *yes = new QPushButton(QStringLiteral("OK"), &dialog);
    yes->setObjectName(QStringLiteral("_btnYes"));
    row->addWidget(yes);
    layout->addLayout(row);
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.resize(360, 140);
    return dialog.exec();
}
