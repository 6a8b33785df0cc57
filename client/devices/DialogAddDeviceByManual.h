#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DialogAddDeviceByManual;
}

// The form in which the operator types a camera in: address, login, the three ports, the
// raw-frame transport, both stream addresses, a display name and the hardware kind. It only
// collects text; the stream addresses follow the address and the RTSP port while typed.
class DialogAddDeviceByManual : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAddDeviceByManual(QWidget *parent = nullptr);
    ~DialogAddDeviceByManual() override;

    QString GetIpAddr() const;
    QString GetUserName() const;
    QString GetPassWord() const;
    int GetServerPort() const;
    int GetRtspPort() const;
    int GetOnvifPort() const;
    int GetRawFrame() const;
    QString GetMainStream() const;
    QString GetSubStream() const;
    QString GetAnotherName() const;
    QString GetHardwareInfo() const;
    QString GetOnvifDeviceServiceAddr() const;
    QString GetOnvifPtzAddr() const;
    QString GetOnvifMediaAddr() const;
    QString GetOnvifImagingAddr() const;

    void SetThermalCameraConfig();
    void SetVisibleCameraConfig();

    static QString MakeMainStreamUrl(const QString &ip, int port);
    static QString MakeSubStreamUrl(const QString &ip, int port);
    static QString DefaultUserName();
    // The default device password setting ("qvtz4807" unless changed).
    static QString DefaultPassWord();
    static void setDefaultPassWord(const QString &password);

public slots:
    void on__btnOk_clicked();
    void on__btnClose_clicked();
    void on__lineEditIpAddr_textChanged(QString text);
    void on__lineEditRtspPort_textChanged(QString text);
    void on__lineEditOnvifPort_textChanged(QString text);
    void on__cbCameraConfig_currentIndexChanged(int index);

private:
    void InitStyle();
    void InitText();
    void rebuildStreams(const QString &address);
    QString serviceAddr(const char *path) const;

    Ui::DialogAddDeviceByManual *ui;
};
