/*
 * Each button slot fills a fresh PTZ_INFO_t and passes it to send(), which drops it when the bound
 * session has no command channel. Answers come back as a signal to slot_koreanCustomRet, which
 * fetches the record from the channel itself and picks the display by the command number in it.
 * Two settings outlive a single click: m_releaseStop decides whether letting go of a move button
 * stops the motion, and m_zoomMode travels with the zoom and focus requests. SetPyranoThread
 * switches cameras and has to set m_session before it asks for the channel.
 */
#include "WidgetKoreanDambira.h"
#include "ui_WidgetKoreanDambira.h"

#include "HaiSiTcpThead.h"

#include "LittleEndian.h"
#include "PtzInfoRecord.h"

#include <QDebug>
#include <QPainter>
#include <QStyleOption>

#include <cstring>

namespace {

// Set once on the panel and inherited by its children. A child's own style sheet takes precedence
// over it, which is how the check labels turn green or red later.
const QString kStyleSheet = QStringLiteral(
    "*{color:white;background-color:rgb(60,60,60);}"
    "*:disabled{color:grey;}"
    "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png);}"
    "QPushButton:hover,QPushButton:!checked{border-image:url(:/Image/res/系统配置/Button_over.png);}"
    "QPushButton:pressed,QPushButton:checked{border-image:url(:/Image/res/系统配置/Button_down.png);}"
    "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"
    "QScrollBar:horizontal{height:20px;border:4px solid grey;background:rgb(43,43,43);}"
    "QScrollBar:vertical{width:20px;border:4px solid grey;background:rgb(43,43,43);}"
    "QScrollBar::handle{background:rgb(120,120,120);min-width:15px;min-height:15px;border-radius:4px;}"
    "QScrollBar::add-line,QScrollBar::sub-line{background:rgb(43,43,43);width:12px;height:12px;}"
    "QScrollBar::add-page,QScrollBar::sub-page{background:none;}");

// A signed hexadecimal text ("1A", "-1A"); false when it is not one.
bool readHex(const QString &text, qlonglong *value)
{
    bool ok = false;
    // Base 16 with an optional sign: "1A" gives 26 and "-1A" gives -26.
    const qlonglong v = text.trimmed().toLongLong(&ok, 16);
    // The output is written only on success, so a caller's preset value survives unreadable text.
    if (ok)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}

// "0x" and the value in lower-case hexadecimal; a negative value as "0x-" and its magnitude.
QString positionText(int16_t v)
{
    // Widening to int before negating keeps the lowest value in range: -32768 becomes 32768 and
    // prints as "0x-8000", -26 as "0x-1a".
    if (v < 0)
        return QStringLiteral("0x-") + QString::number(-int(v), 16);
    return QStringLiteral("0x") + QString::number(int(v), 16);
}

} // namespace

WidgetKoreanDambira::WidgetKoreanDambira(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetKoreanDambira)
{
    // Must come first, as everything below uses the widgets it creates. It also connects the
    // on__..._clicked and cellChanged slots by object name, so renaming a widget or such a slot
    // cuts the link without a compile error.
    ui->setupUi(this);
    SetPyranoThread(nullptr);

    // The control group scrolls inside the panel and stays centred when the panel is wider.
    ui->scrollAreaWidgetContents->setLayout(ui->horizontalLayout);
    setLayout(ui->_horizontalLayoutMain);
    ui->layoutWidget->hide();
    ui->horizontalLayoutWidget->hide();
    setStyleSheet(kStyleSheet);

    // The first two columns become display only. Column 2 of the absolute table keeps its flags
    // because the hexadecimal positions are read from there.
    for (QTableWidget *table : {ui->_tableWidgetPresentPos, ui->_tableWidgetAbsolutePos})
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                if (QTableWidgetItem *item = table->item(row, column))
                    item->setFlags(Qt::NoItemFlags);

    // Both buttons must be checkable before the manual slot runs, since setChecked does nothing on
    // a button that is not. The slot then sets the starting mode: releasing a move button stops
    // the motion.
    ui->_btnManualOn->setCheckable(true);
    ui->_btnAutoRun->setCheckable(true);
    on__btnManualOn_clicked();

    ui->_labelDefTemp->setEnabled(false);
    ui->_lineEditDefTemp->setEnabled(false);
    ui->_lineEditDefTemp->hide();
    ui->_labelCheckConvert->hide();
    ui->_labelCheckDefAut->hide();

    // These slots do not follow the naming pattern that setupUi connects, so each button is paired
    // here with its press and release slot. A new move button needs a row in this table.
    const struct
    {
        QPushButton *button;
        void (WidgetKoreanDambira::*press)();
        void (WidgetKoreanDambira::*release)();
    } moves[] = {
        {ui->_btnZoomIn, &WidgetKoreanDambira::slot_PressZoomIn, &WidgetKoreanDambira::slot_ReleaseZoomIn},
        {ui->_btnUp, &WidgetKoreanDambira::slot_PressUp, &WidgetKoreanDambira::slot_ReleaseUp},
        {ui->_btnFocusNear, &WidgetKoreanDambira::slot_PressFocusNear, &WidgetKoreanDambira::slot_ReleaseFocusNear},
        {ui->_btnLeft, &WidgetKoreanDambira::slot_PressLeft, &WidgetKoreanDambira::slot_ReleaseLeft},
        {ui->_btnRight, &WidgetKoreanDambira::slot_PressRight, &WidgetKoreanDambira::slot_ReleaseRight},
        {ui->_btnZoomOut, &WidgetKoreanDambira::slot_PressZoomOut, &WidgetKoreanDambira::slot_ReleaseZoomOut},
        {ui->_btnDown, &WidgetKoreanDambira::slot_PressDown, &WidgetKoreanDambira::slot_ReleaseDown},
        {ui->_btnFocusFar, &WidgetKoreanDambira::slot_PressFocusFar, &WidgetKoreanDambira::slot_ReleaseFocusFar},
    };
    for (const auto &m : moves) {
        connect(m.button, &QPushButton::pressed, this, m.press);
        connect(m.button, &QPushButton::released, this, m.release);
    }
    m_zoomMode = 3;
}

WidgetKoreanDambira::~WidgetKoreanDambira()
{
    // Frees only the structure of pointers; the widgets themselves are children and go with the
    // QWidget base.
    delete ui;
}

void WidgetKoreanDambira::bindLiveSession(CameraSession *session, const QString &ip)
{
    // SetPyranoThread returns at once for an unchanged session, but the address is still refreshed
    // by the next call.
    SetPyranoThread(session);
    SetCameraIp(ip);
}

void WidgetKoreanDambira::paintEvent(QPaintEvent *)
{
    // A QWidget subclass does not paint its style sheet background by itself; without this drawing
    // the panel's own background colour would be missing.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetKoreanDambira::SetPyranoThread(CameraSession *session)
{
    // Binding the same session again keeps the chosen zoom mode and the answers on show.
    if (session == m_session.get())
        return;
    ui->_radioButtonUnknown->setChecked(true);
    // 3 goes with the "Unknown" radio button; the other three buttons store 0 to 2.
    m_zoomMode = 3;
    // Set before channel() is called below, which looks the channel up through this member.
    m_session = session;
    clearAnswers();
    // Only the bound session's channel reaches the panel: answers still queued from the
    // previous camera are dropped with its connection.
    if (m_connectedChannel)
        disconnect(m_connectedChannel.data(), nullptr, this, nullptr);
    // Forgotten before the new lookup, so that nothing stale stays remembered when the new session
    // is null or has no channel.
    m_connectedChannel = nullptr;
    if (HaiSiTcpThead *c = channel()) {
        // Removing any earlier link to this panel first keeps the connection single; a second one
        // would run the slot twice for each answer.
        disconnect(c, nullptr, this, nullptr);
        connect(c, &HaiSiTcpThead::signal_queue_koreanCustomRet, this, &WidgetKoreanDambira::slot_koreanCustomRet);
        m_connectedChannel = c;
    }
}

void WidgetKoreanDambira::SetCameraIp(const QString &ip)
{
    ui->_labelCameraIp->setText(ip);
    ui->_groupBoxWidgets->setEnabled(!ip.isEmpty());
    QCheckBox *boxes[] = {ui->_checkBoxAux1, ui->_checkBoxAux2, ui->_checkBoxAux3, ui->_checkBoxAux4,
                          ui->_checkBoxAux5, ui->_checkBoxAux6, ui->_checkBoxAux7};
    // The text follows the check state at the moment of this call: a checked first box reads "Aux1
    // on", an unchecked one "Aux1 Off".
    for (int i = 0; i < 7; ++i)
        boxes[i]->setText(QStringLiteral("Aux%1 %2").arg(i + 1).arg(boxes[i]->isChecked() ? QStringLiteral("on")
                                                                                          : QStringLiteral("Off")));
}

// What the previous camera answered is not shown as the new one's.
void WidgetKoreanDambira::clearAnswers()
{
    // An empty style sheet takes the green or red off the check labels, so they show neither state
    // until the new camera answers.
    for (QLineEdit *e : {ui->_lineEditPcbTem, ui->_lineEditFan, ui->_lineEditHeater})
        e->clear();
    for (QLabel *l : {ui->_labelCheckWiper, ui->_labelCheckDefros, ui->_labelCheckLaser, ui->_labelCheckCamer,
                      ui->_labelCheckThCam, ui->_labelCheckFan, ui->_labelCheckHeater})
        l->setStyleSheet(QString());
    for (int row = 0; row < ui->_tableWidgetPresentPos->rowCount(); ++row)
        if (QTableWidgetItem *item = ui->_tableWidgetPresentPos->item(row, 1))
            item->setText(QStringLiteral("0x0000"));
    ui->_labelRet->clear();
}

// Looked up anew on each call instead of being cached. Null means either no session or a session
// without a command channel, and callers need not tell the two apart.
HaiSiTcpThead *WidgetKoreanDambira::channel() const
{
    CameraSession *session = m_session.get();
    return session ? session->GetHaiSiTcpThead() : nullptr;
}

// ---- senders

void WidgetKoreanDambira::send(const PTZ_INFO_t &record)
{
    // Without a channel the request is dropped silently; it is not kept for a later session.
    if (HaiSiTcpThead *c = channel())
        c->Send_SetKoreanDambira(reinterpret_cast<const char *>(record.bytes), int(PTZ_INFO_t::kSize));
}

void WidgetKoreanDambira::sendSubCommand(int subCommand)
{
    PTZ_INFO_t record;
    record.setSubCommand(subCommand);
    send(record);
}

// Direction codes used by the press slots: 0 left, 1 right, 6 up, 7 down. Both slider values are
// sent whatever the direction, read at the moment of the press.
void WidgetKoreanDambira::sendMove(int direction)
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubMove);
    record.setDirection(direction);
    record.setPanSpeed(ui->_horizontalSliderSpeed->value());
    record.setTiltSpeed(ui->_verticalSliderSpeed->value());
    send(record);
}

void WidgetKoreanDambira::SendZoomFocus(int subCommand, int action)
{
    // Leaves before the log line, so the log names only requests that had a channel.
    if (!channel())
        return;
    PTZ_INFO_t record;
    record.setSubCommand(subCommand);
    record.setAction(action);
    // Sent with focus requests as well as zoom; it is 3 until a zoom mode has been chosen for this
    // session.
    record.setZoomMode(m_zoomMode);
    qDebug() << "Reruvere-VID: SendZoomFocus PTZ_INFO_t " << m_zoomMode;
    send(record);
}

void WidgetKoreanDambira::sendAux(int auxChannel, bool on)
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubAux);
    // Action 3 switches on and 4 off: checking the second box sends action 3 with channel 2.
    record.setAction(on ? 3 : 4);
    record.setChannel(auxChannel);
    send(record);
}

// Ends a motion when its button is let go. In auto-run mode it does nothing, so the motion goes on
// until the Stop button is used. The pan and tilt slots pass true and get an autofocus request
// after the stop; the zoom and focus slots pass false, so a focus set by hand is not followed by
// one.
void WidgetKoreanDambira::releaseMove(bool autoFocus)
{
    if (!m_releaseStop)
        return;
    HaiSiTcpThead *c = channel();
    if (!c)
        return;
    sendSubCommand(PtzSubStop);
    if (autoFocus)
        c->Send_AutoFocus();
}

void WidgetKoreanDambira::on__btnResetCamera_clicked() { sendSubCommand(PtzSubResetCamera); }
void WidgetKoreanDambira::on__btnStop_clicked() { sendSubCommand(PtzSubStop); }

// The preset slots differ only in their sub-command; the number is read from the spin box at the
// click.
void WidgetKoreanDambira::on__btnPresetClr_clicked()
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubPresetClear);
    record.setPreset(ui->_spinBoxPresetID->value());
    send(record);
}

void WidgetKoreanDambira::on__btnPresetSet_clicked()
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubPresetSet);
    record.setPreset(ui->_spinBoxPresetID->value());
    send(record);
}

void WidgetKoreanDambira::on__btnPresetGo_clicked()
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubPresetGo);
    record.setPreset(ui->_spinBoxPresetID->value());
    send(record);
}

// The clicked signal comes from the user and not from setChecked, so changing a box from code
// sends nothing.
void WidgetKoreanDambira::on__checkBoxAux1_clicked(bool checked) { sendAux(1, checked); }
void WidgetKoreanDambira::on__checkBoxAux2_clicked(bool checked) { sendAux(2, checked); }
void WidgetKoreanDambira::on__checkBoxAux3_clicked(bool checked) { sendAux(3, checked); }
void WidgetKoreanDambira::on__checkBoxAux4_clicked(bool checked) { sendAux(4, checked); }
void WidgetKoreanDambira::on__checkBoxAux5_clicked(bool checked) { sendAux(5, checked); }
void WidgetKoreanDambira::on__checkBoxAux6_clicked(bool checked) { sendAux(6, checked); }
void WidgetKoreanDambira::on__checkBoxAux7_clicked(bool checked) { sendAux(7, checked); }

void WidgetKoreanDambira::on__btnTempSet_clicked()
{
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubAux);
    // Shares the auxiliary sub-command, told apart by action 5 and channel 8, which the seven
    // boxes do not use. Both set-points go out together even if only one was changed.
    record.setAction(5);
    record.setChannel(8);
    record.setFanSetPoint(ui->_spinBoxFan->value());
    record.setHeaterSetPoint(ui->_spinBoxHeater->value());
    send(record);
}

// The answers to these three inquiries fill the same table, so the latest one replaces what was
// shown.
void WidgetKoreanDambira::on__btnInquirePos_clicked() { sendSubCommand(PtzSubPresentPos); }
void WidgetKoreanDambira::on__btnInquireMaxPos_clicked() { sendSubCommand(PtzSubMaxPos); }
void WidgetKoreanDambira::on__btnInquireMinPos_clicked() { sendSubCommand(PtzSubMinPos); }

void WidgetKoreanDambira::on__btnManualOn_clicked()
{
    // Both states are set explicitly because a click on a checkable button has already toggled it;
    // clicking the active mode again would otherwise leave it unchecked.
    ui->_btnManualOn->setChecked(true);
    ui->_btnAutoRun->setChecked(false);
    ui->_btnStop->setText(QStringLiteral("Auto \nStop"));
    m_releaseStop = true;
}

void WidgetKoreanDambira::on__btnAutoRun_clicked()
{
    ui->_btnManualOn->setChecked(false);
    ui->_btnAutoRun->setChecked(true);
    ui->_btnStop->setText(QStringLiteral("Stop"));
    // From here on releaseMove ignores button releases, and the Stop button is what ends a motion.
    m_releaseStop = false;
}

// Second argument of SendZoomFocus: 0 is zoom in or focus near, 1 is zoom out or focus far.
void WidgetKoreanDambira::slot_PressZoomIn() { SendZoomFocus(PtzSubZoom, 0); }
void WidgetKoreanDambira::slot_ReleaseZoomIn() { releaseMove(false); }
void WidgetKoreanDambira::slot_PressUp() { sendMove(6); }
void WidgetKoreanDambira::slot_ReleaseUp() { releaseMove(true); }
void WidgetKoreanDambira::slot_PressFocusNear() { SendZoomFocus(PtzSubFocus, 0); }
void WidgetKoreanDambira::slot_ReleaseFocusNear() { releaseMove(false); }
void WidgetKoreanDambira::slot_PressLeft() { sendMove(0); }
void WidgetKoreanDambira::slot_ReleaseLeft() { releaseMove(true); }
void WidgetKoreanDambira::slot_PressRight() { sendMove(1); }
void WidgetKoreanDambira::slot_ReleaseRight() { releaseMove(true); }
void WidgetKoreanDambira::slot_PressZoomOut() { SendZoomFocus(PtzSubZoom, 1); }
void WidgetKoreanDambira::slot_ReleaseZoomOut() { releaseMove(false); }
void WidgetKoreanDambira::slot_PressDown() { sendMove(7); }
void WidgetKoreanDambira::slot_ReleaseDown() { releaseMove(true); }
void WidgetKoreanDambira::slot_PressFocusFar() { SendZoomFocus(PtzSubFocus, 1); }
void WidgetKoreanDambira::slot_ReleaseFocusFar() { releaseMove(false); }

void WidgetKoreanDambira::on__btnTempAuxView_clicked() { sendSubCommand(PtzSubTempAux); }

void WidgetKoreanDambira::on__btnAbsolutePosition_clicked()
{
    if (!channel())
        return;
    QTableWidget *table = ui->_tableWidgetAbsolutePos;
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubAbsolute);
    for (int row = 0; row < 4; ++row) {
        const QTableWidgetItem *item = table->item(row, 2);
        // A missing cell gives up the whole request, since sending happens only after all four
        // rows are filled in.
        if (!item)
            return;
        qlonglong value = 0;
        // Empty or unreadable text counts as position 0, so a click right after clearing the table
        // sends four zeros.
        if (!readHex(item->text(), &value))
            value = 0;
        // Keeps the low 16 bits as a signed value: "1A" is sent as 26, and "-1A" becomes 0xFFE6,
        // which is -26.
        record.setPosition(row, int16_t(uint16_t(value & 0xFFFF)));
    }
    send(record);
}

void WidgetKoreanDambira::on__btnClearAbsolutePosition_clicked()
{
    QTableWidget *table = ui->_tableWidgetAbsolutePos;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 1; column <= 2; ++column) {
            // Creates the cells that do not exist yet, so the absolute position request finds its
            // items afterwards. The table takes ownership of them.
            if (!table->item(row, column)) {
                auto *item = new QTableWidgetItem;
                if (column == 1)
                    item->setFlags(Qt::NoItemFlags);
                table->setItem(row, column, item);
            }
        }
        table->item(row, 1)->setText(QStringLiteral("0000"));
        // This fires the cellChanged slot, but empty text is not a number, so the "0000" just
        // written in column 1 stays.
        table->item(row, 2)->setText(QString());
    }
}

void WidgetKoreanDambira::on__tableWidgetAbsolutePos_cellChanged(int row, int column)
{
    // Writing the decimal text below fires this signal again for column 1; this test ends the
    // recursion.
    if (column != 2)
        return;
    QTableWidget *table = ui->_tableWidgetAbsolutePos;
    const QTableWidgetItem *hex = table->item(row, 2);
    QTableWidgetItem *dec = table->item(row, 1);
    qlonglong value = 0;
    // Typing "1A" in column 2 shows 26 in column 1. Unreadable text leaves the earlier decimal
    // text in place.
    if (hex && dec && readHex(hex->text(), &value))
        dec->setText(QString::number(value));
}

void WidgetKoreanDambira::setZoomModeAndSend(int mode, bool checked)
{
    // Stored before anything is sent, so later zoom and focus requests carry the mode even if this
    // request finds no channel.
    m_zoomMode = mode;
    if (!checked)
        return;
    PTZ_INFO_t record;
    record.setSubCommand(PtzSubZoomMode);
    record.setZoomMode(m_zoomMode);
    send(record);
}

void WidgetKoreanDambira::on__radioButtonOptEZoom_clicked(bool checked) { setZoomModeAndSend(0, checked); }
void WidgetKoreanDambira::on__radioButtonOptZoom_clicked(bool checked) { setZoomModeAndSend(1, checked); }
void WidgetKoreanDambira::on__radioButtonEZoom_clicked(bool checked) { setZoomModeAndSend(2, checked); }

// ---- answers

void WidgetKoreanDambira::slot_koreanCustomRet()
{
    HaiSiTcpThead *c = channel();
    if (!c)
        return;
    // A whole copy taken under the channel's record lock: the next answer may be written meanwhile.
    const PTZ_CLIENT_RES_t res = c->ptzClientRes();
    // Bytes 0 to 3 hold the command, 4 to 7 the return value, and the command's own data starts at
    // byte 8.
    uint8_t b[PTZ_CLIENT_RES_t::kSize];
    std::memcpy(b, res.words, sizeof b);
    const int32_t cmd = LittleEndian::s32(b);
    const int32_t ret = LittleEndian::s32(b + 4);
    const QString feedback = QStringLiteral("cmd=\n%1,\nret=\n%2").arg(cmd).arg(ret);

    if (cmd == PtzSubTempAux) {
        // Signed bytes, so 0xF6 shows as -10.
        ui->_lineEditPcbTem->setText(QString::number(int(int8_t(b[8]))));
        ui->_lineEditFan->setText(QString::number(int(int8_t(b[9]))));
        ui->_lineEditHeater->setText(QString::number(int(int8_t(b[10]))));
        QLabel *labels[] = {ui->_labelCheckWiper, ui->_labelCheckDefros, ui->_labelCheckLaser, ui->_labelCheckCamer,
                            ui->_labelCheckThCam, ui->_labelCheckFan, ui->_labelCheckHeater};
        // The label order must match the byte order: wiper is byte 11, heater byte 17. A nonzero
        // byte shows green, zero red.
        for (int i = 0; i < 7; ++i)
            labels[i]->setStyleSheet(b[11 + i] ? QStringLiteral("color:green") : QStringLiteral("color:red"));
    } else if (cmd == PtzSubPresentPos || cmd == PtzSubMinPos || cmd == PtzSubMaxPos) {
        QTableWidget *table = ui->_tableWidgetPresentPos;
        // All four cells must exist before the first is written, so the table never mixes an old
        // and a new answer.
        bool all = true;
        for (int row = 0; row < 4; ++row)
            all = all && table->item(row, 1);
        // The rows read 16-bit values at bytes 8, 10, 12 and 14: bytes 1A 00 show as "0x1a", E6 FF
        // as "0x-1a".
        if (all)
            for (int row = 0; row < 4; ++row)
                table->item(row, 1)->setText(positionText(LittleEndian::s16(b + 8 + 2 * row)));
    }
    // Shown for each answer, including commands that have no display of their own above.
    ui->_labelRet->setText(feedback);
}
