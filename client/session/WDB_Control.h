#pragma once

#include <QObject>

// Controller of the data-flow page: tells whoever listens whether saving is wanted.
class WDB_Control : public QObject
{
    Q_OBJECT
public:
    explicit WDB_Control(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

signals:
    void signal_AutoSaveDataFlow(bool on);
};
