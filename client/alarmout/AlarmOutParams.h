#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

// One camera's link to an alarm-output device (another maker's relay box switched over HTTP).
struct AlarmOutEntry
{
    bool enabled = false;
    QString deviceIp;
    QString userName;
    QString password; // as typed; the file is kept readable by its owner only
};

// Every camera's link, by the camera's address text. Lives for the whole run; read and
// changed on the GUI thread (the crash handler writes it from the failing thread).
QMap<QString, AlarmOutEntry> &AlarmOutMap();

// "AlarmOut.bin" in the application folder.
QString alarmOutFilePath();

// Fills AlarmOutMap from the file; entries the file does not name stay. A file that does not
// read whole is kept beside it as "AlarmOut.bin.bad", with a log line, before the next save
// replaces it.
void readAlarmOutParams();
// Writes the whole map to the file in one step (never a half-written file), readable by its
// owner only. Failures are logged, not reported.
void writeAlarmOutParams();

// The file's bytes for a map.
QByteArray alarmOutBytes(const QMap<QString, AlarmOutEntry> &map);

enum class AlarmOutReadResult { Whole, BadMarker, Damaged };
// Reads the file's bytes into the map. Only entries read whole are stored; the count is not
// trusted, so a damaged file ends the reading at the end of its data.
AlarmOutReadResult readAlarmOutBytes(const QByteArray &bytes, QMap<QString, AlarmOutEntry> &map);

// Declared for the meta-object system; the map and the file functions stand on their own.
class AlarmOutParams : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
