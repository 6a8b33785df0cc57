#pragma once

#include <QImage>
#include <QPoint>
#include <QVector>

// One area drawn in the event dialog: its vertices, already scaled to the video picture,
// and whether the user drew it.
struct EventAreaDraw
{
    QVector<QPoint> vertices;
    bool inUse = false;
};

// What the decoder's event settings read from the event dialog (DialogEvent implements
// it). The getters deliver five areas each.
class EventAreaSource
{
public:
    virtual ~EventAreaSource() = default;
    virtual QVector<EventAreaDraw> GetCrossBorderLines() = 0;
    virtual QVector<EventAreaDraw> GetMotionDetectionPolygons() = 0;
    virtual QVector<EventAreaDraw> GetRegionalInvasionPolygons() = 0;
    virtual int GetSensitivity() = 0;
    virtual void SetBackgroundImage(const QImage &image) = 0;
};
