#pragma once

#include "CDeviceData.h"

#include <QMap>
#include <QWidget>

// Stand-in for the main window until it exists: a top-level window titled "Moravel" that
// keeps the managed-device list "config" as the hub does (read when built, written when
// destroyed) and answers the calls main makes.
class PlaceholderMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderMainWindow(QWidget *parent = nullptr);
    ~PlaceholderMainWindow() override;

    void closeAllVideoAndRememberHistory(bool clearHistory);
    void closeOtherThread();

public slots:
    void slot_playHistoryDevice();

private:
    QMap<QString, PtrDeviceData> m_devices;
};
