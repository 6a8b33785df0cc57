#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "AlarmOut.bin" (alarm-output device of every camera) and "AlarmData.bin" (global alarm of
// every camera) in the application folder. The shell reads them at start-up and writes them
// at exit, in the crash autosave and before a restore point.
class AlarmFileStore
{
public:
    virtual ~AlarmFileStore() = default;
    virtual void readAlarmOutParams() = 0;
    virtual void writeAlarmOutParams() = 0;
    virtual void readAlarmData() = 0;
    virtual void writeAlarmData() = 0;
    // Changes whenever what writeAlarmOutParams / writeAlarmData would write changes.
    virtual QByteArray stateFingerprint() const = 0;

    // The store the program uses; set replaces it (null: the built-in one).
    static AlarmFileStore &instance();
    static void set(AlarmFileStore *store);
};

// Stand-in until the alarm subsystems provide the files: keeps no alarm records, writes
// nothing and records every call in order.
class RecordingAlarmFileStore : public AlarmFileStore
{
public:
    void readAlarmOutParams() override { record(QStringLiteral("readAlarmOutParams")); }
    void writeAlarmOutParams() override { record(QStringLiteral("writeAlarmOutParams")); }
    void readAlarmData() override { record(QStringLiteral("readAlarmData")); }
    void writeAlarmData() override { record(QStringLiteral("writeAlarmData")); }
    QByteArray stateFingerprint() const override { return QByteArray(); }

    QStringList calls;

private:
    void record(const QString &call);
};
