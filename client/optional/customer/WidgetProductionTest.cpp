/*
 * Button slots call the command set of the bound session and do nothing when there is none.
 * Results return separately, as queued signals of the session's command channel, and each answer
 * slot turns its result into text for addLine, which stamps it with the time of display. A line
 * therefore tells when the answer was handled, not when the button was pressed. SetPyranoThread
 * keeps the two directions in step: m_session for sending, m_connectedChannel for the answers.
 */
#include "WidgetProductionTest.h"
#include "ui_WidgetProductionTest.h"

#include "CameraCommands.h"
#include "HaiSiTcpThead.h"

#include <QDebug>
#include <QTime>
#include <QTimer>

namespace {

const QString kSent = QStringLiteral("发送成功");
const QString kFailed = QStringLiteral("发送失败");

} // namespace

// Returns a reference to one function shared by all panels of the process, so assigning to it
// changes the clock for each of them.
std::function<QTime()> &WidgetProductionTest::clock()
{
    static std::function<QTime()> now = [] { return QTime::currentTime(); };
    return now;
}

WidgetProductionTest::WidgetProductionTest(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetProductionTest)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral(
        "*{color:white;background-color:rgb(49,49,49);}"
        "*:disabled{color:grey;}"
        "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover,QPushButton:!checked{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed,QPushButton:checked{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"));
}

WidgetProductionTest::~WidgetProductionTest()
{
    delete ui;
}

void WidgetProductionTest::bindLiveSession(CameraSession *session, const QString &ip)
{
    SetPyranoThread(session);
    SetFeedbackTitle(ip);
}

void WidgetProductionTest::SetPyranoThread(CameraSession *session)
{
    // The answer connections already made stay as they are.
    if (session == m_session.get())
        return;
    if (m_connectedChannel)
        disconnect(m_connectedChannel.data(), nullptr, this, nullptr);
    m_connectedChannel = nullptr;
    m_session = session;
    // A session without a channel stays bound, so the buttons still use it, but no answers reach
    // the panel.
    HaiSiTcpThead *c = session ? session->GetHaiSiTcpThead() : nullptr;
    if (!c)
        return;
    // Clears any earlier link to this panel, so one answer cannot add two lines.
    disconnect(c, nullptr, this, nullptr);
    using P = WidgetProductionTest;
    using H = HaiSiTcpThead;
    // Queued delivery runs the slots in the panel's own thread, where the list widget may be
    // changed, whichever thread emits the signal.
    connect(c, &H::signal_queue_WRITE_FILE_TO_SD, this, &P::slot_queue_WRITE_FILE_TO_SD, Qt::QueuedConnection);
    connect(c, &H::signal_queue_SET_LOCAL_TIME, this, &P::slot_queue_SET_LOCAL_TIME, Qt::QueuedConnection);
    connect(c, &H::signal_queue_SET_REBOOT, this, &P::slot_queue_SET_REBOOT, Qt::QueuedConnection);
    connect(c, &H::signal_queue_WRITE_DATA_TO_RS232, this, &P::slot_queue_WRITE_DATA_TO_RS232, Qt::QueuedConnection);
    connect(c, &H::signal_queue_WRITE_DATA_TO_RS485, this, &P::slot_queue_WRITE_DATA_TO_RS485, Qt::QueuedConnection);
    connect(c, &H::signal_queue_DATA_FROM_RS232, this, &P::slot_queue_DATA_FROM_RS232, Qt::QueuedConnection);
    connect(c, &H::signal_queue_DATA_FROM_RS485, this, &P::slot_queue_DATA_FROM_RS485, Qt::QueuedConnection);
    m_connectedChannel = c;
}

void WidgetProductionTest::SetFeedbackTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    ui->_groupBoxFeedBack->setTitle(title);
}

// ---- buttons

void WidgetProductionTest::on__btnMicroSDcard_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().writeFileToSd();
}

void WidgetProductionTest::on__btnRtc_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().setLocalTimeProduction();
}

void WidgetProductionTest::on__btnAlarmIn_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().testAlarmIn();
}

void WidgetProductionTest::on__btnAlarmOut_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().testAlarmOut();
}

void WidgetProductionTest::on__btnMotorAf_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().testMotorAf();
}

void WidgetProductionTest::on__btnMotorLens_clicked()
{
    if (CameraSession *s = m_session.get())
        s->commands().testMotorLens();
}

void WidgetProductionTest::on__btnReboot_clicked()
{
    CameraSession *s = m_session.get();
    if (!s)
        return;
    // The second command follows 100 ms later and goes to the session captured at the click, even
    // if the panel has been bound to another one meanwhile.
    s->commands().rebootDsp();
    // The whole camera restarts after its signal processor; the timer dies with the session.
    QTimer::singleShot(100, s->sessionObject(), [s] { s->commands().reboot(); });
}

// "01  02" with two blanks gives "01", an empty part and "02"; an empty field gives one empty
// part, not an empty list.
QStringList WidgetProductionTest::serialTokens() const
{
    // Split at every single blank, empty parts kept: they end the command channel's reading.
    return ui->_lineEditSerialPort->text().split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

void WidgetProductionTest::on__btnRs232_clicked()
{
    // The tokens are read and logged even when no session is bound; only the sending depends on
    // it.
    const QStringList tokens = serialTokens();
    qDebug() << "Reruvere-VID: " << tokens;
    if (CameraSession *s = m_session.get())
        s->commands().writeRs232(tokens);
}

void WidgetProductionTest::on__btnRs485_clicked()
{
    const QStringList tokens = serialTokens();
    qDebug() << "Reruvere-VID: " << tokens;
    if (CameraSession *s = m_session.get())
        s->commands().writeRs485(tokens);
}

void WidgetProductionTest::on__btnClearFeedBack_clicked()
{
    ui->_listWidgetFeedBack->clear();
}

// ---- answers

void WidgetProductionTest::addLine(const QString &result, const QString &what)
{
    // The first pair of brackets fetches the clock function, the second calls it.
    const QString time = clock()().toString(QStringLiteral("hh:mm:ss"));
    // The three texts are filled in with one arg call, so a percent sign inside one of them is not
    // taken for a placeholder. A line reads like "12:30:05 发送成功 --- RTC".
    ui->_listWidgetFeedBack->insertItem(0, QStringLiteral("%1 %2 --- %3").arg(time, result, what));
}

void WidgetProductionTest::slot_queue_WRITE_FILE_TO_SD(int result)
{
    // 0 is success. Codes 13 and 14 add their reason to the failure text; other nonzero codes show
    // the plain failure.
    QString text = result == 0 ? kSent : kFailed;
    if (result == 13)
        text += QStringLiteral(" -No Card- ");
    else if (result == 14)
        text += QStringLiteral(" -Open File Failed- ");
    addLine(text, QStringLiteral("写SD卡"));
}

void WidgetProductionTest::slot_queue_SET_LOCAL_TIME(int result)
{
    addLine(result == 0 ? kSent : kFailed, QStringLiteral("RTC"));
}

void WidgetProductionTest::slot_queue_SET_REBOOT(int result)
{
    addLine(result == 0 ? kSent : kFailed, QStringLiteral("重启"));
}

void WidgetProductionTest::slot_queue_WRITE_DATA_TO_RS232(int result)
{
    // Unlike the SD card, clock and restart answers, success here is 1 or more, and 0 counts as a
    // failure.
    addLine(result >= 1 ? kSent : kFailed, QStringLiteral("透传串口RS232"));
}

void WidgetProductionTest::slot_queue_WRITE_DATA_TO_RS485(int result)
{
    addLine(result >= 1 ? kSent : kFailed, QStringLiteral("透传串口RS485"));
}

void WidgetProductionTest::slot_queue_DATA_FROM_RS232(QByteArray bytes)
{
    // The received bytes take the place of the result text, as lower-case hexadecimal pairs: 0x01
    // 0xAF shows as "01 af".
    addLine(QString::fromLatin1(bytes.toHex(' ')), QStringLiteral("232串口回传"));
}

void WidgetProductionTest::slot_queue_DATA_FROM_RS485(QByteArray bytes)
{
    addLine(QString::fromLatin1(bytes.toHex(' ')), QStringLiteral("485串口回传"));
}
