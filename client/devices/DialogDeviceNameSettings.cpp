#include "DialogDeviceNameSettings.h"
#include "ui_DialogDeviceNameSettings.h"

#include "FramelessHelper.h"
#include "LocalCodePage.h"
#include "UiTextTable.h"

#include <cstring>

DialogDeviceNameSettings::DialogDeviceNameSettings(QWidget *parent)
    : QDialog(parent), ui(new Ui::DialogDeviceNameSettings)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);

    setStyleSheet(QStringLiteral("font-family: \"Microsoft YaHei\";"));
    ui->_widgetCtrlContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetCtrlContainer{background-color: rgb(62, 62, 62);} QLabel{color: white;}"));
    ui->_widgetTitle->setStyleSheet(
        QStringLiteral("QWidget#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png);} QLabel{color: white;}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png);}"));
    ui->_btnOk->setStyleSheet(QStringLiteral(
        "QPushButton{color: white; border-image:url(:/Image/res/日志/Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png);}"));
    const QString edit = QStringLiteral(
        "QLineEdit{color: white; font: 10pt \"Microsoft YaHei\"; border-image:url(:/Image/res/解锁/文本底图.png);"
        " background-color: rgb(40, 40, 40);}");
    ui->_lineEditIPAddr->setStyleSheet(edit);
    ui->_lineEditDeviceName->setStyleSheet(edit);
    ui->_labelDeviceName->setStyleSheet(QStringLiteral("color: white;"));
    ui->_labelIPAddr->hide();
    ui->_lineEditIPAddr->hide();

    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);

    ui->_labelTitle->setText(UiTextTable::text(45));      // "Change Device Name"
    ui->_labelIPAddr->setText(UiTextTable::text(47));     // "IP Addr."
    ui->_labelDeviceName->setText(UiTextTable::text(46)); // "Device Name"
    ui->_btnOk->setText(UiTextTable::text(29));           // "OK"
}

DialogDeviceNameSettings::~DialogDeviceNameSettings() { delete ui; }

QByteArray DialogDeviceNameSettings::encodedName(const QString &name)
{
    constexpr int limit = kDeviceNameFieldSize - 1;
    QByteArray out;
    // Character by character, so a multi-byte character never loses its tail.
    for (int i = 0; i < name.size();) {
        const int n = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray c = LocalCodePage::fromUnicode(name.mid(i, n));
        if (out.size() + c.size() > limit)
            break;
        out += c;
        i += n;
    }
    return out;
}

void DialogDeviceNameSettings::GetDeviceName(uint8_t *field)
{
    if (!field)
        return;
    const QByteArray name = encodedName(ui->_lineEditDeviceName->text());
    std::memcpy(field, name.constData(), size_t(name.size()));
    field[kDeviceNameFieldSize - 1] = 0;
}

void DialogDeviceNameSettings::on__btnOk_clicked()
{
    accept();
    close();
}

void DialogDeviceNameSettings::on__btnClose_clicked() { close(); }
