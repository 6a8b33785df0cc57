#pragma once

class QString;

// Qt's X11 backend ends the process with exit(1) when the X server goes away. exit() then runs
// the static destructors while the camera threads are still at work, and a thread that touches
// a library's torn-down state (OpenCV's thread-local storage, for one) aborts the process, so
// the loss of the display looked like a crash. The guard watches the message stream for Qt's
// report of the broken connection and ends the process at once with the same exit code; the
// settings and data files are kept current on disk by the periodic saver.
namespace DisplayLossGuard {

// Chains in front of the current message handler (the program log's, installed before).
void install();

// True for the message Qt writes just before it ends the process over a lost X connection.
bool isDisplayLoss(const QString &message);

} // namespace DisplayLossGuard
