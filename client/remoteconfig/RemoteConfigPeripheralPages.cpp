#include "RemoteConfigPeripheralPages.h"

#include "DeviceRecords.h"
#include "HaiSiTcpThead.h"
#include "CameraCommands.h"
#include "CameraSession.h"
#include "UiTextTable.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QApplication>
#include <QDebug>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidgetItem>
#include <QTimer>

#include <cmath>
#include <memory>
#include <limits>

namespace {

constexpr int kUnitReadBackMs = 1000;
enum ProtectColumn { kLevel, kThreshold, kThresholdB, kPause, kProtectColumns };

// The combo box item whose text is `value` in decimal; unchanged when there is none.
void showBaud(QComboBox *box, uint32_t value)
{
    const int index = box->findText(QString::number(value));
    if (index >= 0)
        box->setCurrentIndex(index);
}

QString oneDecimal(int32_t value) { return QString::number(double(value), 'f', 1); }

// The switch back to Glintor: per baud index of the camera's second serial port, the baud
// and the first frame, 5 ms later the second frame, 100 ms later the next index, so the
// camera has its port at the new baud before the frames reach it. Timers instead of sleeps:
// the dialog keeps painting; the steps stop when the channel goes, and the wait cursor goes
// with the last step (or with the channel).
struct SwitchBack
{
    static constexpr int kFramePauseMs = 5, kBaudPauseMs = 100;
    static inline bool running = false;
    QPointer<HaiSiTcpThead> channel;
    int baud = 0;
    SwitchBack()
    {
        running = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~SwitchBack()
    {
        QApplication::restoreOverrideCursor();
        running = false;
    }
    SwitchBack(const SwitchBack &) = delete;
    SwitchBack &operator=(const SwitchBack &) = delete;
};

void switchBackStep(const std::shared_ptr<SwitchBack> &state)
{
    HaiSiTcpThead *ch = state->channel;
    if (!ch || state->baud >= RemoteConfigPeripheralPages::kSwitchBackBauds)
        return;
    ch->Send_SetUart2Baud(state->baud);
    ch->Send_SetUart2Output(RemoteConfigPeripheralPages::kSwitchBackFrame1,
                            int(sizeof RemoteConfigPeripheralPages::kSwitchBackFrame1));
    QTimer::singleShot(SwitchBack::kFramePauseMs, ch, [state] {
        HaiSiTcpThead *c = state->channel;
        if (!c)
            return;
        c->Send_SetUart2Output(RemoteConfigPeripheralPages::kSwitchBackFrame2,
                               int(sizeof RemoteConfigPeripheralPages::kSwitchBackFrame2));
        ++state->baud;
        QTimer::singleShot(SwitchBack::kBaudPauseMs, c, [state] { switchBackStep(state); });
    });
}

} // namespace

const char RemoteConfigPeripheralPages::kSwitchBackFrame1[7] = {char(0xFF), 0x00, 0x52, 0x42, 0x54, 0x02, char(0xEA)};
const char RemoteConfigPeripheralPages::kSwitchBackFrame2[9] = {0x5A, 0x04, 0x00, 0x53, 0x49, 0x54, 0x50, 0x40, 0x53};

bool RemoteConfigPeripheralPages::integerOf(const QString &text, qint64 &out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        out = v;
    return ok;
}

bool RemoteConfigPeripheralPages::floatOf(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool RemoteConfigPeripheralPages::heatingByte(const QString &text, int8_t &out)
{
    double v = 0;
    if (!floatOf(text, v))
        return false;
    const double whole = std::trunc(v);
    if (whole < -128 || whole > 127)
        return false;
    out = int8_t(whole);
    return true;
}

RemoteConfigPeripheralPages::RemoteConfigPeripheralPages(Ui::WidgetRemoteConfiguration *ui) : ui(ui) {}

void RemoteConfigPeripheralPages::init()
{
    QTableWidget *table = ui->_tableWidgetHighTempProtect;
    table->setRowCount(1);
    table->setColumnCount(kProtectColumns);
    // "Level", "Threshold", "Threshold B", "Pause Time(sec.)"
    table->setHorizontalHeaderLabels(
        {UiTextTable::text(606), UiTextTable::text(607), UiTextTable::text(608), UiTextTable::text(609)});
    table->verticalHeader()->hide();
    // Every header keeps its whole text (they share the width only just); the last column
    // takes what is left.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget{color:white;background:rgb(49,49,49);gridline-color:rgb(111,111,111);}"));
    table->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{color:white;background:rgb(60,60,60);border:none;"
        "border-bottom:3px solid rgb(0,160,230);padding:2px 4px;}"));
    const char *first[kProtectColumns] = {"A", "200", "300", "1"};
    for (int c = 0; c < kProtectColumns; ++c) {
        auto *item = new QTableWidgetItem(QString::fromLatin1(first[c]));
        item->setTextAlignment(Qt::AlignCenter);
        if (c == kLevel)
            item->setFlags(Qt::NoItemFlags);
        table->setItem(0, c, item);
    }
    table->show();
}

void RemoteConfigPeripheralPages::bind(CameraSession *session) { m_session = session; }

HaiSiTcpThead *RemoteConfigPeripheralPages::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

void RemoteConfigPeripheralPages::fillFromDeviceInfo(const HaiSiTcpThead &ch)
{
    PORT_CONFIG rs232{}, rs485{};
    ch.rs232Config(&rs232);
    ch.rs485Config(&rs485);
    showBaud(ui->_comboBoxBaud_RS232, rs232.baud);
    ui->_lineEditDataBits_RS232->setText(QString::number(rs232.databits));
    ui->_lineEditStopBits_RS232->setText(QString::number(rs232.stopbits));
    ui->_lineEditParity_RS232->setText(QString::number(int(static_cast<signed char>(rs232.parity))));
    showBaud(ui->_comboBoxBaud_RS485, rs485.baud);
    ui->_lineEditDataBits_RS485->setText(QString::number(rs485.databits));
    ui->_lineEditStopBits_RS485->setText(QString::number(rs485.stopbits));
    ui->_lineEditParity_RS485->setText(QString::number(int(static_cast<signed char>(rs485.parity))));
    ui->_lineEditAddress_RS485->setText(QString::number(rs485.address));

    HEATING_INFO heating{};
    ch.extraConfig(&heating);
    ui->_comboBoxHeatingMode->setCurrentIndex(heating.mode < ui->_comboBoxHeatingMode->count() ? heating.mode : -1);
    ui->_comboBoxHeatingSpeed->setCurrentIndex(heating.speed < ui->_comboBoxHeatingSpeed->count() ? heating.speed : -1);
    ui->_comboBoxHeatingDisplay->setCurrentIndex(
        heating.display < ui->_comboBoxHeatingDisplay->count() ? heating.display : -1);
    ui->_lineEditHeatingLowTemp->setText(oneDecimal(heating.lowTemp));
    ui->_lineEditHeatingHighTemp->setText(oneDecimal(heating.highTemp));
    ui->_lineEditHeatingCurTemp->setText(oneDecimal(heating.currentTemp));
}

void RemoteConfigPeripheralPages::savePtz(const PtrDeviceData &device)
{
    if (!m_session)
        return;
    qint64 baud = 0;
    if (!integerOf(ui->_lineEditBaudRate->text(), baud) || baud <= 0 || baud > std::numeric_limits<int32_t>::max()) {
        // A baud of 0 would leave the pan-tilt head unreachable.
        qDebug().noquote() << "Reruvere-VID: PTZ baud rate is not a number, not sent:" << ui->_lineEditBaudRate->text();
        return;
    }
    m_session->commands().setBaud(int(baud));
    if (!device)
        return;
    qint64 address = 0, rail = 0;
    integerOf(ui->_lineEditAddrCode->text(), address);
    integerOf(ui->_lineEditAddrCodeTrackMachine->text(), rail);
    device->baudRate = int(baud);
    device->ptzAddress = int(address);
    const int protocol = ui->_comboBoxAgreementType->currentIndex();
    if (protocol == 0 || protocol == 1)
        device->ptzProtocol = protocol;
    device->railAddress = int(rail);
}

void RemoteConfigPeripheralPages::currentStallChanged(int index)
{
    if (QTableWidgetItem *level = ui->_tableWidgetHighTempProtect->item(0, kLevel))
        level->setText(index != 0 ? QStringLiteral("B") : QStringLiteral("A"));
}

void RemoteConfigPeripheralPages::highTempFreset()
{
    if (m_session)
        m_session->commands().resetHighTemp();
}

void RemoteConfigPeripheralPages::saveHighTempProtect()
{
    if (!m_session)
        return;
    QTableWidget *table = ui->_tableWidgetHighTempProtect;
    QTableWidgetItem *a = table->item(0, kThreshold), *b = table->item(0, kThresholdB), *pause = table->item(0, kPause);
    if (!a || !b || !pause)
        return;
    double tempA = 0, tempB = 0;
    // Tenths of a degree go out as 32-bit integers.
    const double limit = double(std::numeric_limits<int32_t>::max()) / 10.0;
    if (!floatOf(a->text(), tempA) || !floatOf(b->text(), tempB) || std::fabs(tempA) > limit ||
        std::fabs(tempB) > limit) {
        qDebug().noquote() << "Reruvere-VID: protection threshold is not a number, not sent:" << a->text() << b->text();
        return;
    }
    qint64 seconds = 0;
    integerOf(pause->text(), seconds); // a pause that is no number counts as 0
    if (seconds < 0 || seconds > std::numeric_limits<uint32_t>::max()) {
        qDebug().noquote() << "Reruvere-VID: protection pause time out of range, not sent:" << pause->text();
        return;
    }
    const int level = ui->_comboBoxCurrentStall->currentIndex();
    if (level != 0 && level != 1)
        return;
    m_session->commands().setHighTempProtect(ui->_comboBoxHighTempProtect->currentIndex() == 1 ? 1 : 0, level,
                                             float(tempA), float(tempB), int(uint32_t(seconds)));
}

void RemoteConfigPeripheralPages::glintorToZephar()
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_Glintora2Zephar();
}

void RemoteConfigPeripheralPages::zepharToGlintor()
{
    HaiSiTcpThead *ch = channel();
    if (!ch || SwitchBack::running)
        return;
    auto state = std::make_shared<SwitchBack>();
    state->channel = ch;
    switchBackStep(state);
}

void RemoteConfigPeripheralPages::saveRs232()
{
    HaiSiTcpThead *ch = channel();
    qint64 baud = 0;
    if (!ch || !integerOf(ui->_comboBoxBaud_RS232->currentText(), baud))
        return;
    ch->Send_SetRS232Attr(int(baud));
}

void RemoteConfigPeripheralPages::saveRs485()
{
    HaiSiTcpThead *ch = channel();
    qint64 baud = 0, address = 0;
    if (!ch || !integerOf(ui->_comboBoxBaud_RS485->currentText(), baud))
        return;
    integerOf(ui->_lineEditAddress_RS485->text(), address); // no number: address 0
    ch->Send_SetRS485Attr(int(baud), int(address));
}

void RemoteConfigPeripheralPages::saveUnit(QObject *owner)
{
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    char unit = 0;
    if (ui->_radioButtonCelsius->isChecked())
        unit = 0;
    else if (ui->_radioButtonFahrenheit->isChecked())
        unit = 1;
    else if (ui->_radioButtonkelvin->isChecked())
        unit = 2;
    ch->Send_SetTempUnit(unit);
    QPointer<HaiSiTcpThead> later(ch);
    QTimer::singleShot(kUnitReadBackMs, owner, [later] {
        if (later)
            later->Send_GetDspConfigPara();
    });
}

void RemoteConfigPeripheralPages::applyHeating()
{
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    double high = 0, low = 0, current = 0;
    if (!floatOf(ui->_lineEditHeatingHighTemp->text(), high) || !floatOf(ui->_lineEditHeatingLowTemp->text(), low) ||
        !floatOf(ui->_lineEditHeatingCurTemp->text(), current)) {
        qDebug().noquote() << "Reruvere-VID: Error StringtoFloat";
        return;
    }
    int8_t lowByte = 0, highByte = 0;
    if (!heatingByte(ui->_lineEditHeatingLowTemp->text(), lowByte) ||
        !heatingByte(ui->_lineEditHeatingHighTemp->text(), highByte)) {
        qDebug().noquote() << "Reruvere-VID: heating temperature outside -128..127, not sent:"
                           << ui->_lineEditHeatingLowTemp->text() << ui->_lineEditHeatingHighTemp->text();
        return;
    }
    if (ui->_comboBoxHeatingMode->currentIndex() < 0 || ui->_comboBoxHeatingSpeed->currentIndex() < 0 ||
        ui->_comboBoxHeatingDisplay->currentIndex() < 0) {
        // The camera reported a choice the page does not offer and none was made since.
        qDebug().noquote() << "Reruvere-VID: heating mode, speed or display not chosen, not sent";
        return;
    }
    ch->Send_SetHeatingAttr(ui->_comboBoxHeatingMode->currentIndex(), ui->_comboBoxHeatingSpeed->currentIndex(),
                            ui->_comboBoxHeatingDisplay->currentIndex(), lowByte, highByte);
}

void RemoteConfigPeripheralPages::applyCalibration()
{
    HaiSiTcpThead *ch = channel();
    qint64 minutes = 0;
    if (!ch || !integerOf(ui->_lineEditCalibrationTime->text(), minutes))
        return;
    if (minutes < 0 || minutes > 65535) {
        qDebug().noquote() << "Reruvere-VID: calibration interval outside 0..65535 minutes, not sent:" << minutes;
        return;
    }
    const int mode = ui->_cbCalibrationMode->currentIndex();
    ch->Send_SetCalibrationSettings(static_cast<unsigned char>(mode < 0 ? 0 : mode), static_cast<unsigned short>(minutes));
}

void RemoteConfigPeripheralPages::enableOnvifAlarm(bool on)
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_EnableOnvifAlarm(on ? 1 : 0);
}
