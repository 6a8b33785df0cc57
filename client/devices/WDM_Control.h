#pragma once

#include "CDeviceData.h"
#include "DeviceRegistry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class WidgetDeviceManagement;
class DeviceSearchInfo;
class DeviceSearchRun;
class QUdpSocket;
struct OnvifDetails;
struct TcpScanWork;

// The controller of the device-management page: the online devices of the last search, the
// searches and the managed-list operations, which edit the registry of managed devices
// directly. A record taken from the online list is a copy; an edit gives the registry an
// edited copy, so a session playing the device never sees its record change under it.
// The searches and the ONVIF details never wait on the GUI thread: a call starts the work and
// returns; the results come in through the event loop and the end is signalled.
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
    // The registry the page shows and edits: its own until the shell hands it the program's
    // one. The managed table follows the changes made elsewhere ("config" read, say).
    void setRegistry(DeviceRegistry *registry);
    DeviceRegistry *registry() const { return m_registry ? m_registry.data() : m_ownRegistry; }
    void addSelectedOnlineDevices();
    void addOnlineDevicesWithOnvif(const QStringList &ips, const QString &user, const QString &password);

    // Read access for the page and tests.
    const QMap<QString, PtrDeviceData> &onlineDevices() const { return m_online; }
    const QMap<QString, PtrDeviceData> &managedDevices() const { return registry()->devices(); }
    // Replaces the online devices as a search would (tests bring their own).
    void setOnlineDevices(const QMap<QString, PtrDeviceData> &devices) { m_online = devices; }
    // How the address-range probe tries one address (called from worker threads at once;
    // tests record the calls). Null restores connectWithTimeout.
    using TcpConnector = std::function<bool(const char *ip, uint16_t port, int timeoutMs)>;
    void setTcpConnector(TcpConnector connector);
    // The last login dialog opened by an adding or edit operation (null when none is open).
    QWidget *openDialog() const { return m_dialog; }
    // A search the page started is still listening (a new one replaces it).
    bool isSearching() const { return !m_search.isNull(); }

signals:
    void signal_FindQjDevice(bool found);
    // A search the page started has ended and refreshed the online table.
    void onlineSearchFinished();
    // addOnlineDevicesWithOnvif has dealt with the last device it was given.
    void onvifDetailsFinished();
    // A "Change IP" over the group has ended (answered, timed out, or not sent).
    void ipChangeFinished();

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
    // Ends a running search (its cursor goes back) and starts the run of a new one.
    DeviceSearchRun *startSearch();
    void finishSearch(DeviceSearchRun *run);
    void readLanAnswers(QUdpSocket &socket);
    void readFixedLanAnswers(QUdpSocket &socket);
    void onvifSearchFrom(DeviceSearchRun *run, const QVector<QString> &addresses, int index);
    void readOnvifAnswers(QUdpSocket &socket);
    void tcpScanDrain(const QSharedPointer<TcpScanWork> &work);
    void onvifDetailsNext();
    void onvifDetailsArrived(int step, const QSharedPointer<OnvifDetails> &details);
    void addFixed(const QStringList &ips, const QString &user, const QString &password);
    void finishLanAnswer(const QByteArray &datagram, const QString &key, bool log);
    // Lists a parsed answer under `key`; false when the key is listed already.
    bool addOnlineRecord(const QString &key, const DeviceSearchInfo &info);
    // Puts a new record into the registry, or an edited copy of a managed one (the edit says
    // whether it changed anything).
    void addManaged(const PtrDeviceData &record);
    bool editManaged(const QString &ip, const std::function<bool(CDeviceData &)> &edit);
    void sendIpInfo(const QByteArray &setting, bool valid, const QString &localAddress, const QByteArray &mac, int mode);

    QMap<QString, PtrDeviceData> m_online;
    DeviceRegistry *m_ownRegistry;
    QPointer<DeviceRegistry> m_registry;
    bool m_editing = false; // the registry is changed by this page, which refreshes itself
    QPointer<WidgetDeviceManagement> m_page;
    QPointer<QWidget> m_dialog;
    QPointer<DeviceSearchRun> m_search;      // the page's search
    QPointer<DeviceSearchRun> m_fixedSearch; // the second form of the LAN search
    QPointer<DeviceSearchRun> m_details;     // the ONVIF details of devices being added
    struct DetailsRequest
    {
        QString ip, user, password;
    };
    QList<DetailsRequest> m_detailsQueue;
    QString m_detailsIp; // the device whose details are awaited
    int m_detailsStep = 0;
    TcpConnector m_tcpConnector;
    QString m_textLogin;
    QString m_textUnnamed;
    QString m_textNewDevice;
    QString m_textEditDevice;
};
