#pragma once

#include <QString>

#include <opencv2/core.hpp>

class GraphicsItemFileInfo;

// One file shown by the library's thumbnail scene.
struct LibraryFileRecord
{
    // "yyyy-MM-dd hh:mm:ss" of the file's creation followed directly by the path: sorts by
    // creation time, then by path.
    QString dateKey;
    QString folder;
    QString name;
    QString path;
    cv::Mat thumbnail; // 160 x 120, blue-green-red
    bool seen = false;
    GraphicsItemFileInfo *item = nullptr; // owned by the scene once placed
};
