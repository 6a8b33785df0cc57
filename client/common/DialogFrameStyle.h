#pragma once

class QDialog;
class QPushButton;
class QWidget;

// The frameless, always-on-top look shared by the small dialogs with a title bar, a close
// button and one OK button (About, Options): the title bar picture and the button images.
void applyDialogFrameStyle(QDialog *dialog, QWidget *title, QPushButton *close, QPushButton *ok);
