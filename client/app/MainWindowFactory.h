#pragma once

class QWidget;

// The main window and the hub calls that main makes around it.
namespace MainWindowFactory {

// Builds the main window without parent (it builds the hub and reads "config"); installs
// the factories below first.
QWidget *createMainWindow();

// The main window's page factories, the title bar's restore-point entries and the hub's
// openers (the image analysis editor, the screen lock).
void installFactories();

// Replays the last session's devices (the window's slot_playHistoryDevice).
void playHistoryDevice(QWidget *mainWindow);

// Before the window is destroyed: the hub stops every video window keeping the window
// history, then waits for the log-search worker.
void stopHubForExit(QWidget *mainWindow);

} // namespace MainWindowFactory
