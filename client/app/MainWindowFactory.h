#pragma once

class QWidget;

// The main window and the hub calls that main makes around it.
namespace MainWindowFactory {

// Builds the main window without parent (it builds the hub and reads "config").
QWidget *createMainWindow();

// Replays the last session's devices (the window's slot_playHistoryDevice).
void playHistoryDevice(QWidget *mainWindow);

// Before the window is destroyed: the hub stops every video window keeping the window
// history, then waits for the log-search worker.
void stopHubForExit(QWidget *mainWindow);

} // namespace MainWindowFactory
