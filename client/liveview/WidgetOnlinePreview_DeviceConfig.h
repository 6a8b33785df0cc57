/*
 * Declares a login dialog used in three steps: set the texts and choose the optional rows, run it,
 * then read the fields back if it was accepted. Everything passes through as plain QString, with
 * no signal of its own.
 */
#pragma once

#include <QDialog>

class FramelessHelper;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class WidgetOnlinePreview_DeviceConfig;
}

// The small frameless login dialog of device management: address, user name, password and,
// when asked for, the display name and the way the device is added.
class WidgetOnlinePreview_DeviceConfig : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_DeviceConfig(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_DeviceConfig() override;

    void setTitle(const QString &title);
    QString title() const;
    void setDeviceAddr(const QString &text);
    void setUserName(const QString &text);
    void setPassWord(const QString &text);
    void setDeviceName(const QString &text);
    QString deviceAddr() const;
    QString userName() const;
    // Returns the plain password, not the masked characters on screen.
    QString passWord() const;
    QString deviceName() const;
    // One way: this class has no call that brings the row back.
    void hideDeviceAddr();
    void setDeviceAddrReadOnly(bool on);
    // Off after construction, as is the protocol row.
    void setDeviceNameVisible(bool on);
    void setProtocolVisible(bool on);
    // Position in the combo box, valid even while the row is hidden.
    int protocolIndex() const;

public slots:
    void on__btnSave_clicked();
    void on__btnClose_clicked();
    void on__btnClose_2_clicked();

private:
    // Owned here and deleted in the destructor; the widget pointers below only borrow from the
    // form.
    Ui::WidgetOnlinePreview_DeviceConfig *ui;
    // Short names for the form's widgets.
    QWidget *m_widgetTitle = nullptr;
    QLabel *m_labelTitle = nullptr;
    QPushButton *m_btnClose2 = nullptr;
    QWidget *m_widgetMain = nullptr;
    QLabel *m_labelDeviceIP = nullptr;
    QLineEdit *m_editAddr = nullptr;
    QLabel *m_labelUserName = nullptr;
    QLineEdit *m_editUser = nullptr;
    QLabel *m_labelPassWord = nullptr;
    QLineEdit *m_editPass = nullptr;
    QLabel *m_labelDeviceName = nullptr;
    QLineEdit *m_editName = nullptr;
    QLabel *m_labelProtocol = nullptr;
    QComboBox *m_comboProtocol = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnClose = nullptr;
    FramelessHelper *m_frameless = nullptr;
};
