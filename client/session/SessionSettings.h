#pragma once

#include <QList>
#include <QPoint>
#include <QVector>

// What a settings page changes in the session beyond a single camera command: values the
// session converts or checks before it sends them, the measurement-channel polygons and the
// data links.
class SessionSettings
{
public:
    virtual ~SessionSettings() = default;

    // Metres, sent in tenths; the window decoder hears of the change.
    virtual void setDistanceMetres(float metres) = 0;
    // A fraction 0..1; anything outside is dropped with a log line.
    virtual void setHumidityFraction(float fraction) = 0;
    // Every measurement value at once (humidity as a fraction), the rest of the camera's
    // current record kept.
    virtual void setAllMeasurementValues(float emissivity, float reflTemp, float distance, float revise,
                                         float humidity, float rawFps, float transmittance) = 0;
    // One entry per drawing object in list order: a polygon's vertices in view pixels, or an
    // empty list for an object that is not a polygon.
    virtual void sendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight) = 0;
    virtual void clearLimitPolygons() = 0;
    // The raw-frame link's rate, applied at once.
    virtual void setRawLinkFrameRate(int fps) = 0;
    virtual void stopDataLinks() = 0;
};
