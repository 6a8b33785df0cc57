/*
 * Recovers the session interface from a plain object pointer by a run-time cast; null, or an
 * object that is no CameraSession, gives null.
 */
#include "CameraSession.h"

#include <QObject>

CameraSession *CameraSession::of(QObject *session) { return dynamic_cast<CameraSession *>(session); }
