#include "WidgetDeviceManagement.h"
#include "ui_WidgetDeviceManagement.h"

#include "DeviceManagementResources.h"
#include "DialogDhcp.h"
#include "DeviceTexts.h"
#include "NetworkHelpers.h"
#include "UiTextTable.h"
#include "WDM_Control.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSet>
#include <QTableWidget>

#include <cstdio>
#include <set>

namespace {

const char *const kArrowDown = ":/Image/res/设备管理页面/在线的设备_箭头 向下.png";
const char *const kArrowUp = ":/Image/res/设备管理页面/在线的设备_箭头 向上.png";

QString positiveIntText(int value) { return value < 1 ? QStringLiteral("0") : QString::number(value); }

void setText(QTableWidget *table, int row, int column, const QString &text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

void selectedRows(const QTableWidget *table, QStringList &ips)
{
    std::set<int> rows;
    for (const QTableWidgetItem *item : table->selectedItems())
        rows.insert(item->row());
    ips.clear();
    for (int row : rows)
        if (const QTableWidgetItem *item = table->item(row, 0))
            ips.append(item->text());
}

} // namespace

WidgetDeviceManagement::WidgetDeviceManagement(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetDeviceManagement)
{
    initDeviceManagementResources();
    ui->setupUi(this);

    m_managedTitles = QStringList() << QStringLiteral("IP") << UiTextTable::text(46) << UiTextTable::text(309)
                                    << QStringLiteral("RTSP") << UiTextTable::text(720) << UiTextTable::text(798)
                                    << UiTextTable::text(799) << UiTextTable::text(800) << UiTextTable::text(932);
    // "IP", "To manage or not", "Device Name", "Hardware Info.", "Online Users", "Server Port",
    // "Rtsp Port", "Onvif port", "Http port", "Version", "DSP-Version", "Mac Addr.", "DHCP",
    // "Network segment", "SN"
    m_onlineTitles = QStringList() << QStringLiteral("IP") << UiTextTable::text(311) << UiTextTable::text(46)
                                   << UiTextTable::text(309) << UiTextTable::text(312) << UiTextTable::text(798)
                                   << UiTextTable::text(799) << UiTextTable::text(800) << UiTextTable::text(911)
                                   << UiTextTable::text(313) << QStringLiteral("DSP-") + UiTextTable::text(313)
                                   << UiTextTable::text(314) << QStringLiteral("DHCP") << UiTextTable::text(737)
                                   << QStringLiteral("SN");
    m_title = UiTextTable::text(1); // "Device Management"

    auto *control = new WDM_Control();
    control->setParent(this);
    m_control = control;
    m_control->setPage(this);
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_device management.png"), QSize(), QIcon::Selected,
                   QIcon::Off);
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_device management_down.png"), QSize(), QIcon::Selected,
                   QIcon::On);

    connect(ui->_btnAddManagedDeviceByManual, &QPushButton::clicked, m_control, &WDM_Control::AddManagedDeviceByManual);
    connect(ui->_btnEditManagedDevice, &QPushButton::clicked, m_control, &WDM_Control::EditManagedDevice);
    connect(ui->_btnDeleteManagedDevice, &QPushButton::clicked, m_control, &WDM_Control::DeleteManagedDevice);
    connect(ui->_btnAddOnlineDevice2Manage, &QPushButton::clicked, m_control, &WDM_Control::addOnlineDevice2Manage);
    connect(ui->_btnAddAllOnlineDevice2Manage, &QPushButton::clicked, m_control,
            &WDM_Control::addALLOnlineDevice2Manage);
    QComboBox *addressBox = ui->_cbNIC_IpAddrs;
    connect(addressBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_control,
            [control, addressBox](int index) { control->SetLocalIP(addressBox->itemText(index)); });

    ui->_cbNIC_IpAddrs->addItem(QStringLiteral("0.0.0.0"));
    bool any = false;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address == QHostAddress(QHostAddress::AnyIPv4)
            || address == QHostAddress(QHostAddress::LocalHost))
            continue;
        ui->_cbNIC_IpAddrs->addItem(address.toString());
        any = true;
    }
    if (!any)
        ui->_cbNIC_IpAddrs->addItem(QStringLiteral("127.0.0.1"));
    ui->_cbNIC_IpAddrs->setCurrentIndex(0);
    ui->_cbNIC_Port->addItem(QStringLiteral("4321,554,8080"));
    ui->_cbNIC_Port->setCurrentIndex(0);
    ui->_cbNIC_Port->setToolTip(UiTextTable::text(798) + QLatin1Char(',') + UiTextTable::text(799) + QLatin1Char(',')
                                + UiTextTable::text(800) + QStringLiteral("\t\t"));
    ui->_cbNIC_IpAddrs->hide();
    ui->_labelNIC->hide();
    ui->line_3->hide();
    ui->_cbNIC_Port->hide();

    setUpTable(ui->_tableWidgetManagedDeviceList, m_managedTitles);
    setUpTable(ui->_tableWidgetOnlineDeviceList, m_onlineTitles);
    ui->_tableWidgetOnlineDeviceList->setColumnWidth(9, 230);
    ui->_tableWidgetOnlineDeviceList->setColumnWidth(11, 160);

    ui->_cbProtocols->addItems(
        {QStringLiteral("Mac-P"), QStringLiteral("Mult-P"), QStringLiteral("Onvif"), QStringLiteral("Tcp-Scan")});
    ui->_cbProtocols->setCurrentIndex(0);

    InitStyle();
    ui->_btnRemoteConfigManagedDevice->hide();
    ui->line->hide();
    ui->_btnAddAllOnlineDevice2Manage->hide();
    ui->_btnEditManagedDevice->hide();
    InitText();
}

WidgetDeviceManagement::~WidgetDeviceManagement()
{
    delete m_dialogDhcp; // its destructor stops the server
    delete ui;
}

bool WidgetDeviceManagement::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

void WidgetDeviceManagement::setUpTable(QTableWidget *table, const QStringList &titles)
{
    table->setColumnCount(titles.size());
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setFixedHeight(28);
    table->horizontalHeader()->setDefaultSectionSize(140);
    table->horizontalHeader()->setMaximumSectionSize(250);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSortingEnabled(false);
}

void WidgetDeviceManagement::InitStyle()
{
    setStyleSheet(QStringLiteral(
        "QTableWidget{color:white;background-color:rgb(49,49,49);gridline-color:rgb(111,111,111);"
        "selection-background-color:rgb(128,128,128);border:none;}"
        "QHeaderView::section{background-color:rgb(60,60,60);color:white;padding-left:4px;"
        "border:1px solid #6c6c6c;}"
        "QHeaderView::section:checked{border:1px solid rgb(80,80,80);}"
        "QHeaderView{background-color:rgb(60,60,60);}QTableCornerButton::section{background-color:rgb(60,60,60);}"
        "QScrollBar:vertical{width:20px;background:rgb(49,49,49);}"
        "QScrollBar:horizontal{height:20px;background:rgb(49,49,49);}"
        "QScrollBar::handle{background:rgb(90,90,90);min-height:20px;min-width:20px;}"
        "#_widgetNavigation,#_TitleBarOnlineDevice{border-image:url(:/Image/res/设备管理页面/strip.png);}"
        "#_toolBarManagedDevice,#_toolBarOnlineDevice{border-image:url(:/Image/res/设备管理页面/toolbar.png);}"
        "QLabel{color:white;}"
        "QPushButton{background:transparent;border:none;color:white;}"
        "QPushButton:hover{border-image:url(:/Image/res/设备管理页面/button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/设备管理页面/button_down.png);}"
        "#_toolBarManagedDevice QPushButton,#_toolBarOnlineDevice QPushButton{padding-left:10px;padding-right:10px;}"
        "Line{border-image:url(:/Image/res/设备管理页面/separator.png);}"
        "QComboBox{color:white;border-image:url(:/Image/res/设备管理页面/combo.png);padding-left:4px;}"
        "QComboBox::drop-down{width:24px;border:none;}"
        "QComboBox::down-arrow{image:url(:/Image/res/设备管理页面/combo_arrow.png);}"
        "QComboBox QAbstractItemView{color:white;background:rgb(72,72,73);selection-background-color:rgb(128,128,128);}"
        "QCheckBox{color:white;padding-left:10px;}"
        "QCheckBox::indicator:unchecked{image:url(:/Image/res/设备管理页面/check_off.png);}"
        "QCheckBox::indicator:checked{image:url(:/Image/res/设备管理页面/check_on.png);}"));
    for (QWidget *w : {ui->_widgetNavigation, ui->_TitleBarOnlineDevice, ui->_toolBarManagedDevice, ui->_toolBarOnlineDevice})
        w->setAttribute(Qt::WA_StyledBackground);
    const QIcon add(QStringLiteral(":/Image/res/设备管理页面/add.png"));
    ui->_btnAddManagedDeviceByManual->setIcon(add);
    ui->_btnAddOnlineDevice2Manage->setIcon(add);
    ui->_btnAddAllOnlineDevice2Manage->setIcon(add);
    ui->_btnDeleteManagedDevice->setIcon(QIcon(QStringLiteral(":/Image/res/设备管理页面/delete.png")));
    const QIcon modify(QStringLiteral(":/Image/res/设备管理页面/modify.png"));
    ui->_btnEditManagedDevice->setIcon(modify);
    ui->_btnModifyIpInfo->setIcon(modify);
    ui->_btnModifyDeviceName->setIcon(modify);
    ui->_btnRemoteConfigManagedDevice->setIcon(QIcon(QStringLiteral(":/Image/res/设备管理页面/remote.png")));
    ui->_btnRefreshOnlineDevice->setIcon(QIcon(QStringLiteral(":/Image/res/设备管理页面/refresh.png")));
    ui->_btnRefreshOnlineDevice->setIconSize(QSize(18, 18));
    ui->_btnShowOnlineTable->setIcon(QIcon(QString::fromUtf8(kArrowDown)));
}

void WidgetDeviceManagement::InitText()
{
    ui->_labelManagedDevice->setText(UiTextTable::text(360));           // "Managed devices"
    ui->_btnAddManagedDeviceByManual->setText(UiTextTable::text(361));  // "Add device"
    ui->_btnEditManagedDevice->setText(UiTextTable::text(362));         // "Change "
    ui->_btnDeleteManagedDevice->setText(UiTextTable::text(192));       // "Delete"
    ui->_btnRemoteConfigManagedDevice->setText(UiTextTable::text(570)); // "Remote configuration:"
    ui->_labelOnlineDevice->setText(UiTextTable::text(363));            // "Online devices"
    ui->_btnRefreshOnlineDevice->setText(UiTextTable::text(334));       // "Refresh"
    ui->_btnAddOnlineDevice2Manage->setText(UiTextTable::text(364));    // "Add to client"
    ui->_btnAddAllOnlineDevice2Manage->setText(UiTextTable::text(365)); // "Add all device"
    ui->_btnModifyIpInfo->setText(UiTextTable::text(80));               // "Change IP address"
    ui->_btnModifyDeviceName->setText(UiTextTable::text(45));           // "Change Device Name"
    ui->_btnDhcp->setText(UiTextTable::text(814));                      // "DHCP service"
}

// ---- rows ----------------------------------------------------------------------------

void WidgetDeviceManagement::setManagedRowCount(int rows) { ui->_tableWidgetManagedDeviceList->setRowCount(rows); }

void WidgetDeviceManagement::setManagedRow(int row, const QString &ip, const QString &name, const QString &hardware,
                                           int streamMode, int streamType, int commandPort, int rtspPort,
                                           int onvifPort, uint8_t rawFrame)
{
    QTableWidget *t = ui->_tableWidgetManagedDeviceList;
    setText(t, row, 0, ip);
    setText(t, row, 1, name);
    setText(t, row, 2, hardware);
    auto combo = [&](int column, const QStringList &items, int current, int minWidth, void (WidgetDeviceManagement::*slot)(int)) {
        auto *box = new QComboBox();
        box->addItems(items);
        box->setItemData(0, ip, Qt::UserRole);
        box->setItemData(1, ip, Qt::UserRole);
        box->setMinimumWidth(minWidth);
        box->setCurrentIndex(current);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
        t->setCellWidget(row, column, box);
    };
    combo(3, {QStringLiteral("Default"), QStringLiteral("UDP-V2"), QStringLiteral("TCP-V2")}, streamMode, 100,
          &WidgetDeviceManagement::slot_comboxIndexChanged_ConnectType);
    combo(4, {UiTextTable::text(717), UiTextTable::text(718)}, streamType, 130,
          &WidgetDeviceManagement::slot_comboxIndexChanged_StreamType);
    setText(t, row, 5, positiveIntText(commandPort));
    setText(t, row, 6, positiveIntText(rtspPort));
    setText(t, row, 7, positiveIntText(onvifPort));
    combo(8, {QStringLiteral("UDP"), QStringLiteral("TCP")}, rawFrame, 130,
          &WidgetDeviceManagement::slot_comboxIndexChanged_RawFrame);
}

void WidgetDeviceManagement::setOnlineRowCount(int rows) { ui->_tableWidgetOnlineDeviceList->setRowCount(rows); }

void WidgetDeviceManagement::setOnlineRow(int row, const QString &ip, bool managed, const QString &hardware,
                                          int status1, int status2, const QString &version, const QString &mac,
                                          const QString &name, int dhcp, bool special, int commandPort, int rtspPort,
                                          int onvifPort, const QString &dspVersion, const QString &serial, int httpPort)
{
    const QString unknown = UiTextTable::text(315); // "Unknown"
    QTableWidget *t = ui->_tableWidgetOnlineDeviceList;
    setText(t, row, 0, ip);
    setText(t, row, 1, managed ? UiTextTable::text(190) : UiTextTable::text(191)); // "Yes" / "No"
    setText(t, row, 2, name);
    auto *hw = new QTableWidgetItem(hardware);
    hw->setData(Qt::ToolTipRole, special);
    t->setItem(row, 3, hw);
    setText(t, row, 4, status1 > 0 && status2 >= 0 ? QStringLiteral("%1-%2").arg(status1).arg(status2) : unknown);
    setText(t, row, 5, positiveIntText(commandPort));
    setText(t, row, 6, positiveIntText(rtspPort));
    setText(t, row, 7, positiveIntText(onvifPort));
    setText(t, row, 8, httpPort != 0 ? positiveIntText(httpPort) : unknown);
    setText(t, row, 9, version.isEmpty() ? unknown : version);
    setText(t, row, 10, dspVersion);
    setText(t, row, 11, mac.isEmpty() ? unknown : mac);
    setText(t, row, 12, dhcp < 0 ? unknown : QStringLiteral("%1").arg(dhcp));
    setText(t, row, 13, networkSegmentText(ip));
    setText(t, row, 14, serial);
}

bool WidgetDeviceManagement::hasSelectedOnlineDevice() const
{
    return !ui->_tableWidgetOnlineDeviceList->selectedItems().isEmpty();
}

void WidgetDeviceManagement::selectedOnlineIps(QStringList &ips) const
{
    selectedRows(ui->_tableWidgetOnlineDeviceList, ips);
}

void WidgetDeviceManagement::selectedManagedIps(QStringList &ips) const
{
    selectedRows(ui->_tableWidgetManagedDeviceList, ips);
}

DialogDhcp *WidgetDeviceManagement::dhcpDialog() const { return m_dialogDhcp.data(); }

void WidgetDeviceManagement::showScanProgress(const char *address, int commandPort)
{
    emit scanProgress(address ? QString::fromLatin1(address) : QString(), commandPort);
}

bool WidgetDeviceManagement::isCurrentOnlineDeviceSpecial() const
{
    const QTableWidget *t = ui->_tableWidgetOnlineDeviceList;
    const int row = t->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : t->item(row, 3);
    if (!item)
        return false;
    const QVariant tip = item->data(Qt::ToolTipRole);
    return item->text() == ModelNameFromCode(103) || (tip.isValid() && tip.toBool());
}

// ---- operator actions ------------------------------------------------------------------

void WidgetDeviceManagement::on__btnShowOnlineTable_clicked()
{
    if (ui->_toolBarOnlineDevice->isHidden()) {
        ui->_tableWidgetOnlineDeviceList->show();
        ui->_toolBarOnlineDevice->show();
        ui->_btnShowOnlineTable->setIcon(QIcon(QString::fromUtf8(kArrowDown)));
    } else {
        ui->_tableWidgetOnlineDeviceList->hide();
        ui->_toolBarOnlineDevice->hide();
        ui->_btnShowOnlineTable->setIcon(QIcon(QString::fromUtf8(kArrowUp)));
    }
    ui->_btnShowOnlineTable->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;}QPushButton:hover{background:rgb(128,128,128);}"));
}

void WidgetDeviceManagement::on__btnRemoteConfigManagedDevice_clicked() {}

void WidgetDeviceManagement::on__tableWidgetOnlineDeviceList_itemDoubleClicked(QTableWidgetItem *)
{
    m_control->addOnlineDevice2Manage();
}

void WidgetDeviceManagement::on__btnRefreshOnlineDevice_clicked()
{
    switch (ui->_cbProtocols->currentIndex()) {
    case 0:
        m_control->refreshOnlineDevice_MacP();
        break;
    case 1:
        m_control->refreshOnlineDevice_KxoiP(ui->_cbNIC_IpAddrs->currentText());
        break;
    case 2:
        m_control->refreshOnlineDevice_onvif_self(ui->_cbNIC_IpAddrs->currentText());
        break;
    case 3: {
        const QString address = ui->_cbNIC_IpAddrs->currentText();
        const QByteArray ports = ui->_cbNIC_Port->currentText().toUtf8();
        int command = 4321, rtsp = 554, onvif = 8080;
        std::sscanf(ports.constData(), "%d,%d,%d", &command, &rtsp, &onvif);
        m_control->ScanOnlineDevice(address, command, rtsp, onvif);
        break;
    }
    default:
        m_control->refreshOnlineDevice_onvif();
        break;
    }
}

void WidgetDeviceManagement::on__cbProtocols_currentIndexChanged(int)
{
    const int index = ui->_cbProtocols->currentIndex();
    ui->_btnModifyIpInfo->setVisible(index == 0 || index == 1);
    ui->_btnModifyDeviceName->setVisible(index == 0 || index == 1);
    if (index == 3) {
        ui->_cbNIC_IpAddrs->show();
        ui->_cbNIC_Port->show();
        if (ui->_cbNIC_IpAddrs->currentIndex() == 0)
            ui->_cbNIC_IpAddrs->setCurrentIndex(1);
    } else {
        ui->_cbNIC_IpAddrs->hide();
        ui->_cbNIC_Port->hide();
        if (ui->_cbNIC_IpAddrs->currentIndex() != 0)
            ui->_cbNIC_IpAddrs->setCurrentIndex(0);
    }
    for (int column : {4, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        ui->_tableWidgetOnlineDeviceList->setColumnHidden(column, index == 2);
}

bool WidgetDeviceManagement::currentOnlineMac(unsigned char mac[6], QString &localAddress) const
{
    const QTableWidget *t = ui->_tableWidgetOnlineDeviceList;
    const int row = t->currentRow();
    const QTableWidgetItem *macItem = row < 0 ? nullptr : t->item(row, 11);
    if (!macItem)
        return false;
    const QByteArray text = macItem->text().toUtf8();
    unsigned int v[6];
    if (std::sscanf(text.constData(), "%X-%X-%X-%X-%X-%X", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    for (int i = 0; i < 6; ++i)
        mac[i] = static_cast<unsigned char>(v[i] & 0xFF);
    const QTableWidgetItem *ipItem = t->item(row, 0);
    const QString ip = ipItem ? ipItem->text() : QString();
    QVector<QString> locals;
    localIpv4Addresses(locals);
    localAddress = QStringLiteral("0.0.0.0");
    for (const QString &local : qAsConst(locals))
        if (isSameNetworkSegment(local, ip)) {
            localAddress = local;
            break;
        }
    return true;
}

void WidgetDeviceManagement::on__btnModifyIpInfo_clicked()
{
    unsigned char mac[6];
    QString local;
    if (currentOnlineMac(mac, local))
        m_control->ModifyIpInfo(local, mac, ui->_cbProtocols->currentIndex());
}

void WidgetDeviceManagement::on__btnModifyDeviceName_clicked()
{
    unsigned char mac[6];
    QString local;
    if (currentOnlineMac(mac, local))
        m_control->ModifyDeviceName(local, mac);
}

QString WidgetDeviceManagement::comboIp() const
{
    const auto *box = qobject_cast<const QComboBox *>(sender());
    if (!box)
        return QString();
    return box->itemData(0, Qt::UserRole).toString();
}

void WidgetDeviceManagement::slot_comboxIndexChanged_ConnectType(int index)
{
    const QString ip = comboIp();
    if (!ip.isNull())
        m_control->ModifyIpConnect(ip, index);
}

void WidgetDeviceManagement::slot_comboxIndexChanged_StreamType(int index)
{
    const QString ip = comboIp();
    if (!ip.isNull())
        m_control->ModifyDeviceStreamType(ip, index);
}

void WidgetDeviceManagement::slot_comboxIndexChanged_RawFrame(int index)
{
    const QString ip = comboIp();
    if (!ip.isNull())
        m_control->ModifyDeviceRawFrame(ip, index);
}

void WidgetDeviceManagement::on__tableWidgetOnlineDeviceList_cellClicked(int, int) {}

void WidgetDeviceManagement::on__tableWidgetOnlineDeviceList_currentCellChanged(int currentRow, int, int, int)
{
    const QTableWidgetItem *item = ui->_tableWidgetOnlineDeviceList->item(currentRow, 0);
    if (!item)
        return;
    QTableWidget *managed = ui->_tableWidgetManagedDeviceList;
    managed->setCurrentCell(-1, -1);
    for (int i = 0; i < managed->rowCount(); ++i) {
        const QTableWidgetItem *ip = managed->item(i, 0);
        if (ip && ip->text() == item->text())
            managed->setCurrentCell(i, 0);
    }
}

void WidgetDeviceManagement::on__btnDhcp_clicked()
{
    if (!ui->_btnDhcp->isChecked()) {
        if (m_dialogDhcp)
            m_dialogDhcp->StopDhcp();
        return;
    }
    if (!m_dialogDhcp) {
        m_dialogDhcp = new DialogDhcp(nullptr); // a top-level window; the page deletes it
        // Left open, it must not keep the client running once the main window has closed.
        m_dialogDhcp->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_dialogDhcp->setModal(false);
    m_dialogDhcp->show();
    // The box follows the server: one that could not bind UDP port 67 is not shown running.
    if (!m_dialogDhcp->StartDhcp()) {
        qDebug().noquote() << "Reruvere-VID: DHCP service could not start: UDP port 67 is in use or not permitted";
        ui->_btnDhcp->setChecked(false);
    }
}

void WidgetDeviceManagement::on__btnAddManagedDeviceByManual_clicked() {}
