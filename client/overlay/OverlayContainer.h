#pragma once

#include "MtRecords.h"

#include <QPoint>
#include <QSize>

// What the overlay needs of its window controller and, through it, of the window's camera
// measurement session and command channel. The window controller implements it; the scene
// holds it without owning it.
class OverlayContainer
{
public:
    virtual ~OverlayContainer() = default;

    // Whether the window's camera is connected (the background menu opens only then).
    virtual bool isDeviceConnected() const = 0;
    // The probe point of the window's camera (switched off when the pointer leaves).
    virtual void setProbePoint(QPoint position, bool enable) = 0;
    // The camera's measurement image size; width or height <= 0 while it is unknown.
    virtual QSize mtImageSize() const = 0;

    // Positions in the camera image's pixels; the session sends them with the enable bit
    // set to cameras with a command channel.
    virtual void setPointPosition(int number, const MT_POINT &record) = 0;
    virtual void setLinePosition(int number, const MT_LINE &record) = 0;
    virtual void setRectPosition(int number, const MT_RECT &record) = 0;
    // Switch one camera object off.
    virtual void deletePoint(int number) = 0;
    virtual void deleteLine(int number) = 0;
    virtual void deleteRect(int number) = 0;
    // Clear every measurement object of the camera (sent only while the channel runs).
    virtual void clearAllObjects() = 0;
};
