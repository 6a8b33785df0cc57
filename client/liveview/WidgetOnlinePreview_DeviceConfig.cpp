/*
 * Shows a frameless login form whose widgets are its only storage: the setters write text into the
 * fields and the getters read it back, so nothing is cached in between. The constructor styles the
 * form, fills the texts and hides the display name and protocol rows, which a caller turns on
 * before showing the dialog. Save ends it as accepted, while both close buttons end it as
 * rejected. The fields keep their text in either case, so the dialog's result has to be looked at
 * before the getters are used.
 */
#include "WidgetOnlinePreview_DeviceConfig.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"
#include "ui_WidgetOnlinePreview_DeviceConfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

WidgetOnlinePreview_DeviceConfig::WidgetOnlinePreview_DeviceConfig(QWidget *parent)
    : QDialog(parent), ui(new Ui::WidgetOnlinePreview_DeviceConfig)
{
    // Creates the child widgets and connects the on__btn..._clicked slots by object name, so
    // renaming a button in the form or a slot here silently cuts the link. The member pointers
    // below are valid only after this call.
    ui->setupUi(this);
    m_widgetTitle = ui->_widgetTitle;
    m_widgetTitle->setAttribute(Qt::WA_StyledBackground);
    m_labelTitle = ui->_labelTitle;
    m_btnClose2 = ui->_btnClose_2;
    m_widgetMain = ui->_widgetMain;
    m_widgetMain->setAttribute(Qt::WA_StyledBackground);
    m_labelDeviceIP = ui->_labelDeviceIP;
    m_editAddr = ui->_lineEditDeviceAddr;
    m_labelUserName = ui->_labelUserName;
    m_editUser = ui->_lineEditUserName;
    m_labelPassWord = ui->_labelPassWord;
    m_editPass = ui->_lineEditPassWord;
    m_labelDeviceName = ui->_labelDeviceName;
    m_editName = ui->_lineEditDeviceName;
    m_labelProtocol = ui->_labelProtocol;
    m_comboProtocol = ui->_comboBoxProtocol;
    m_btnSave = ui->_btnSave;
    m_btnClose = ui->_btnClose;

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Masks the display only; passWord() still returns the text as typed.
    m_editPass->setEchoMode(QLineEdit::Password);
    setTitle(QString());
    // Set on the dialog, so it reaches the children too. The # rules match object names from the
    // form, and each plain background colour shows where its border image can't be loaded.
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
    // A widget's own style sheet wins over the dialog's, so this has the last word on the combo
    // box.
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
    // The order is a contract with protocolIndex(): 0 is Onvif, 1 is Fixed.
    m_comboProtocol->addItems({QStringLiteral("Onvif"), QStringLiteral("Fixed")});
    // The row is hidden next, so a caller that never shows it reads 0, Onvif.
    m_comboProtocol->setCurrentIndex(0);
    setProtocolVisible(false);

    // The texts are looked up once, here; a dialog already built keeps its wording.
    m_labelDeviceIP->setText(UiTextTable::text(47 /* "IP Addr." */));
    m_labelUserName->setText(UiTextTable::text(38 /* "User Name" */));
    m_labelPassWord->setText(UiTextTable::text(39 /* "Password" */));
    m_labelDeviceName->setText(UiTextTable::text(46 /* "Device Name" */));
    m_labelProtocol->setText(UiTextTable::text(456 /* "Protocol" */));
    m_btnSave->setText(UiTextTable::text(65 /* "Save" */));
    m_btnClose->setText(UiTextTable::text(36 /* "Cancel" */));
}

WidgetOnlinePreview_DeviceConfig::~WidgetOnlinePreview_DeviceConfig()
{
    // Frees only the struct of pointers; the widgets themselves are children of the dialog and go
    // with it.
    delete ui;
}

// Writes to the label drawn inside the dialog, as the frameless window has no system title bar;
// windowTitle() is left alone.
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

// Hides the row without clearing it: deviceAddr() still returns whatever setDeviceAddr() put
// there.
void WidgetOnlinePreview_DeviceConfig::hideDeviceAddr()
{
    m_labelDeviceIP->hide();
    m_editAddr->hide();
}

// Blocks typing only; setDeviceAddr() still changes the text, and the user can select and copy it.
void WidgetOnlinePreview_DeviceConfig::setDeviceAddrReadOnly(bool on)
{
    m_editAddr->setReadOnly(on);
}

// Label and field switch together, so no caption is left without its field.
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

// The fields are passed on as typed, empty ones included; accept() closes the dialog with the
// Accepted result.
void WidgetOnlinePreview_DeviceConfig::on__btnSave_clicked()
{
    accept();
}

// Closing a visible QDialog goes through reject(), so a caller waiting in exec() gets Rejected.
void WidgetOnlinePreview_DeviceConfig::on__btnClose_clicked()
{
    close();
}

void WidgetOnlinePreview_DeviceConfig::on__btnClose_2_clicked()
{
    close();
}
