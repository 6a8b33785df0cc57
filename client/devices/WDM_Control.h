#pragma once

#include "CDeviceData.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class WidgetDeviceManagement;
class DeviceSearchInfo;
class QUdpSocket;

// The controller of the device-management page: the online devices of the last search, the
// page's own copy of the managed devices, the searches and the managed-list operations. Every
// change of the managed list is announced with managedDevice2TotalControl(); records are
// copied on the way to and from the hub, never shared.
class WDM_Control : public QObject
{
    Q_OBJECT
public:
    explicit WDM_Control(QObject *parent = nullptr);
    ~WDM_Control() override;

    void setPage(WidgetDeviceManagement *page);
    WidgetDeviceManagement *page() const { return m_page; }

    void refreshOnlineTable();
    void refreshManagedTable();
    void getManagedDevices(QList<PtrDeviceData> &list) const;
    void setManagedDevices(const QList<PtrDeviceData> &list);
    void addSelectedOnlineDevices();
    void addOnlineDevicesWithOnvif(const QStringList &ips, const QString &user, const QString &password);

    // Read access for the page and tests.
    const QMap<QString, PtrDeviceData> &onlineDevices() const { return m_online; }
    const QMap<QString, PtrDeviceData> &managedDevices() const { return m_managed; }
    // Replaces the online devices as a search would (tests bring their own).
    void setOnlineDevices(const QMap<QString, PtrDeviceData> &devices) { m_online = devices; }
    // How the address-range probe tries one address (called from worker threads at once;
    // tests record the calls). Null restores connectWithTimeout.
    using TcpConnector = std::function<bool(const char *ip, uint16_t port, int timeoutMs)>;
    void setTcpConnector(TcpConnector connector);
    // The last login dialog opened by an adding or edit operation (null when none is open).
    QWidget *openDialog() const { return m_dialog; }

signals:
    void managedDevice2TotalControl();
    void signal_FindQjDevice(bool found);

public slots:
    void refreshOnlineDevice_MacP();
    void refreshOnlineDevice_onvif();
    void refreshOnlineDevice_KxoiP(QString localAddress);
    int refreshOnlineDevice_KxoiP();
    void refreshOnlineDevice_onvif_self(QString localAddress);
    void ScanOnlineDevice(QString address, int commandPort, int rtspPort, int onvifPort);
    void ModifyIpInfo(QString localAddress, unsigned char mac[6], int mode);
    void ModifyIpInfo(QString localAddress, unsigned char mac[6]) { ModifyIpInfo(localAddress, mac, 1); }
    void ModifyDeviceName(QString localAddress, unsigned char mac[6]);
    void ModifyIpConnect(QString ip, int index);
    void ModifyDeviceStreamType(QString ip, int index);
    void ModifyDeviceRawFrame(QString ip, int index);
    void addOnlineDevice2Manage();
    void addALLOnlineDevice2Manage();
    void AddManagedDeviceByManual();
    void EditManagedDevice();
    void DeleteManagedDevice();
    void ShowRemoteConfiguration() {}
    void SetLocalIP(QString) {}
    void deviceDataReceived() {}

private:
    // Waits on the event loop until the socket has a datagram or `deadline` (ms since
    // `started`) passes; input stays live so the page answers meanwhile.
    static bool waitForDatagram(QUdpSocket &socket, qint64 remainingMs);
    void addFixed(const QStringList &ips, const QString &user, const QString &password);
    void finishLanAnswer(const QByteArray &datagram, const QString &key, bool log);
    // Lists a parsed answer under `key`; false when the key is listed already.
    bool addOnlineRecord(const QString &key, const DeviceSearchInfo &info);
    void sendIpInfo(const QByteArray &setting, bool valid, const QString &localAddress, const QByteArray &mac, int mode);

    QMap<QString, PtrDeviceData> m_online;
    QMap<QString, PtrDeviceData> m_managed;
    QPointer<WidgetDeviceManagement> m_page;
    QPointer<QWidget> m_dialog;
    TcpConnector m_tcpConnector;
    QString m_textLogin;
    QString m_textUnnamed;
    QString m_textNewDevice;
    QString m_textEditDevice;
};
