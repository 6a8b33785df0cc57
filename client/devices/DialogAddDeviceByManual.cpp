#include "DialogAddDeviceByManual.h"
#include "ui_DialogAddDeviceByManual.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"

#include <QHBoxLayout>

#include <cstdio>

namespace {

QString &defaultPassWordSetting()
{
    static QString password = QStringLiteral("qvtz4807");
    return password;
}

// A decimal integer field; 0 when the text is not one.
int intOf(const QString &text, bool *okOut = nullptr)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (okOut)
        *okOut = ok;
    return ok ? value : 0;
}

void fillTwo(QComboBox *box, const QString &first, const QString &second)
{
    if (box->count() == 0) {
        box->addItem(QIcon(), first);
        box->addItem(QIcon(), second);
    }
    box->setCurrentIndex(0);
}

} // namespace

DialogAddDeviceByManual::DialogAddDeviceByManual(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogAddDeviceByManual)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto *row = new QHBoxLayout(ui->_widgetTitle);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(ui->_labelTitle, 1);
    row->addWidget(ui->_btnClose);
    InitStyle();
    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);
    InitText();
    SetThermalCameraConfig();
}

DialogAddDeviceByManual::~DialogAddDeviceByManual() { delete ui; }

void DialogAddDeviceByManual::InitStyle()
{
    setFixedSize(481, 461);
    ui->_widgetTitle->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetCtrlContainer->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetCtrlContainer->setStyleSheet(QStringLiteral(
        "#_widgetCtrlContainer{background-color:rgb(62,62,62);}"
        "QLabel{color:white;font-size:11pt;}"
        "QLineEdit{color:black;font-size:11pt;background:white;}"
        "QPushButton{color:white;border:1px solid rgb(100,100,100);border-radius:3px;background:rgb(72,72,73);}"
        "QPushButton:hover{background:rgb(96,96,98);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;border:none;background:transparent;}QPushButton:hover{background:rgb(200,60,60);}"));
    for (QComboBox *box : {ui->_comboBoxRawFrame, ui->_comboBoxhardware, ui->_cbCameraConfig})
        box->setStyleSheet(comboBoxStyleSheet());
}

void DialogAddDeviceByManual::InitText()
{
    ui->_labelTitle->setText(UiTextTable::text(361));       // "Add device"
    ui->_btnOk->setText(UiTextTable::text(415));            // "Add"
    ui->_labelIpAddr->setText(UiTextTable::text(37));       // "Device IP Addr."
    ui->_labelUserName->setText(UiTextTable::text(38));     // "User Name"
    ui->_labelPassWord->setText(UiTextTable::text(39));     // "Password"
    ui->_labelServerPort->setText(UiTextTable::text(798));  // "Server Port"
    ui->_labelRtspPort->setText(UiTextTable::text(799));    // "Rtsp Port"
    ui->_labelOnvifPort->setText(UiTextTable::text(800));   // "Onvif port"
    ui->_labelMainStream->setText(UiTextTable::text(717));  // "Main Stream"
    ui->_labelSubStream->setText(UiTextTable::text(718));   // "Sub Stream"
    ui->_labelAnotherName->setText(UiTextTable::text(46));  // "Device Name"
    ui->_labelhardware->setText(UiTextTable::text(309));    // "Hardware Info."
}

void DialogAddDeviceByManual::SetThermalCameraConfig()
{
    ui->_lineEditIpAddr->setText(QStringLiteral("192.168.1.63"));
    ui->_lineEditUserName->setText(DefaultUserName());
    ui->_lineEditPassWord->setText(DefaultPassWord());
    ui->_lineEditServerPort->setText(QStringLiteral("4321"));
    ui->_lineEditRtspPort->setText(QStringLiteral("554"));
    ui->_lineEditOnvifPort->setText(QStringLiteral("8080"));
    fillTwo(ui->_comboBoxRawFrame, tr("Raw Over UDP"), tr("Raw Over TCP"));
    ui->_lineEditMainStream->setText(QStringLiteral("rtsp://192.168.1.63:554/mainstream"));
    ui->_lineEditSubStream->setText(QStringLiteral("rtsp://192.168.1.63:554/substream"));
    ui->_lineEditAnotherName->setText(QStringLiteral("Camera"));
    fillTwo(ui->_comboBoxhardware, QStringLiteral("Camera"), QStringLiteral("Camera-Raw-50"));
}

void DialogAddDeviceByManual::SetVisibleCameraConfig()
{
    ui->_lineEditIpAddr->setText(QStringLiteral("192.168.1.64"));
    ui->_lineEditUserName->setText(DefaultUserName());
    ui->_lineEditPassWord->setText(DefaultPassWord());
    ui->_lineEditServerPort->setText(QStringLiteral("0"));
    ui->_lineEditRtspPort->setText(QStringLiteral("554"));
    ui->_lineEditOnvifPort->setText(QStringLiteral("80"));
    fillTwo(ui->_comboBoxRawFrame, tr("Raw Over UDP"), tr("Raw Over TCP"));
    ui->_lineEditMainStream->setText(QStringLiteral("rtsp://192.168.1.64:554/type=0&id=1"));
    ui->_lineEditSubStream->setText(QStringLiteral("rtsp://192.168.1.64:554/type=1&id=1"));
    ui->_lineEditAnotherName->setText(QStringLiteral("Camera"));
    fillTwo(ui->_comboBoxhardware, QStringLiteral("Camera"), QStringLiteral("Camera-Raw-50"));
}

void DialogAddDeviceByManual::on__btnOk_clicked()
{
    accept();
    close();
}

void DialogAddDeviceByManual::on__btnClose_clicked() { close(); }

void DialogAddDeviceByManual::on__lineEditIpAddr_textChanged(QString text) { rebuildStreams(text); }

void DialogAddDeviceByManual::on__lineEditRtspPort_textChanged(QString)
{
    rebuildStreams(ui->_lineEditIpAddr->text());
}

void DialogAddDeviceByManual::on__lineEditOnvifPort_textChanged(QString) {}

void DialogAddDeviceByManual::on__cbCameraConfig_currentIndexChanged(int index)
{
    if (index == 0)
        SetThermalCameraConfig();
    else if (index == 1)
        SetVisibleCameraConfig();
}

void DialogAddDeviceByManual::rebuildStreams(const QString &address)
{
    const QByteArray text = address.toUtf8();
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(text.constData(), "%d.%d.%d.%d", &a, &b, &c, &d) < 4)
        return;
    bool ok = false;
    const int port = intOf(ui->_lineEditRtspPort->text(), &ok);
    if (!ok)
        return;
    const QString base = QString::asprintf("rtsp://%d.%d.%d.%d:%d/", a, b, c, d, port);
    QString main, sub;
    switch (ui->_cbCameraConfig->currentIndex()) {
    case 0:
        main = base + QLatin1String("mainstream");
        sub = base + QLatin1String("substream");
        break;
    case 1:
        main = base + QLatin1String("type=0&id=1");
        sub = base + QLatin1String("type=1&id=1");
        break;
    default:
        return;
    }
    ui->_lineEditMainStream->setText(main);
    ui->_lineEditSubStream->setText(sub);
}

QString DialogAddDeviceByManual::GetIpAddr() const { return ui->_lineEditIpAddr->text(); }
QString DialogAddDeviceByManual::GetUserName() const { return ui->_lineEditUserName->text(); }
QString DialogAddDeviceByManual::GetPassWord() const { return ui->_lineEditPassWord->text(); }
int DialogAddDeviceByManual::GetServerPort() const { return intOf(ui->_lineEditServerPort->text()); }
int DialogAddDeviceByManual::GetRtspPort() const { return intOf(ui->_lineEditRtspPort->text()); }
int DialogAddDeviceByManual::GetOnvifPort() const { return intOf(ui->_lineEditOnvifPort->text()); }
int DialogAddDeviceByManual::GetRawFrame() const { return ui->_comboBoxRawFrame->currentIndex(); }
QString DialogAddDeviceByManual::GetMainStream() const { return ui->_lineEditMainStream->text(); }
QString DialogAddDeviceByManual::GetSubStream() const { return ui->_lineEditSubStream->text(); }
QString DialogAddDeviceByManual::GetAnotherName() const { return ui->_lineEditAnotherName->text(); }
QString DialogAddDeviceByManual::GetHardwareInfo() const { return ui->_comboBoxhardware->currentText(); }

QString DialogAddDeviceByManual::serviceAddr(const char *path) const
{
    return QStringLiteral("http://%1:%2/onvif/%3").arg(GetIpAddr()).arg(GetOnvifPort()).arg(QLatin1String(path));
}

QString DialogAddDeviceByManual::GetOnvifDeviceServiceAddr() const { return serviceAddr("device_service"); }
QString DialogAddDeviceByManual::GetOnvifPtzAddr() const { return serviceAddr("PTZ"); }
QString DialogAddDeviceByManual::GetOnvifMediaAddr() const { return serviceAddr("Media"); }
QString DialogAddDeviceByManual::GetOnvifImagingAddr() const { return serviceAddr("Imaging"); }

QString DialogAddDeviceByManual::MakeMainStreamUrl(const QString &ip, int port)
{
    return QStringLiteral("rtsp://%1:%2/mainstream").arg(ip).arg(port);
}

QString DialogAddDeviceByManual::MakeSubStreamUrl(const QString &ip, int port)
{
    return QStringLiteral("rtsp://%1:%2/substream").arg(ip).arg(port);
}

QString DialogAddDeviceByManual::DefaultUserName() { return QStringLiteral("admin"); }
QString DialogAddDeviceByManual::DefaultPassWord() { return defaultPassWordSetting(); }
void DialogAddDeviceByManual::setDefaultPassWord(const QString &password) { defaultPassWordSetting() = password; }
