#pragma once

#include "ClientServices.h"

class QWidget;

// The main window and the hub calls that main makes around it.
namespace MainWindowFactory {

// The program's services: the main window's pages, the title bar's restore-point entries
// and the hub's openers (the image analysis editor, the screen lock). Made once by main.
ClientServices services();

// Builds the main window without parent with `services` (it builds the hub and reads
// "config").
QWidget *createMainWindow(const ClientServices &services);

// Replays the last session's devices (the window's slot_playHistoryDevice).
void playHistoryDevice(QWidget *mainWindow);

// Before the window is destroyed: the hub stops every video window keeping the window
// history, then waits for the log-search worker.
void stopHubForExit(QWidget *mainWindow);

} // namespace MainWindowFactory
