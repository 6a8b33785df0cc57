#pragma once
#include <QString>

// The folder of the alarm pictures: the alarm-capture folder ("/Alarm/imageDir" of
// "debug.ini"), where the sessions' alarm pictures are written.
QString alarmPictureDir();
