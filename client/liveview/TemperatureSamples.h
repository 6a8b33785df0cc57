#pragma once
// The live view's once-a-second temperatures of every playing camera that named its MAC:
// the whole picture's maximum, average and minimum (Celsius). Whoever logs them installs a
// sink at start-up; without one nothing is gathered.
#include <QString>
#include <QVector>

#include <functional>

struct TemperatureSample
{
    QString mac; // twelve hexadecimal digits, from the camera's command channel
    QString ip;
    QString name;
    float max = 0;
    float avg = 0;
    float min = 0;
};

using TemperatureSampleSink = std::function<void(const QVector<TemperatureSample> &samples)>;
void setTemperatureSampleSink(TemperatureSampleSink sink);
const TemperatureSampleSink &temperatureSampleSink();
