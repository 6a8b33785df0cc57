#pragma once

class QDialog;
class QObject;

// Shows `dialog` (made without a parent) without a nested event loop and deletes it once it
// is closed. It lives no longer than `owner`: an owner that goes while it is open takes it
// along, and none of its answers arrive. Not the owner's child, as a frameless look clears
// the dialog window type and a child would be drawn into its parent.
void openOwnedDialog(QDialog *dialog, QObject *owner);
