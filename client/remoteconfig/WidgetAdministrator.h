#pragma once

#include "AdministratorTiming.h"

#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QString>

#include <functional>

namespace Ui {
class WidgetAdministrator;
}
class QTimer;
class WOP_control;

// The service staff's panel: acts on the cameras of all video windows at once (measurement
// parameters, debug text, reboot, zeroing, range, gray value and potentiometer) and streams a
// firmware file into every running camera's command channel.
class WidgetAdministrator : public QDialog
{
    Q_OBJECT
public:
    using Sender = std::function<void(const char *data, int length)>;

    explicit WidgetAdministrator(QWidget *parent = nullptr);
    ~WidgetAdministrator() override;

    // The live-view controller: the firmware goes through its fan-out to every window.
    void SetControl(WOP_control *control);
    // Where the firmware goes instead of a controller's fan-out.
    void SetSender(Sender sender) { m_sender = std::move(sender); }
    void setTiming(const AdministratorTiming &timing) { m_timing = timing; }

    // What follows the choice of `path` in the open-file dialog.
    void upgradeFile(const QString &path);
    bool isUpgrading() const { return m_busy; }

    // A file of at most 1.5 MiB goes by framed packets unless its suffix is exactly "pkg".
    static bool goesRaw(qint64 size, const QString &suffix);

signals:
    void signal_OnClickSetAll(float emissivity, float reflected, float distance);
    void signal_ShowDebugOSD(bool shown);
    void signal_RebootAll();
    void signal_SetStallAll(int index);
    void signal_UpgradeAll();
    void signal_ShowGrayAndPot();
    void signal_DoZeroAll();
    // A firmware transfer has ended (finished, stopped, closed or refused).
    void upgradeEnded();

private slots:
    void on__btnOnClickSet_clicked();
    void on_checkBoxShowDebugOSD_clicked();
    void on__btnOnClickReboot_clicked();
    void on__btnOnClickSetStall_clicked();
    void on__btnUpgrade_clicked();
    void on__btnShowGrayAndPot_clicked();
    void on__btnOnClickDoZero_clicked();

private:
    void send(const char *data, int length);
    void startPackets(const QString &path);
    void startRaw(const QString &path);
    void packetStep();
    void rawStep();
    void endStep();

    Ui::WidgetAdministrator *ui;
    QPointer<WOP_control> m_control;
    Sender m_sender;
    AdministratorTiming m_timing;
    QString m_lastFolder;
    bool m_busy = false;
    // The running transfer: the whole file for packets, the open file for the raw kind.
    QTimer *m_timer = nullptr;
    QByteArray m_image;
    const uint8_t *m_packetPos = nullptr;
    const uint8_t *m_packetEnd = nullptr;
    const uint8_t *m_packet = nullptr;
    size_t m_packetLength = 0;
    int m_packetIndex = 0;
    int m_packetPauseMs = 0;
    QFile m_rawFile;
    qint64 m_rawCounter = 0;
    enum class Mode { None, Packets, Raw } m_mode = Mode::None;
};
