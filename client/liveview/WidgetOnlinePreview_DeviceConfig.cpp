#include "WidgetOnlinePreview_DeviceConfig.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WidgetOnlinePreview_DeviceConfig::WidgetOnlinePreview_DeviceConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_DeviceConfig"));
    resize(302, 233);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_widgetTitle = new QWidget(this);
    m_widgetTitle->setObjectName(QStringLiteral("_widgetTitle"));
    m_widgetTitle->setFixedHeight(28);
    m_widgetTitle->setAttribute(Qt::WA_StyledBackground);
    auto *top = new QHBoxLayout(m_widgetTitle);
    top->setObjectName(QStringLiteral("_horizontalLayoutTop"));
    top->setContentsMargins(8, 0, 8, 0);
    m_labelTitle = new QLabel(m_widgetTitle);
    m_labelTitle->setObjectName(QStringLiteral("_labelTitle"));
    m_btnClose2 = new QPushButton(QStringLiteral("✕"), m_widgetTitle);
    m_btnClose2->setObjectName(QStringLiteral("_btnClose_2"));
    m_btnClose2->setFixedSize(20, 20);
    top->addWidget(m_labelTitle, 1);
    top->addWidget(m_btnClose2);

    m_widgetMain = new QWidget(this);
    m_widgetMain->setObjectName(QStringLiteral("_widgetMain"));
    m_widgetMain->setAttribute(Qt::WA_StyledBackground);
    auto *grid = new QGridLayout(m_widgetMain);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 5, 6, 0);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, m_widgetMain);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(m_widgetMain);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(25);
        return e;
    };
    m_labelDeviceIP = label("_labelDeviceIP", QStringLiteral("Device Ip"));
    m_labelDeviceIP->setMinimumWidth(120);
    m_editAddr = edit("_lineEditDeviceAddr");
    m_editAddr->setReadOnly(true);
    m_labelUserName = label("_labelUserName", QStringLiteral("User Name"));
    m_editUser = edit("_lineEditUserName");
    m_labelPassWord = label("_labelPassWord", QStringLiteral("Password"));
    m_editPass = edit("_lineEditPassWord");
    m_labelDeviceName = label("_labelDeviceName", QStringLiteral("Device Name"));
    m_editName = edit("_lineEditDeviceName");
    m_labelProtocol = label("_labelProtocol", QStringLiteral("Protocol"));
    m_comboProtocol = new QComboBox(m_widgetMain);
    m_comboProtocol->setObjectName(QStringLiteral("_comboBoxProtocol"));
    grid->addWidget(m_labelDeviceIP, 0, 0);
    grid->addWidget(m_editAddr, 0, 1);
    grid->addWidget(m_labelUserName, 1, 0);
    grid->addWidget(m_editUser, 1, 1);
    grid->addWidget(m_labelPassWord, 2, 0);
    grid->addWidget(m_editPass, 2, 1);
    grid->addWidget(m_labelDeviceName, 3, 0);
    grid->addWidget(m_editName, 3, 1);
    grid->addWidget(m_labelProtocol, 4, 0);
    grid->addWidget(m_comboProtocol, 4, 1);
    auto *strip = new QWidget(m_widgetMain);
    strip->setFixedSize(300, 40);
    m_btnSave = new QPushButton(QStringLiteral("Save"), strip);
    m_btnSave->setObjectName(QStringLiteral("_btnSave"));
    m_btnSave->setGeometry(50, 6, 90, 30);
    m_btnClose = new QPushButton(QStringLiteral("Cancel"), strip);
    m_btnClose->setObjectName(QStringLiteral("_btnClose"));
    m_btnClose->setGeometry(170, 6, 90, 30);
    grid->addWidget(strip, 5, 0, 1, 2);
    column->addWidget(m_widgetTitle);
    column->addWidget(m_widgetMain, 1);
    setTabOrder(m_editAddr, m_editUser);
    setTabOrder(m_editUser, m_editPass);
    setTabOrder(m_editPass, m_editName);
    setTabOrder(m_editName, m_btnSave);
    setTabOrder(m_btnSave, m_btnClose);
    setTabOrder(m_btnClose, m_btnClose2);
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_editPass->setEchoMode(QLineEdit::Password);
    setTitle(QString());
    setStyleSheet(QStringLiteral(
        "*{font-family:\"Microsoft YaHei\";}"
        "QLabel,QPushButton,QLineEdit{color:white;font-size:10pt;}"
        "QWidget#_widgetTitle{background:rgb(43,43,43);border-image:url(:/Image/res/设备配置/标题栏.png);}"
        "QWidget#_widgetMain{background:rgb(60,60,60);border-image:url(:/Image/res/设备配置/底图.png);}"
        "QLineEdit{background:rgb(40,40,40);border:1px solid rgb(90,90,90);"
        "border-image:url(:/Image/res/设备配置/输入框.png);}"
        "QLineEdit:read-only{color:rgb(170,170,170);}"
        "QPushButton{background:rgb(80,80,80);border:1px solid rgb(110,110,110);"
        "border-image:url(:/Image/res/设备配置/按钮.png);}"
        "QPushButton:hover{background:rgb(100,100,100);}"));
    m_comboProtocol->setStyleSheet(comboBoxStyleSheet());
    m_editUser->setFocus();
    m_frameless = new FramelessHelper(this);
    m_frameless->activateOn(this);
    m_frameless->setTitleHeight(28);
    m_frameless->setMovable(true);
    m_frameless->setResizable(false);
    m_frameless->setRubberBandOnMove(false);
    m_frameless->setRubberBandOnResize(false);
    setDeviceNameVisible(false);
    m_comboProtocol->addItems({QStringLiteral("Onvif"), QStringLiteral("Fixed")});
    m_comboProtocol->setCurrentIndex(0);
    setProtocolVisible(false);

    m_labelDeviceIP->setText(UiTextTable::text(47 /* "IP Addr." */));
    m_labelUserName->setText(UiTextTable::text(38 /* "User Name" */));
    m_labelPassWord->setText(UiTextTable::text(39 /* "Password" */));
    m_labelDeviceName->setText(UiTextTable::text(46 /* "Device Name" */));
    m_labelProtocol->setText(UiTextTable::text(456 /* "Protocol" */));
    m_btnSave->setText(UiTextTable::text(65 /* "Save" */));
    m_btnClose->setText(UiTextTable::text(36 /* "Cancel" */));
}

void WidgetOnlinePreview_DeviceConfig::setTitle(const QString &title) { m_labelTitle->setText(title); }
QString WidgetOnlinePreview_DeviceConfig::title() const { return m_labelTitle->text(); }
void WidgetOnlinePreview_DeviceConfig::setDeviceAddr(const QString &text) { m_editAddr->setText(text); }
void WidgetOnlinePreview_DeviceConfig::setUserName(const QString &text) { m_editUser->setText(text); }
void WidgetOnlinePreview_DeviceConfig::setPassWord(const QString &text) { m_editPass->setText(text); }
void WidgetOnlinePreview_DeviceConfig::setDeviceName(const QString &text) { m_editName->setText(text); }
QString WidgetOnlinePreview_DeviceConfig::deviceAddr() const { return m_editAddr->text(); }
QString WidgetOnlinePreview_DeviceConfig::userName() const { return m_editUser->text(); }
QString WidgetOnlinePreview_DeviceConfig::passWord() const { return m_editPass->text(); }
QString WidgetOnlinePreview_DeviceConfig::deviceName() const { return m_editName->text(); }
int WidgetOnlinePreview_DeviceConfig::protocolIndex() const { return m_comboProtocol->currentIndex(); }

void WidgetOnlinePreview_DeviceConfig::hideDeviceAddr()
{
    m_labelDeviceIP->hide();
    m_editAddr->hide();
}

void WidgetOnlinePreview_DeviceConfig::setDeviceAddrReadOnly(bool on)
{
    m_editAddr->setReadOnly(on);
}

void WidgetOnlinePreview_DeviceConfig::setDeviceNameVisible(bool on)
{
    m_labelDeviceName->setVisible(on);
    m_editName->setVisible(on);
}

void WidgetOnlinePreview_DeviceConfig::setProtocolVisible(bool on)
{
    m_labelProtocol->setVisible(on);
    m_comboProtocol->setVisible(on);
}

void WidgetOnlinePreview_DeviceConfig::on__btnSave_clicked()
{
    accept();
}

void WidgetOnlinePreview_DeviceConfig::on__btnClose_clicked()
{
    close();
}

void WidgetOnlinePreview_DeviceConfig::on__btnClose_2_clicked()
{
    close();
}
