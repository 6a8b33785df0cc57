#pragma once
// The relay between writers of the temperature log and a controller: each slot emits its
// signal with the same arguments, so a call from any thread reaches the controller's matching
// slot on the controller's own thread.
#include <QObject>
#include <QString>

class Dummy : public QObject
{
    Q_OBJECT
public:
    explicit Dummy(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void sigConnectMySQL();
    void sigDisconnectMySQL();
    void sigInsertMacTable(QString table, float max, float avg, float min);
    void sigTry2DeleteOldData(QString mac);
    void sigInsertAlarmItem(QString mac, int type, float max, QString jpgpath);

public slots:
    void emitConnectMySQL() { emit sigConnectMySQL(); }
    void emitDisconnectMySQL() { emit sigDisconnectMySQL(); }
    void emitInsertMacTable(QString table, float max, float avg, float min) { emit sigInsertMacTable(table, max, avg, min); }
    void emitTry2DeleteOldData(QString mac) { emit sigTry2DeleteOldData(mac); }
    void emitInsertAlarmItem(QString mac, int type, float max, QString jpgpath)
    {
        emit sigInsertAlarmItem(mac, type, max, jpgpath);
    }
};
