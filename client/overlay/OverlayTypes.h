#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// Drawing tools shared by every overlay; the tool codes are the item kinds plus one.
enum DrawToolType : int { DrawHand = 0, DrawSpot = 1, DrawLine = 2, DrawBox = 3, DrawCircle = 4 };

// Item kinds as the overlay items report them through type().
enum OverlayItemType : int {
    ItemSpot = 0,
    ItemLine = 1,
    ItemBox = 2,
    ItemCircle = 3,
    ItemHandle = 4,
    ItemLabel = 5,
};

// One column of the temperature curve: its series name (ending in a tab) and value (Celsius).
struct ValueColumn
{
    QString name;
    float value = 0.0f;
};

// The display settings of one item, saved across a rebuild of the overlay.
struct MarkerData
{
    int kind = 0;  // 0 spot, 1 line, 2 box
    int number = 0;
    QColor color;
    bool chartFlag = false;
    bool chartMax = false;
    bool chartMin = false;
    bool chartAvg = false;
    int displayIndex = 0;
    bool highIndication = true;
    bool lowIndication = true;
};
