#pragma once

#include <QDialog>

#include <cstdint>

namespace Ui {
class DialogDeviceNameSettings;
}

// The 32-byte name field a camera on the LAN takes: the name in the cameras' code page,
// at most 31 bytes, then zeros.
constexpr int kDeviceNameFieldSize = 32;

// Takes a new name for a camera on the LAN; it sends nothing itself.
class DialogDeviceNameSettings : public QDialog
{
    Q_OBJECT
public:
    explicit DialogDeviceNameSettings(QWidget *parent = nullptr);
    ~DialogDeviceNameSettings() override;

    // Fills the caller's zeroed 32-byte field; nothing with a null pointer.
    void GetDeviceName(uint8_t *field);

    // The longest start of `name` in the cameras' code page that fits 31 bytes, cut before a
    // character that would not fit whole.
    static QByteArray encodedName(const QString &name);

private slots:
    void on__btnOk_clicked();
    void on__btnClose_clicked();

private:
    Ui::DialogDeviceNameSettings *ui;
};
