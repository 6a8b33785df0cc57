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

// The store in use before the program sets its own (the camera sessions' files): keeps no
// alarm records and writes nothing; each call is logged.
class EmptyAlarmFileStore : public AlarmFileStore
{
public:
    void readAlarmOutParams() override { log(QStringLiteral("readAlarmOutParams")); }
    void writeAlarmOutParams() override { log(QStringLiteral("writeAlarmOutParams")); }
    void readAlarmData() override { log(QStringLiteral("readAlarmData")); }
    void writeAlarmData() override { log(QStringLiteral("writeAlarmData")); }
    QByteArray stateFingerprint() const override { return QByteArray(); }

private:
    static void log(const QString &call);
};
