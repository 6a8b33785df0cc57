#pragma once

#include <QByteArray>

#include <functional>

class QObject;

// The camera's event-area records as the session keeps them, and word of each new one.
class EventAreaRecords
{
public:
    virtual ~EventAreaRecords() = default;

    // The last motion-area record (664 bytes) and the extended one; empty before the first.
    virtual QByteArray eventAreaRecord() const = 0;
    virtual QByteArray extendedEventAreaRecord() const = 0;
    // Runs `react` in `context`'s thread, queued, whenever a record (the extended one) arrives;
    // the subscription ends with `context`.
    virtual void onEventAreaRecord(QObject *context, std::function<void()> react) = 0;
    virtual void onExtendedEventAreaRecord(QObject *context, std::function<void()> react) = 0;
};
