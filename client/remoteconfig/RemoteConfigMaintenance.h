#pragma once
// The maintenance page of the remote-configuration dialog: reboot, the simple and the full
// factory reset, export and import of the device-configuration file, and the firmware
// upgrade by packets, through the upgrade server or as a byte stream, with its progress
// bar, the lock while the camera installs and the five-minute count-down.
// Packet and byte-stream transfers are paced by a timer on the GUI thread, so the window
// keeps painting and nothing waits on the camera; a packet the command queue refuses is
// sent again at the next step, never skipped.
#include "MaintenanceTiming.h"
#include "UpgradeFile.h"
#include "UpgradePlan.h"
#include "SessionHandle.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class HaiSiTcpThead;
class CameraSession;
class QDialog;
class QWidget;
class WOP_Control_videoPlayerContainer;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigMaintenance : public QObject
{
    Q_OBJECT
public:
    RemoteConfigMaintenance(Ui::WidgetRemoteConfiguration *ui, QDialog *dialog);
    ~RemoteConfigMaintenance() override;

    static MaintenanceTiming &timing();
    // Asks for a file: (parent, caption, start folder, filter, save) -> path, empty when
    // cancelled. The Qt file dialog unless a test answers instead.
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &dir, const QString &filter, bool save)>;
    static FileChooser &fileChooser();

    void bind(CameraSession *session, WOP_Control_videoPlayerContainer *container);

    // False while a firmware file is asked for or a packet or byte-stream transfer runs;
    // otherwise true, and a delayed reset step still waiting is dropped with the dialog.
    bool allowClose();
    bool upgradeBusy() const { return m_upgradeBusy; }
    bool exportPending() const { return m_exportPending; }
    bool locked() const { return m_locked; }

    // Buttons.
    void reboot();
    void recycleRestart();
    void restoreFactory(bool full);
    void restoreDefaultConfig(bool full); // the second step of a reset
    void exportConfigFile();
    void importConfigFile();
    void remoteUpgrade();

    // Replies. finishExport writes a pending export from the channel's device record and
    // returns true when the reply was taken for it (the pages are then not refreshed).
    bool finishExport();
    void firmwareInfo();
    void currentProgress(int blocks);
    void lockSoftware(bool lock);
    void upgradeTip(int status);
    void countDownProgress();

private:
    enum class Transfer
    {
        None,
        Packets,
        LastPacketWait,
        Stream,
    };

    HaiSiTcpThead *channel() const;
    bool sessionRunning() const;
    void upgradeEquipment();
    void startPackets(const QString &path);
    void startServer(const QString &path);
    void startStream(const QString &path);
    void transferStep();
    void packetStep();
    void streamStep();
    void endTransfer(const char *why);
    bool sendPacket(const uint8_t *packet, size_t length);
    bool appendRaw(const QByteArray &block);
    void showWarning(const QString &text, const char *name);
    void setUpgradeControlsEnabled(bool enabled);

    Ui::WidgetRemoteConfiguration *ui;
    QPointer<QDialog> m_dialog;
    SessionHandle m_session;
    QPointer<WOP_Control_videoPlayerContainer> m_container;

    bool m_upgradeBusy = false;
    bool m_locked = false;
    bool m_serverStopped = false; // the operator stopped the upgrade server's transfer
    QString m_lastUpgradeDir;
    bool m_exportPending = false;
    uint32_t m_exportAfter = 0; // device records the channel had stored when the export asked
    QString m_exportPath;
    QTimer m_countDownTimer;
    QTimer m_cycleRestartTimer;
    QTimer m_resetTimer;
    bool m_resetFull = false;

    // The running packet or byte-stream transfer.
    Transfer m_transfer = Transfer::None;
    QTimer m_transferTimer;
    QByteArray m_image;
    UpgradeFileReader m_reader;
    const uint8_t *m_packet = nullptr;
    size_t m_packetLength = 0;
    int m_packetIndex = 0;
    int m_packetCount = 0;
    int m_packetPauseMs = 0;
    QFile m_stream;
    qint64 m_sinceLongPause = 0;
};
