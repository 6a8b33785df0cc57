#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QTableWidget;
class QTableWidgetItem;
class WDM_Control;
class DialogDhcp;
namespace Ui {
class WidgetDeviceManagement;
}

// The device-management page: the managed devices above, the online devices of the last
// search below, each with its tool bar. A thin view: the controller it owns holds the device
// maps and does the work; the page shows the rows it is handed and forwards the operator's
// actions.
class WidgetDeviceManagement : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetDeviceManagement(QWidget *parent = nullptr);
    ~WidgetDeviceManagement() override;

    WDM_Control *wdmControl() const { return m_control; }
    QString title() const { return m_title; }
    QIcon icon() const { return m_icon; }

    void setManagedRowCount(int rows);
    void setManagedRow(int row, const QString &ip, const QString &name, const QString &hardware, int streamMode,
                       int streamType, int commandPort, int rtspPort, int onvifPort, uint8_t rawFrame);
    void setOnlineRowCount(int rows);
    void setOnlineRow(int row, const QString &ip, bool managed, const QString &hardware, int status1, int status2,
                      const QString &version, const QString &mac, const QString &name, int dhcp, bool special,
                      int commandPort, int rtspPort, int onvifPort, const QString &dspVersion, const QString &serial,
                      int httpPort);
    bool hasSelectedOnlineDevice() const;
    void selectedOnlineIps(QStringList &ips) const;
    void selectedManagedIps(QStringList &ips) const;
    void showScanProgress(const char *address, int commandPort);
    bool isCurrentOnlineDeviceSpecial() const;
    // The DHCP dialog, null until "DHCP service" is first ticked.
    DialogDhcp *dhcpDialog() const;

signals:
    // Each address the address-range probe tries, in order; an empty address and 0 at its end.
    void scanProgress(const QString &address, int commandPort);

public slots:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void on__btnShowOnlineTable_clicked();
    void on__btnRemoteConfigManagedDevice_clicked();
    void on__tableWidgetOnlineDeviceList_itemDoubleClicked(QTableWidgetItem *item);
    void on__btnRefreshOnlineDevice_clicked();
    void on__btnModifyIpInfo_clicked();
    void on__cbProtocols_currentIndexChanged(int index);
    void on__btnModifyDeviceName_clicked();
    void slot_comboxIndexChanged_ConnectType(int index);
    void slot_comboxIndexChanged_StreamType(int index);
    void slot_comboxIndexChanged_RawFrame(int index);
    void on__tableWidgetOnlineDeviceList_cellClicked(int row, int column);
    void on__tableWidgetOnlineDeviceList_currentCellChanged(int currentRow, int currentColumn, int previousRow,
                                                            int previousColumn);
    void on__btnDhcp_clicked();
    void on__btnAddManagedDeviceByManual_clicked();

private:
    void InitStyle();
    void InitText();
    void setUpTable(QTableWidget *table, const QStringList &titles);
    // The MAC of the online table's current row and the local address in its segment.
    bool currentOnlineMac(unsigned char mac[6], QString &localAddress) const;
    QString comboIp() const;

    Ui::WidgetDeviceManagement *ui;
    WDM_Control *m_control = nullptr;
    QString m_title;
    QIcon m_icon;
    QStringList m_managedTitles;
    QStringList m_onlineTitles;
    QPointer<DialogDhcp> m_dialogDhcp;
};
