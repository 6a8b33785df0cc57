#pragma once

#include "MtItems.h"
#include "MtObjectCount.h"
#include "MtRecords.h"
#include "PlayerSettings.h"

#include <QByteArray>
#include <QMap>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the session knows of the camera's measurement at one moment: the image information,
// the camera's object table as read and as published to the overlay, sizes, the calibration
// block and the window's settings. The writer keeps one under its lock and publishes copies;
// a reader holds a published copy as long as it likes and sees it unchanged.
struct MeasurementSnapshot
{
    MT_IMG_INFO imgInfo{};
    bool imgInfoValid = false;
    std::array<uint8_t, 108> realInfoHead{}; // the range-and-lens part of the last real-time packet
    MtObjectCount objectCount;
    std::vector<MT_POINT> readPoints, points; // as the camera sent them; as published
    std::vector<MT_LINE> readLines, lines;
    std::vector<MT_RECT> readRects, rects;
    bool objectsPublished = false;
    int imageWidth = -1;
    int imageHeight = -1;
    int rawFrameWidth = -1;
    int rawFrameHeight = -1;
    QByteArray mtParamData;
    double referenceTemp = 30.0;
    PlayerSettings playerSettings;

    // ---- the writer's steps ----
    // An empty table of the given size, valid from now on.
    void createTable(size_t pointCount, size_t lineCount, size_t rectCount);
    // No table, no image information, nothing published.
    void clearTables();
    // The published objects outside the image are switched off; true when one was.
    bool switchOffOutsideImage();

    // ---- readers ----
    bool inside(const MtXY &p) const { return p.x < imageWidth && p.y < imageHeight; }
    // The published objects switched on (all inside the image once switchOffOutsideImage ran).
    void viewObjects(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects) const;
    // Removes the indexes whose published record exists and is switched off.
    void prune(QMap<int, PointInfo> &points, QMap<int, LineInfo> &lines, QMap<int, RectInfo> &rects) const;
    // The published record of the item's index when the positions agree within one pixel.
    bool devicePointInfo(PointInfo &item) const;
    bool deviceLineInfo(LineInfo &item) const;
    bool deviceRectInfo(RectInfo &item) const;
    bool lastDevicePoint(MT_POINT &out) const;
    bool devicePointTemper(int index, float &out) const;
    // The camera's reading of object `index` of a kind (0 points, 1 lines, 2 boxes); the
    // picture's maximum while it has none.
    float objectTemperature(int kind, uint32_t index) const;
};
