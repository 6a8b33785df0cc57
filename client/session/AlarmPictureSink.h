#pragma once
// Where the sessions announce their temperature-alarm pictures once they are on disk (the
// temperature log's alarm list): the camera's MAC (twelve hexadecimal digits), the kind (0 the
// whole picture, 1 a measurement object), the alarm temperature and the file. Set on the GUI
// thread while no session runs; announced from any thread.
#include <QString>

#include <functional>

struct AlarmPicture
{
    QString mac;
    int type = 0;
    float max = 0.0f;
    QString path;
};

using AlarmPictureSink = std::function<void(const AlarmPicture &picture)>;

void setAlarmPictureSink(AlarmPictureSink sink); // an empty sink stops the announcements
void announceAlarmPicture(const AlarmPicture &picture);
