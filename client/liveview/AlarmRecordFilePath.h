#pragma once
#include <QString>

// Path of a new alarm recording: the alarm capture folder, the sub-folder, "/", the local
// time "yyyyMMdd_hhmmss" and ".avi"; the folder is created when missing. A name already
// handed out (or an existing file) gets "_1", "_2", ... so two windows alarming in the same
// second never share a file.
QString GetAlarmRecordFilePath(const QString &subFolder);
