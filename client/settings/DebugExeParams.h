#pragma once

// "debug.ini": diagnostic values, the multicast parameters of the device search, the alarm
// actions of measurement items and the live-view layout, as program-wide variables named
// after their keys. The file is read and written only when it exists; the program never
// creates it. Keys and groups the program does not know are left as they are. It is written
// in UTF-8; a file that is not valid UTF-8 (from a Windows installation) is read as GB18030.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include <cstdint>

// [Debug]
extern int32_t LogPort;
extern float Virtual_Memory_Limit; // gigabytes
// [Device Management]: read only; they change only when the file is edited by hand.
extern QString Kxoi_P_Ip; // key "Kxoi-P-Ip": multicast group of the device search
extern int32_t s_multiCastGroup_port_send;
extern int32_t s_multiCastGroup_port_recv;
// [Alarm]
extern bool EnableImageCapture;
extern int32_t AlarmCaptureTime;
extern bool EnableImageRecord;
extern bool EnablePopup;
extern QString alarmCaptureDir; // key "imageDir"; ends with "/"
extern bool EnableAlarmSound;
// [Layout]
extern bool UseLast;
extern QByteArray wop_chartView;
extern bool wop_history;
extern bool wop_pyranoControl;
extern bool wop_ptz;
extern bool wop_log;
extern int32_t wop_SplitterType;
// "wop_wnd0".."wop_wnd3": the device address last shown in each video window.
extern QMap<int, QString> PlayedDeviceHistory;

// The built-in alarm capture folder: the folder "D" in the application folder, with "/".
QString defaultAlarmCaptureDir();

class DebugExeParams : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads an existing "debug.ini" into the variables above.
    static void load();
    // Writes the variables (all but Device Management) into an existing "debug.ini".
    static void save();
    // The application folder + "/debug.ini".
    static QString filePath();
    // Puts every variable above back to its built-in value.
    static void reset();
};
