#pragma once

#include <QString>

// One camera row of the other system's camera table, as the tree, the picture wall and the
// polling thread get it.
struct CameraInfoRecord
{
    int cameraNo = 0;
    QString name;
    QString text3;
    QString text4;
    QString text5;
    QString level[5]; // the tree path, level 5 being the camera's own node (trimmed)
    int deployed = 0;
};
