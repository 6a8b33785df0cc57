#pragma once

class QWidget;

// The main window of the program, while it exists. The shell registers it when it builds
// the window; pop-ups that hang off the main window look it up here.
void setMainDialog(QWidget *mainWindow);
QWidget *mainDialog();
