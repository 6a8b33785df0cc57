#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

// Keeps "gui.json", "debug.ini", "AlarmOut.bin" and "AlarmData.bin" on disk current while the
// client runs: a crash handler may not write files, so after a crash these copies are what
// the restarted client finds. Each file is written only when its contents changed.
class PeriodicSaver : public QObject
{
    Q_OBJECT
public:
    explicit PeriodicSaver(int periodMs, QObject *parent = nullptr);
    // Saves what changed since the last call (the first call saves all four).
    void saveChanged();
    int saveCount() const { return m_saves; }

private:
    QTimer m_timer;
    bool m_first = true;
    QByteArray m_gui;
    QByteArray m_debug;
    QByteArray m_alarms;
    int m_saves = 0;
};
