#pragma once

#include "CDeviceData.h"
#include "KRtspThread.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class DeviceRegistry;
class HaiSiTcpThead;
class WidgetThermalRadar;

// The thermal radar page's controller: owns the radar's stream thread and its command
// channel, picks the camera from the managed devices and plays or stops it.
class WTR_Control : public QObject
{
    Q_OBJECT
public:
    WTR_Control();
    ~WTR_Control() override;

    void setPage(WidgetThermalRadar *page);
    void setManagedDevices(const QMap<QString, PtrDeviceData> &devices);
    void refreshDeviceList();
    // From now on the device list follows every change of the registry.
    void followDevices(const DeviceRegistry *registry);
    // Returns whether something now plays (an unknown address or a device without channels
    // leaves the controller idle).
    bool play(const QString &address);
    void stop();
    bool isPlaying() const;
    void doZero();
    void setPseudoColor(int index);

    KRtspThread &streamThread() { return m_streamThread; }
    HaiSiTcpThead &commandChannel() { return *m_commandChannel; }
    PtrDeviceData currentDevice() const { return m_currentDevice; }

public slots:
    void slot_SuccessConnect();

private:
    QMap<QString, PtrDeviceData> m_devices;
    PtrDeviceData m_currentDevice;
    QPointer<WidgetThermalRadar> m_page;
    KRtspThread m_streamThread;
    HaiSiTcpThead *m_commandChannel = nullptr; // owned
};
