#pragma once

#include "MtItems.h"

#include <QMap>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <vector>

// The measurement markers that belong to one preset of a camera.
struct PresetMarkers
{
    std::vector<PointInfo> vecPointInfo;
    std::vector<LineInfo> vecLineInfo;
    std::vector<RectInfo> vecRectInfo;
    int32_t preset = 0;   // as reported by the camera with the markers; not kept in the file
};

// Camera address text -> preset number -> markers. Both maps order their keys ascending
// (addresses by comparison of their UTF-16 units, presets by number).
using PresetMarkersMap = QMap<QString, QMap<int, PresetMarkers>>;

// The program-wide store. Camera threads serialise their accesses with the lock; loading
// and saving run while no camera is connected.
extern PresetMarkersMap s_presetMarkersMap;
extern QMutex s_presetMarkersMutex;
