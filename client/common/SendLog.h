#pragma once

#include <QObject>
#include <QString>

// The network log output. It has no behaviour yet: the log writer's send signal is connected
// to it, and its slots accept and ignore what arrives.
class SendLog : public QObject
{
    Q_OBJECT
public:
    // The process-wide output, created on the first call (thread-safe).
    static SendLog *instance();

    // Deletes the output before the end of static clean-up; the log writer uses it so the
    // network output goes first. Later instance() calls give null.
    static void destroyInstance();

public slots:
    void newConnection();
    void send(const QString &message);

private:
    SendLog() = default;
};
