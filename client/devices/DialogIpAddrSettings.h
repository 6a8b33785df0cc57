#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

namespace Ui {
class DialogIpAddrSettings;
}

// The 13-byte address record a camera on the LAN takes: address, mask, gateway (first
// octet first), then the DHCP flag.
constexpr int kIpConfigRecordSize = 13;

// Chooses DHCP or a fixed address with mask and gateway for a camera on the LAN and builds
// its address record; it sends nothing itself. OK accepts only input that makes a record.
class DialogIpAddrSettings : public QDialog
{
    Q_OBJECT
public:
    explicit DialogIpAddrSettings(QWidget *parent = nullptr);
    ~DialogIpAddrSettings() override;

    void SetIpAddr(const QString &text);
    void SetSubnetMask(const QString &text);
    void SetGateway(const QString &text);
    void SetDhcp(uint16_t dhcp);
    // Writes the record into `record` (13 bytes); false when the fixed settings do not make
    // one, then bytes 0..11 are left as they were.
    bool GetIpConfig(uint8_t *record);

    // Four dotted numbers 0..255 at the start of `text` (white space first, anything after
    // the fourth ignored).
    static bool parseDotted(const QString &text, uint8_t out[4]);

private slots:
    void on__radioButtonAutoGetIp_clicked();
    void on__radioButtonUseFollowingIP_clicked();
    void on__btnOk_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();

private:
    void applyStyle();
    void applyTexts();

    Ui::DialogIpAddrSettings *ui;
};
