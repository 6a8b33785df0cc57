#pragma once

#include <QDialog>

#include <cstdint>

class QTimer;
namespace Ui {
class DialogDhcp;
}

// Control panel of the built-in DHCP server: shows and saves its first address, mask,
// gateway and MAC-prefix filter, starts and stops it. The server's state belongs to the
// library; the dialog only reflects it in the start button's text.
class DialogDhcp : public QDialog
{
    Q_OBJECT
public:
    explicit DialogDhcp(QWidget *parent = nullptr);
    ~DialogDhcp() override;

    // 1 when the server runs or could be started and listens; 0 when UDP port 67 could not
    // be bound (or a stopped server was not closed yet).
    int StartDhcp();
    int StopDhcp();

signals:
    void signal_dhcpServerState(bool running);

private slots:
    void on__btnClose_clicked();
    void on__btnStartDhcp_clicked();
    void on__btnSave_clicked();
    void slot_RefreshGui();

private:
    void InitStyle();
    void InitText();

    Ui::DialogDhcp *ui;
    QTimer *m_refreshTimer = nullptr;
};

// Writes each acknowledged lease to the debug log; runs on the server thread and touches no
// widget.
void dhcpAckCallback(const uint8_t *mac, const uint8_t *ip, const uint8_t *subnetMask, const uint8_t *router);
