#pragma once

#include <cstdint>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

// Runs the camera simulator (tests/sim/camsim) as a child process, optionally inside a
// network namespace, and reads its records.
class CamSim
{
public:
    CamSim() = default;
    ~CamSim();
    CamSim(const CamSim &) = delete;
    CamSim &operator=(const CamSim &) = delete;

    // Starts `python3 -m camsim <args>`; inside `netns` when given.
    bool start(const QStringList &args, const QString &netns = QString());
    // Waits for a line of its standard output starting with `prefix`; the rest of the line,
    // or a null string after `timeoutMs`.
    QString waitLine(const QString &prefix, int timeoutMs = 10000);
    // Starts with a command port and returns it (0 on failure).
    int startCommand(const QStringList &args);
    void stop();

    // Every JSON line of a record file.
    static QList<QJsonObject> records(const QString &path);
    // The requests the simulator received on its command link, in order; with a code, only
    // those with that code.
    static QList<QJsonObject> commandRequests(const QString &path);
    static QList<QJsonObject> commandRequests(const QString &path, uint32_t code);
    // Frames of the simulator's Pelco-D encoder, lower-case hex, one per command
    // "NAME,ADDRESS[,VALUE]" (see camsim/pelco_d.py); empty on failure.
    static QStringList pelcoFrames(const QStringList &commands);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    QByteArray m_buffered;
};
