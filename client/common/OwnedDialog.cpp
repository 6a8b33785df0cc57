#include "OwnedDialog.h"

#include <QDialog>

void openOwnedDialog(QDialog *dialog, QObject *owner)
{
    if (!dialog)
        return;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
        QObject::connect(owner, &QObject::destroyed, dialog, [dialog] { delete dialog; });
    dialog->open();
}
