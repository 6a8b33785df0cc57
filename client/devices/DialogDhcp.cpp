#include "DialogDhcp.h"
#include "ui_DialogDhcp.h"

#include "DUZ_SDK_DHCP.h"
#include "DeviceManagementTiming.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>

#include <cstdio>

namespace {

// The library's diagnostic lines go to the client's log as well.
void dhcpDebugSink(const char *line)
{
    QByteArray text(line);
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    qDebug().noquote() << QString::fromUtf8(text);
}

QString dotted(const uint8_t *b) { return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]); }

// One part of an address or MAC prefix; a part that is not a number 0..255 refuses the save
// (it would otherwise be stored as its low 8 bits, or as 0).
bool readByte(const QString &part, int base, uint8_t &out)
{
    bool ok = false;
    const uint value = part.toUInt(&ok, base);
    if (!ok || value > 255)
        return false;
    out = uint8_t(value);
    return true;
}

bool readAddress(const QString &text, uint8_t out[4], QStringList &parts)
{
    parts = text.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!readByte(parts[i], 10, out[i]))
            return false;
    return true;
}

} // namespace

void dhcpAckCallback(const uint8_t *mac, const uint8_t *ip, const uint8_t *subnetMask, const uint8_t *router)
{
    if (!mac || !ip || !subnetMask || !router)
        return;
    qDebug() << "Reruvere-VID: Dhcp Ack Mac" << uint(mac[0]) << uint(mac[1]) << uint(mac[2]) << uint(mac[3])
             << uint(mac[4]) << uint(mac[5]);
    qDebug() << "Reruvere-VID: Dhcp Ack Ip" << uint(ip[0]) << uint(ip[1]) << uint(ip[2]) << uint(ip[3]);
    qDebug() << "Reruvere-VID: Dhcp Ack SubNetMask" << uint(subnetMask[0]) << uint(subnetMask[1])
             << uint(subnetMask[2]) << uint(subnetMask[3]);
    qDebug() << "Reruvere-VID: Dhcp Ack Router" << uint(router[0]) << uint(router[1]) << uint(router[2])
             << uint(router[3]);
}

DialogDhcp::DialogDhcp(QWidget *parent) : QDialog(parent), ui(new Ui::DialogDhcp)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto *row = new QHBoxLayout(ui->_widgetTitle);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(ui->_labelTitle);
    row->addWidget(ui->_btnClose);

    QTableWidget *t = ui->tableWidget;
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({QStringLiteral("Mac"), QStringLiteral("IpV4"), QStringLiteral("Subnet mask"),
                                  QStringLiteral("Default gateway")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setFixedHeight(28);
    t->horizontalHeader()->setDefaultSectionSize(140);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setMaximumSectionSize(250);

    attachStandardFramelessHelper(this, 28);
    InitStyle();

    if (const DhcpServerConfig *config = DUZ_GetDhcpConfig()) {
        ui->_lineEditStartIp->setText(dotted(config->ini_ip));
        ui->_lineEditSubnetMask->setText(dotted(config->subnet_mask));
        ui->_lineEditDefaultGateway->setText(dotted(config->router));
        QString mac;
        for (int i = 0; i < config->limit_len && i <= 5; ++i)
            mac += QStringLiteral("%1-").arg(uint(config->limit_mac[i]), 2, 16, QLatin1Char('0')).toUpper();
        ui->_lineEditFiltredMac->setText(mac);
    }
    DUZ_DhcpSetCallback(dhcpAckCallback);
    DUZ_DhcpSetDebugSink(dhcpDebugSink);

    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &DialogDhcp::slot_RefreshGui);
    m_refreshTimer->start(DeviceManagementTiming::get().dhcpRefreshMs);

    ui->tableWidget->hide();
    InitText();
}

DialogDhcp::~DialogDhcp()
{
    qDebug().noquote() << "Reruvere-VID: Enter DialogDhcp::~DialogDhcp()";
    DUZ_DhcpClose();
    DUZ_DhcpSetCallback(nullptr);
    DUZ_DhcpSetDebugSink(nullptr);
    m_refreshTimer->stop();
    delete ui;
}

void DialogDhcp::InitStyle()
{
    setStyleSheet(QStringLiteral("QDialog { font-family: \"Microsoft YaHei\"; background: rgb(49,49,49); }"));
    ui->_widgetTitle->setStyleSheet(
        QStringLiteral("#_widgetTitle { border-image: url(:/Image/res/系统配置/顶部导航栏.png); }"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color: white; font: 11pt \"Microsoft YaHei\"; border-image: none;"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton { border-image: url(:/Image/res/解锁/CloseButton_normal.png); }"
        "QPushButton:hover { border-image: url(:/Image/res/解锁/CloseButton_over.png); }"
        "QPushButton:pressed { border-image: url(:/Image/res/解锁/CloseButton_down.png); }"));
    ui->groupBox->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid rgb(90,90,90); }"
        "QLabel { color: white; font: 10pt \"Microsoft YaHei\"; }"
        "QLineEdit { color: white; font: 10pt \"Microsoft YaHei\"; border-image: url(:/Image/res/解锁/文本底图.png); }"
        "QLineEdit:disabled { color: gray; }"
        "QPushButton { color: white; border-image: url(:/Image/res/系统配置/Button_normal.png); }"
        "QPushButton:hover { border-image: url(:/Image/res/系统配置/Button_over.png); }"
        "QPushButton:pressed { border-image: url(:/Image/res/系统配置/Button_down.png); }"));
    ui->tableWidget->setStyleSheet(QStringLiteral(
        "QTableWidget { color: white; background: rgb(49,49,49); selection-background-color: rgb(128,128,128);"
        " gridline-color: rgb(111,111,111); }"
        "QHeaderView::section { background: rgb(60,60,60); color: white; }"));
}

void DialogDhcp::InitText()
{
    ui->_labelTitle->setText(UiTextTable::text(814));           // "DHCP service"
    ui->_labelStartIp->setText(UiTextTable::text(819));         // "Starting Ip"
    ui->_labelSubNetMask->setText(UiTextTable::text(82));       // "Subnet mask"
    ui->_labelDefaultGateway->setText(UiTextTable::text(83));   // "Default gateway"
    ui->_labelFilteredmac->setText(UiTextTable::text(820));     // "Mac Mask"
    ui->_btnSave->setText(UiTextTable::text(65));               // "Save"
}

int DialogDhcp::StartDhcp()
{
    if (const int running = DUZ_DhcpIsOpen())
        return running;
    return DUZ_DhcpOpen();
}

int DialogDhcp::StopDhcp() { return DUZ_DhcpClose(); }

void DialogDhcp::on__btnClose_clicked()
{
    emit signal_dhcpServerState(DUZ_DhcpIsOpen() != 0);
    hide();
}

void DialogDhcp::on__btnStartDhcp_clicked()
{
    if (DUZ_DhcpIsOpen()) {
        DUZ_DhcpClose();
        return;
    }
    // A server thread that ended by itself (port taken) must be forgotten before a new start.
    DUZ_DhcpClose();
    if (!DUZ_DhcpOpen())
        qDebug().noquote() << "Reruvere-VID: DHCP service could not start: UDP port 67 is in use or not permitted";
}

void DialogDhcp::on__btnSave_clicked()
{
    uint8_t start[4], mask[4], router[4], prefix[6] = {};
    QStringList startParts, maskParts, routerParts;
    if (!readAddress(ui->_lineEditStartIp->text(), start, startParts)
        || !readAddress(ui->_lineEditSubnetMask->text(), mask, maskParts)
        || !readAddress(ui->_lineEditDefaultGateway->text(), router, routerParts))
        return;
    const QStringList macParts = ui->_lineEditFiltredMac->text().trimmed().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (macParts.size() > 6)
        return;
    for (int i = 0; i < macParts.size(); ++i)
        if (!readByte(macParts[i], 16, prefix[i]))
            return;
    DUZ_DhcpSetLimitMac(prefix, int32_t(macParts.size()));
    DUZ_DhcpSetStartingIp(start);
    DUZ_DhcpSetSubNetMask(mask);
    DUZ_DhcpSetRouter(router);
    const QString enable = UiTextTable::text(817); // "Enable Dhcp"
    qDebug() << "Reruvere-VID " << enable << startParts;
    qDebug() << "Reruvere-VID " << enable << maskParts;
    qDebug() << "Reruvere-VID " << enable << routerParts;
    qDebug() << "Reruvere-VID " << enable << macParts;
}

void DialogDhcp::slot_RefreshGui()
{
    if (!isVisible())
        return;
    const QString text = UiTextTable::text(DUZ_DhcpIsOpen() ? 818 : 817); // "Disable Dhcp" / "Enable Dhcp"
    if (ui->_btnStartDhcp->text() != text)
        ui->_btnStartDhcp->setText(text);
}
