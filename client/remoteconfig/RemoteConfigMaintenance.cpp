#include "RemoteConfigMaintenance.h"

#include "DeviceConfigFile.h"
#include "DlgWarning.h"
#include "HaiSiTcpThead.h"
#include "OwnedDialog.h"
#include "CameraCommands.h"
#include "SessionSettings.h"
#include "UiTextTable.h"
#include "UpgradeTcpThread.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QDebug>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#define LOG qDebug().noquote()

namespace {

constexpr int kDefaultCommandPort = 4321;
constexpr qint64 kLongPauseBytes = 1048576;
constexpr size_t kFirmwareFormatOffset = 70;

} // namespace

MaintenanceTiming &RemoteConfigMaintenance::timing()
{
    static MaintenanceTiming t;
    return t;
}

RemoteConfigMaintenance::FileChooser &RemoteConfigMaintenance::fileChooser()
{
    static FileChooser chooser = [](QWidget *parent, const QString &caption, const QString &dir,
                                    const QString &filter, bool save) {
        return save ? QFileDialog::getSaveFileName(parent, caption, dir, filter)
                    : QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    return chooser;
}

RemoteConfigMaintenance::RemoteConfigMaintenance(Ui::WidgetRemoteConfiguration *ui, QDialog *dialog)
    : ui(ui), m_dialog(dialog)
{
    m_transferTimer.setSingleShot(true);
    connect(&m_transferTimer, &QTimer::timeout, this, &RemoteConfigMaintenance::transferStep);
    connect(&m_countDownTimer, &QTimer::timeout, this, &RemoteConfigMaintenance::countDownProgress);
    m_resetTimer.setSingleShot(true);
    connect(&m_resetTimer, &QTimer::timeout, this, [this] { restoreDefaultConfig(m_resetFull); });
}

RemoteConfigMaintenance::~RemoteConfigMaintenance()
{
    if (m_transfer != Transfer::None)
        LOG << "Reruvere-VID: RemoteUpgrade ended with the dialog";
}

void RemoteConfigMaintenance::bind(CameraSession *session, WOP_Control_videoPlayerContainer *container)
{
    m_session = session;
    m_container = container;
}

HaiSiTcpThead *RemoteConfigMaintenance::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

bool RemoteConfigMaintenance::sessionRunning() const { return m_session && m_session->sessionRunning(); }

bool RemoteConfigMaintenance::allowClose()
{
    if (m_upgradeBusy)
        return false;
    // The device reset follows the DSP reset only while the dialog is open.
    m_resetTimer.stop();
    return true;
}

void RemoteConfigMaintenance::showWarning(const QString &text, const char *name)
{
    auto *warning = new DlgWarning;
    warning->setObjectName(QString::fromLatin1(name));
    warning->setMainText(text);
    openOwnedDialog(warning, this);
}

// ---- reboot and reset ----

void RemoteConfigMaintenance::reboot()
{
    if (!sessionRunning())
        return;
    m_session->commands().rebootDsp();
    const SessionHandle session = m_session;
    QTimer::singleShot(timing().rebootStepMs, m_session->sessionObject(), [session] {
        if (session)
            session->commands().reboot();
    });
    if (m_dialog)
        QTimer::singleShot(timing().rebootCloseMs, m_dialog.data(), [dialog = m_dialog] {
            if (dialog)
                dialog->close();
        });
}

void RemoteConfigMaintenance::recycleRestart()
{
    bool ok = false;
    const int seconds = ui->_lineEditRestartTime->text().toInt(&ok, 10);
    if (!ok || seconds < 1)
        return;
    if (!m_cycleRestartTimer.isActive()) {
        ui->_btnRecycleRestart->setText(QString::fromUtf8("停止反复重启"));
        m_cycleRestartTimer.start(seconds * 1000);
    } else {
        ui->_btnRecycleRestart->setText(QString::fromUtf8("开始反复重启"));
        m_cycleRestartTimer.stop();
    }
}

void RemoteConfigMaintenance::restoreFactory(bool full)
{
    auto *warning = new DlgWarning;
    warning->setObjectName(full ? QStringLiteral("fullyRestoreFactoryWarning") : QStringLiteral("restoreFactoryWarning"));
    // "Restore all the parameters to the factory default." or "Reset all the parameters, except the
    // IP parameters and user information,to the default settings."
    warning->setMainText(full ? UiTextTable::text(907) : UiTextTable::text(906));
    connect(warning, &QDialog::finished, this, [this, full](int result) {
        if (result != QDialog::Accepted || !m_session)
            return;
        m_session->GetHaiSiTcpThead()->Send_RestoreDspDefaultConfig();
        m_resetFull = full;
        m_resetTimer.start(timing().resetStepMs);
    });
    openOwnedDialog(warning, this);
}

void RemoteConfigMaintenance::restoreDefaultConfig(bool full)
{
    if (m_session)
        m_session->GetHaiSiTcpThead()->Send_RestoreDefaultConfig(full ? 1 : 0);
}

// ---- configuration files ----

void RemoteConfigMaintenance::exportConfigFile()
{
    QPointer<RemoteConfigMaintenance> self(this);
    const QString path = fileChooser()(m_dialog, UiTextTable::text(764), QString(), "Config (*.bin)", true); // "Export configuration file"
    if (!self || path.isEmpty())
        return;
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    // No request goes out while the channel is down, so no later reply may take the path.
    if (!ch->isRunning()) {
        LOG << "Reruvere-VID: ExportConfigFile not asked, the channel is not running";
        return;
    }
    m_exportPending = true;
    m_exportPath = path;
    m_exportAfter = ch->deviceInfoReplies();
    ch->Send_GetDeviceInfo();
}

bool RemoteConfigMaintenance::finishExport()
{
    if (!m_exportPending)
        return false;
    HaiSiTcpThead *ch = channel();
    // An answer to an earlier request (its signal queued before the export asked) would write
    // the record as it was before, e.g. before an import the camera has since taken.
    if (ch && ch->deviceInfoReplies() == m_exportAfter)
        return false;
    m_exportPending = false;
    LOG << "Reruvere-VID: Ready ExportConfigFile";
    if (m_exportPath.isEmpty() || !ch || !ch->hasDeviceInfo()) {
        LOG << "Reruvere-VID: ExportConfigFile nothing written, no device record";
        return true;
    }
    QString error;
    if (!DeviceConfigFile::save(m_exportPath, ch->deviceInfo(), &error)) {
        LOG << "Reruvere-VID: ExportConfigFile failed:" << m_exportPath << error;
        showWarning(tr("The configuration file could not be written: ") + error, "exportFailed");
        return true;
    }
    LOG << "Reruvere-VID: Ready ExportConfigFile Write File";
    return true;
}

void RemoteConfigMaintenance::importConfigFile()
{
    QPointer<RemoteConfigMaintenance> self(this);
    const QString path = fileChooser()(m_dialog, UiTextTable::text(763), QString(), "Config (*.bin)", false); // "Import configuration file"
    if (!self || path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG << "Reruvere-VID: ImportConfigFile cannot read" << path << file.errorString();
        return;
    }
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    QByteArray bytes = file.read(qint64(DEVICE_INFO::kSize) + 1);
    LOG << "file.size = " << file.size();
    const DEVICE_INFO current = ch->deviceInfo();
    const DeviceConfigFile::Check check = DeviceConfigFile::check(bytes, ch->hasDeviceInfo() ? &current : nullptr);
    if (check != DeviceConfigFile::Valid || file.size() != qint64(DEVICE_INFO::kSize)) {
        LOG << "Reruvere-VID: ImportConfigFile refused," << DeviceConfigFile::checkName(check) << path;
        showWarning(UiTextTable::text(613), "invalidConfigFile"); // "Not a valid file!"
        return;
    }
    if (!ch->Send_SetDevInfo(bytes.data(), bytes.size()))
        LOG << "Reruvere-VID: ImportConfigFile not sent, the channel is not running";
}

// ---- firmware information ----

void RemoteConfigMaintenance::firmwareInfo()
{
    if (HaiSiTcpThead *ch = channel())
        ui->_cbVideoFormat->setCurrentIndex(int(ch->firmwareInfo().bytes[kFirmwareFormatOffset]));
}

// ---- firmware upgrade ----

void RemoteConfigMaintenance::remoteUpgrade()
{
    LOG << "Reruvere-VID: Enter RemoteUpgrade";
    ui->_groupBoxUpgradeTip->hide();
    upgradeEquipment();
    LOG << "Reruvere-VID: Leave RemoteUpgrade";
}

void RemoteConfigMaintenance::upgradeEquipment()
{
    UpgradeTcpThread *server = m_session ? m_session->upgradeServer() : nullptr;
    if (server && server->isRunning()) {
        m_upgradeBusy = false;
        m_serverStopped = true;
        server->setRunFlag(false);
        ui->_btnRemoteUpgrade->setText(UiTextTable::text(573)); // "Remote upgrade"
        return;
    }
    if (m_upgradeBusy) {
        if (m_transfer != Transfer::None)
            endTransfer("stopped by the operator");
        m_upgradeBusy = false;
        return;
    }

    m_upgradeBusy = true;
    QPointer<RemoteConfigMaintenance> self(this);
    const QString path = fileChooser()(m_dialog, UiTextTable::text(784), m_lastUpgradeDir, "All File (*.*)", false); // "Open File"
    if (!self)
        return;
    if (path.isEmpty()) {
        ui->_btnRemoteUpgrade->setText(UiTextTable::text(573)); // "Remote upgrade"
        m_upgradeBusy = false;
        return;
    }
    // Live data stops only for a file that is really sent; it stays stopped after the upgrade.
    if (m_session) {
        LOG << "Reruvere-VID: Close All Child Thread";
        m_session->settings().stopDataLinks();
    }
    const QFileInfo info(path);
    m_lastUpgradeDir = info.absolutePath();
    HaiSiTcpThead *ch = channel();
    const bool capable = m_session && ch && ch->GetCap_Upgrade();
    switch (UpgradePlan::choosePath(info.size(), info.suffix(), capable)) {
    case UpgradePath::Packets: startPackets(path); break;
    case UpgradePath::Server: startServer(path); break;
    case UpgradePath::Stream: startStream(path); break;
    }
}

void RemoteConfigMaintenance::endTransfer(const char *why)
{
    if (m_transfer != Transfer::None)
        LOG << "Reruvere-VID: RemoteUpgrade ended:" << why;
    m_transferTimer.stop();
    m_transfer = Transfer::None;
    m_image.clear();
    m_packet = nullptr;
    m_packetLength = 0;
    m_stream.close();
    ui->_progressBarUpdate->setValue(0);
    ui->_btnRemoteUpgrade->setText(UiTextTable::text(573)); // "Remote upgrade"
    m_upgradeBusy = false;
}

void RemoteConfigMaintenance::transferStep()
{
    if (!m_upgradeBusy) {
        endTransfer("stopped by the operator");
        return;
    }
    switch (m_transfer) {
    case Transfer::Packets: packetStep(); break;
    case Transfer::LastPacketWait: endTransfer("all packets sent"); break;
    case Transfer::Stream: streamStep(); break;
    case Transfer::None: break;
    }
}

bool RemoteConfigMaintenance::sendPacket(const uint8_t *packet, size_t length)
{
    char *bytes = reinterpret_cast<char *>(const_cast<uint8_t *>(packet));
    if (m_container)
        return m_container->SendUpgradeFile(bytes, int(length));
    return sessionRunning() && m_session->commands().sendUpgradeFile(bytes, int(length));
}

bool RemoteConfigMaintenance::appendRaw(const QByteArray &block)
{
    if (m_container)
        return m_container->appendToCommandChannel(block.constData(), block.size());
    HaiSiTcpThead *ch = channel();
    return sessionRunning() && ch && ch->writeRawData(block.constData(), block.size());
}

// Path A: a framed packet file of at most 1.5 MiB.
void RemoteConfigMaintenance::startPackets(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG << "Reruvere-VID: RemoteUpgrade cannot read" << path << file.errorString();
        endTransfer("file not readable");
        return;
    }
    ui->_labelUpgradeName->setText(path);
    m_image = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(m_image.constData());
    const uint8_t *stream = nullptr;
    int unit = 0, kind = 0;
    qj_UpgradeFileOpen(data, size_t(m_image.size()), &stream, &unit, &kind); // no known name: kind 0
    m_reader = UpgradeFileReader();
    if (m_image.size() < UpgradePlan::kHeaderSize ||
        !qj_UpgradeFileFirstPacket(&m_reader, stream, data + m_image.size(), &m_packet, &m_packetLength)) {
        LOG << "Reruvere-VID: RemoteUpgrade no valid first packet in" << path;
        m_image.clear();
        m_upgradeBusy = false;
        showWarning(UiTextTable::text(613), "invalidUpgradeFile"); // "Not a valid file!"
        return;
    }
    ui->_btnRemoteUpgrade->setText(UiTextTable::text(614)); // "Stop upgrading"
    m_packetCount = UpgradePlan::packetCount(m_image.size());
    ui->_progressBarUpdate->setRange(0, UpgradePlan::packetRange(m_image.size()));
    ui->_progressBarUpdate->setValue(0);
    m_packetPauseMs = UpgradePlan::packetPauseMs(kind, timing());
    m_packetIndex = 0;
    m_transfer = Transfer::Packets;
    LOG << "Reruvere-VID: RemoteUpgrade packets of kind" << kind << "file size" << m_image.size();
    m_transferTimer.start(0);
}

void RemoteConfigMaintenance::packetStep()
{
    if (!sendPacket(m_packet, m_packetLength)) {
        if (!sessionRunning()) {
            endTransfer("the session stopped mid-transfer");
            return;
        }
        // The command queue is full: the same packet again after the pause.
        m_transferTimer.start(m_packetPauseMs);
        return;
    }
    ui->_progressBarUpdate->setValue(m_packetIndex);
    ++m_packetIndex;
    if (!qj_UpgradeFileNextPacket(&m_reader, &m_packet, &m_packetLength)) {
        // The camera takes the last packets before the transfer counts as ended.
        m_transfer = Transfer::LastPacketWait;
        m_transferTimer.start(timing().lastPacketWaitMs);
        return;
    }
    if (m_packetIndex >= UpgradePlan::packetRange(m_image.size())) {
        endTransfer("more packets than the file size allows");
        return;
    }
    // Past the expected count the camera gets twice the pause.
    const bool late = m_packetIndex >= m_packetCount + 2;
    m_transferTimer.start(m_packetPauseMs * (late ? 2 : 1));
}

// Path B: the upgrade server of the session, which the camera connects to.
void RemoteConfigMaintenance::startServer(const QString &path)
{
    UpgradeTcpThread *server = m_session ? m_session->upgradeServer() : nullptr;
    if (!server || !QFileInfo::exists(path)) {
        endTransfer("no upgrade server");
        return;
    }
    qint64 size = 0;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            size = file.size();
    }
    ui->_labelUpgradeName->setText(path);
    ui->_labelUpgradeSize->setText(QString::number(size));
    ui->_progressBarUpdate->setRange(0, UpgradePlan::blockRange(size));
    ui->_progressBarUpdate->setValue(0);
    ui->_btnRemoteUpgrade->setText(UiTextTable::text(614)); // "Stop upgrading"
    QString ip;
    int port = 0;
    m_session->deviceAddress(ip, port);
    if (port == 0)
        port = kDefaultCommandPort;
    if (ip.isEmpty() || port <= 0 || !UpgradePlan::serverAccepts(size) || !server->pickFreePort()) {
        LOG << "Reruvere-VID: RemoteUpgrade server refused: ip" << ip << "port" << port << "size" << size;
        endTransfer("refused");
        return;
    }
    server->setFilePath(path);
    server->setBlockSize(UpgradePlan::kBlockSize);
    server->setFileSize(uint32_t(size));
    m_serverStopped = false;
    server->startUpgrade();
    m_upgradeBusy = false;
}

// Path C: raw blocks into the command connection.
void RemoteConfigMaintenance::startStream(const QString &path)
{
    m_stream.setFileName(path);
    if (!m_stream.open(QIODevice::ReadOnly)) {
        LOG << "Reruvere-VID: RemoteUpgrade cannot read" << path << m_stream.errorString();
        endTransfer("file not readable");
        return;
    }
    ui->_labelUpgradeName->setText(path);
    ui->_labelUpgradeSize->setText(QString::number(m_stream.size()));
    ui->_progressBarUpdate->setRange(0, UpgradePlan::blockRange(m_stream.size()));
    ui->_progressBarUpdate->setValue(0);
    ui->_btnRemoteUpgrade->setText(UiTextTable::text(614)); // "Stop upgrading"
    m_sinceLongPause = 0;
    m_transfer = Transfer::Stream;
    m_transferTimer.start(0);
}

void RemoteConfigMaintenance::streamStep()
{
    const QByteArray block = m_stream.read(UpgradePlan::kBlockSize);
    if (block.isEmpty()) {
        endTransfer(m_stream.atEnd() ? "all blocks sent" : "file read error");
        return;
    }
    if (!appendRaw(block)) {
        endTransfer("the session stopped mid-transfer");
        return;
    }
    ui->_progressBarUpdate->setValue(ui->_progressBarUpdate->value() + 1);
    m_sinceLongPause += block.size();
    int pause = timing().rawBlockPauseMs;
    if (m_sinceLongPause >= kLongPauseBytes) {
        pause = timing().rawMegabytePauseMs;
        m_sinceLongPause = 0;
    }
    m_transferTimer.start(pause);
}

// ---- progress, lock and result ----

void RemoteConfigMaintenance::currentProgress(int blocks)
{
    // A block reported just before a stop arrives after the stop's 0: the bar stays at 0.
    if (blocks > 0 && m_serverStopped)
        return;
    ui->_progressBarUpdate->setValue(blocks);
    if (blocks == ui->_progressBarUpdate->maximum())
        ui->_btnRemoteUpgrade->setText(UiTextTable::text(573)); // "Remote upgrade"
}

void RemoteConfigMaintenance::setUpgradeControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->_treeWidget), static_cast<QWidget *>(ui->_btnReStart),
                       static_cast<QWidget *>(ui->_btnRestoreFactory),
                       static_cast<QWidget *>(ui->_btnFullyRestoreFactory),
                       static_cast<QWidget *>(ui->_btnImportConfigFile),
                       static_cast<QWidget *>(ui->_btnExportConfigFile),
                       static_cast<QWidget *>(ui->_btnRemoteUpgrade)})
        w->setEnabled(enabled);
}

void RemoteConfigMaintenance::lockSoftware(bool lock)
{
    m_locked = lock;
    if (lock) {
        ui->_groupBoxUpgradeTip->show();
        ui->_progressBarUpgradeCountdown->setValue(0);
        m_countDownTimer.start(timing().countDownTickMs);
        ui->_labelUpgradeTip->setText(UiTextTable::text(923)); // "The firmware is being updated, please wait..."
    } else {
        ui->_progressBarUpgradeCountdown->setValue(ui->_progressBarUpgradeCountdown->maximum());
        m_countDownTimer.stop();
    }
    setUpgradeControlsEnabled(!lock);
}

void RemoteConfigMaintenance::upgradeTip(int status)
{
    if (status == 0)
        ui->_labelUpgradeTip->setText(UiTextTable::text(920)); // "Upgrade success, please Reboot"
    else
        ui->_labelUpgradeTip->setText(UiTextTable::text(921) + " = " + QString::number(status)); // "Upgrade failed, error code"
}

void RemoteConfigMaintenance::countDownProgress()
{
    QProgressBar *bar = ui->_progressBarUpgradeCountdown;
    if (bar->value() + 1 > bar->maximum())
        return;
    bar->setValue(bar->value() + 1);
    if (bar->value() == bar->maximum()) {
        lockSoftware(false);
        ui->_labelUpgradeTip->setText(UiTextTable::text(922)); // "Did not receive an upgrade response"
    }
}
