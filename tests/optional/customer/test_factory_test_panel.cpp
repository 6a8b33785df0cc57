// The factory test panel: the requests of its buttons as the camera simulator records them,
// and the feedback lines of the answers, which the command channel routes by reply code.
#include "CommandCodes.h"
#include "PanelTestSupport.h"
#include "WidgetProductionTest.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace PanelTest;

namespace {

using Panel = WidgetProductionTest;

QPushButton *button(Panel &p, const char *name)
{
    auto *b = p.findChild<QPushButton *>(name);
    EXPECT_TRUE(b) << name;
    return b;
}
QListWidget *feedback(Panel &p) { return p.findChild<QListWidget *>("_listWidgetFeedBack"); }
QStringList lines(Panel &p)
{
    QStringList out;
    for (int i = 0; i < feedback(p)->count(); ++i)
        out << feedback(p)->item(i)->text();
    return out;
}

struct FixedClock
{
    FixedClock() { Panel::clock() = [] { return QTime(12, 34, 56); }; }
    ~FixedClock() { Panel::clock() = [] { return QTime::currentTime(); }; }
};

TEST(FactoryTestPanel, AnswersBecomeLinesNewestOnTop)
{
    FixedClock clock;
    PyranoThread session;
    Panel p;
    HaiSiTcpThead *c = session.GetHaiSiTcpThead();
    struct Row
    {
        uint32_t code;
        QByteArray payload;
        const char *line; // null: no line
    };
    const Row rows[] = {
        {RES_WRITE_FILE_TO_SD, le32(0), "12:34:56 发送成功 --- 写SD卡"},
        {RES_WRITE_FILE_TO_SD, le32(13), "12:34:56 发送失败 -No Card-  --- 写SD卡"},
        {RES_WRITE_FILE_TO_SD, le32(14), "12:34:56 发送失败 -Open File Failed-  --- 写SD卡"},
        {RES_WRITE_FILE_TO_SD, le32(5), "12:34:56 发送失败 --- 写SD卡"},
        {RES_WRITE_FILE_TO_SD, QByteArray(3, 0), nullptr},
        {RES_SET_LOCAL_TIME, le32(0), "12:34:56 发送成功 --- RTC"},
        {RES_SET_LOCAL_TIME, le32(1), "12:34:56 发送失败 --- RTC"},
        {RES_SET_REBOOT, le32(0), "12:34:56 发送成功 --- 重启"},
        {RES_SET_REBOOT, le32(-1), "12:34:56 发送失败 --- 重启"},
        {RES_WRITE_DATA_TO_RS232, le32(0), "12:34:56 发送失败 --- 透传串口RS232"},
        {RES_WRITE_DATA_TO_RS232, le32(1), "12:34:56 发送成功 --- 透传串口RS232"},
        {RES_WRITE_DATA_TO_RS232, le32(10), "12:34:56 发送成功 --- 透传串口RS232"},
        {RES_WRITE_DATA_TO_RS485, le32(-3), "12:34:56 发送失败 --- 透传串口RS485"},
        {RES_WRITE_DATA_TO_RS485, le32(1), "12:34:56 发送成功 --- 透传串口RS485"},
        {RES_DATA_FROM_RS232, QByteArray::fromHex("0102a0"), "12:34:56 01 02 a0 --- 232串口回传"},
        {RES_DATA_FROM_RS232, QByteArray(), "12:34:56  --- 232串口回传"},
        {RES_DATA_FROM_RS485, QByteArray::fromHex("ff00"), "12:34:56 ff 00 --- 485串口回传"},
    };
    // Unbound: nothing reaches the list.
    for (const Row &r : rows)
        c->dispatchReply(r.payload.constData(), r.payload.size(), r.code);
    waitFor([] { return false; }, 100); // negative check: nothing lands meanwhile
    EXPECT_EQ(feedback(p)->count(), 0);

    // Bound twice to the same session: still one line per answer.
    p.SetPyranoThread(&session);
    p.SetPyranoThread(&session);
    QStringList expected;
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::number(r.code, 16).toStdString());
        c->dispatchReply(r.payload.constData(), r.payload.size(), r.code);
        if (r.line)
            expected.prepend(QString::fromUtf8(r.line));
        ASSERT_TRUE(waitFor([&] { return feedback(p)->count() >= expected.size(); }));
        EXPECT_EQ(lines(p), expected);
    }
    button(p, "_btnClearFeedBack")->click();
    EXPECT_EQ(feedback(p)->count(), 0);

    p.SetFeedbackTitle("127.0.0.9");
    EXPECT_EQ(p.findChild<QGroupBox *>("_groupBoxFeedBack")->title(), "127.0.0.9");
}

struct FactoryOnCamera : ::testing::Test
{
    SessionTest::Kind1Session camera;
    Panel panel;
    void start(const QStringList &args = {"--customer-housing"})
    {
        ASSERT_NO_FATAL_FAILURE(camera.start(args));
        panel.SetPyranoThread(&camera.session);
    }
};

TEST_F(FactoryOnCamera, ButtonsSendTheirPayloadsAndTheAnswersShow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QSet<uint32_t> codes{COMMAND_WRITE_FILE_TO_SD, COMMAND_SET_LOCAL_TIME, COMMAND_SET_TEST_ALARM_IN,
                               COMMAND_SET_TEST_ALARM_OUT, COMMAND_SET_TEST_MOTOR_AF, COMMAND_SET_TEST_MOTOR_LENS,
                               COMMAND_SET_REBOOT_DSP, COMMAND_SET_REBOOT, COMMAND_WRITE_DATA_TO_RS232,
                               COMMAND_WRITE_DATA_TO_RS485};
    const QDateTime before = QDateTime::currentDateTime();
    for (const char *b : {"_btnMicroSDcard", "_btnRtc", "_btnAlarmIn", "_btnAlarmOut", "_btnMotorAf", "_btnMotorLens"})
        button(panel, b)->click();
    const qint64 rebootClick = QDateTime::currentMSecsSinceEpoch();
    button(panel, "_btnReboot")->click();
    const QList<Request> sent = newRequests(camera.rec, codes, 0, 8);
    ASSERT_EQ(sent.size(), 8);

    const QByteArray sd = QByteArray("TestSDFile") + QByteArray(54, 0) + le32(15) + "Data=SDTestData";
    EXPECT_EQ(sent[0].code, uint32_t(COMMAND_WRITE_FILE_TO_SD));
    EXPECT_EQ(sent[0].payload, QString::fromLatin1(sd.toHex()));
    EXPECT_EQ(sd.size(), 83);

    EXPECT_EQ(sent[1].code, uint32_t(COMMAND_SET_LOCAL_TIME));
    const QString clockText = QString::fromLatin1(QByteArray::fromHex(sent[1].payload.toLatin1()));
    ASSERT_EQ(clockText.size(), 19);
    const QDateTime sentTime = QDateTime::fromString(clockText, "yyyy-MM-dd hh:mm:ss");
    ASSERT_TRUE(sentTime.isValid()) << clockText.toStdString();
    EXPECT_LE(qAbs(sentTime.secsTo(before)), 1) << clockText.toStdString();

    const uint32_t tests[] = {COMMAND_SET_TEST_ALARM_IN, COMMAND_SET_TEST_ALARM_OUT, COMMAND_SET_TEST_MOTOR_AF,
                              COMMAND_SET_TEST_MOTOR_LENS};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[2 + i].code, tests[i]);
        EXPECT_EQ(sent[2 + i].payload, "01000000");
    }
    EXPECT_EQ(sent[6].code, uint32_t(COMMAND_SET_REBOOT_DSP));
    EXPECT_EQ(sent[6].payload, "01");
    EXPECT_EQ(sent[7].code, uint32_t(COMMAND_SET_REBOOT));
    EXPECT_EQ(sent[7].payload, "01");
    // The whole camera's restart is asked 100 ms after the click, not earlier.
    EXPECT_GE(qint64(sent[7].time * 1000.0 + 1.0), rebootClick + 100);

    // SD written, clock set and restart acknowledged by the camera.
    ASSERT_TRUE(waitFor([&] { return feedback(panel)->count() >= 3; }));
    const QStringList shown = lines(panel);
    EXPECT_TRUE(shown.filter(QString::fromUtf8("发送成功 --- 写SD卡")).size() == 1) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.filter(QString::fromUtf8("发送成功 --- RTC")).size() == 1);
    EXPECT_TRUE(shown.filter(QString::fromUtf8("发送成功 --- 重启")).size() == 1);
    EXPECT_TRUE(shown.last().endsWith(QString::fromUtf8("--- 写SD卡")));
}

TEST_F(FactoryOnCamera, SerialTextsBecomeTheirBytesAndTheEchoComesBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    auto *edit = panel.findChild<QLineEdit *>("_lineEditSerialPort");
    EXPECT_EQ(edit->text(), "01 02 03 04 05 A0 B0 C0 E0 F0 ");
    button(panel, "_btnRs232")->click();
    ASSERT_TRUE(waitFor([&] { return feedback(panel)->count() >= 2; }));
    QStringList shown = lines(panel);
    EXPECT_TRUE(shown[1].endsWith(QString::fromUtf8(" 发送成功 --- 透传串口RS232"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QString::fromUtf8(" 01 02 03 04 05 a0 b0 c0 e0 f0 --- 232串口回传")))
        << shown[0].toStdString();
    EXPECT_EQ(shown[0].indexOf(' '), 8); // "hh:mm:ss" first

    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QString::number(i, 16);
    struct Row
    {
        const char *name;
        QString text;
        const char *rs485Payload;
    };
    const Row rows[] = {
        {"two blanks end the data", "01  02", "01"},
        {"00 is a byte like any other", "01 00 02", "010002"},
        {"1FF keeps its low byte", "1FF 02", "ff02"},
        {"40 tokens give 31 bytes", forty.join(' '),
         "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"},
        {"a leading blank sends nothing", " 01 02", ""},
    };
    const QSet<uint32_t> rs485{COMMAND_WRITE_DATA_TO_RS485};
    int seen = 0;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        edit->setText(r.text);
        const int linesBefore = feedback(panel)->count();
        button(panel, "_btnRs485")->click();
        const QList<Request> sent = newRequests(camera.rec, rs485, seen, 1);
        ++seen;
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent[0].payload, r.rs485Payload);
        // The camera answers with the count written (0: failure) and echoes the bytes it sent.
        const bool written = *r.rs485Payload != 0;
        ASSERT_TRUE(waitFor([&] { return feedback(panel)->count() >= linesBefore + (written ? 2 : 1); }));
        shown = lines(panel);
        if (!written) {
            EXPECT_TRUE(shown[0].endsWith(QString::fromUtf8(" 发送失败 --- 透传串口RS485"))) << shown[0].toStdString();
            continue;
        }
        EXPECT_TRUE(shown[1].endsWith(QString::fromUtf8(written ? " 发送成功 --- 透传串口RS485" : " 发送失败 --- 透传串口RS485")))
            << shown[1].toStdString();
        const QString echo = QString::fromLatin1(QByteArray::fromHex(r.rs485Payload).toHex(' '));
        EXPECT_EQ(shown[0].mid(9), echo + QString::fromUtf8(" --- 485串口回传"));
    }
}

} // namespace
