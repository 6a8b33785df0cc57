// The remote configuration dialog's device information, network, account, JSON port, debug,
// clock and OSD pages against the camera simulator's remote-configuration store: what the
// pages show from the camera's records, what each button sends, what the camera then keeps,
// and every record refused before it goes out.

#include "CamSim.h"
#include "HaiSiTcpThead.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "QLabelOsdTitle.h"
#include "WidgetRemoteConfiguration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>

#include <memory>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

namespace {

// Looks a widget up by object name at any depth below `w`. A name that is not found is reported as
// a failure that lets the function go on, because gtest's ASSERT macros need a function returning
// void; the null pointer is then handed back to the caller.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The simulator's request log holds each body as hex text, turned back into raw bytes here. An
// entry without a "payload" string gives an empty array, which the size and content checks then
// catch.
QByteArray payload(const QJsonObject &request) { return QByteArray::fromHex(request["payload"].toString().toLatin1()); }

// Output of a program given `input` on its standard input.
QByteArray run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    // An empty result stands for a program that did not start. The exit status is not looked at
    // either, so callers judge by the output: a Python assert that fails prints nothing to
    // standard output, and the caller's length check fails.
    if (!p.waitForStarted(30000))
        return {};
    p.write(input);
    // Ends the program's standard input after the data is written. jq reads until end of input, so
    // without this it would go on waiting until the 60 second limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// The visible warning of that name, or null; its text in `text`.
QWidget *warning(const char *name, QString *text = nullptr)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible()) {
            // The text is written only when the label is found, so a caller's string stays as it
            // was if the warning has no such label.
            if (text)
                if (auto *label = w->findChild<QLabel *>("_labelWarningText"))
                    *text = label->text();
            return w;
        }
    }
    return nullptr;
}

// Has to follow each expected warning. One left open would satisfy the next case's wait for the
// same name at once, or break a later check that no warning is showing.
void closeWarnings()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("DlgWarning") && w->isVisible())
            w->close();
    QApplication::processEvents();
}

// One simulated camera with one session connected to it. Dialogs come and go while the session and
// the simulator's log live on, so request counts add up over a whole test, and a reopened dialog
// shows what the camera kept.
struct Pages : Kind1Session
{
    // A fatal failure inside start() leaves only this function, not the test that called it. That
    // is why the tests wrap this call in ASSERT_NO_FATAL_FAILURE once more.
    void startPages(const QStringList &extra = {}) { ASSERT_NO_FATAL_FAILURE(start(QStringList{"--remote-config"} + extra)); }
    QList<QJsonObject> requests(uint32_t code) const { return CamSim::commandRequests(rec, code); }
    HaiSiTcpThead *ch() { return session.GetHaiSiTcpThead(); }
    std::unique_ptr<WidgetRemoteConfiguration> openDialog()
    {
        auto dialog = std::make_unique<WidgetRemoteConfiguration>();
        dialog->SetDeviceIp("127.0.0.1");
        // Binding the dialog to the session sets off the reads that fill the pages. The address is
        // set first, and the wait below watches the JSON save button, which becomes enabled once
        // the reply is in.
        dialog->SetPyranoThread(&session);
        // The JSON reply is the last of the binding reads the pages wait for.
        QPushButton *save = dialog->findChild<QPushButton *>("_btnSaveJsonNetSetings");
        EXPECT_TRUE(waitFor([&] { return save->isEnabled(); })) << "no JSON network configuration";
        return dialog;
    }
    // Everything queued before this point has reached the camera once the fence has.
    void fence()
    {
        // A request that was wrongly sent would reach the log before the fence request, so a count
        // taken after the fence can prove that nothing went out. The count is read first, so that
        // fences can be used repeatedly in one test.
        const int before = requests(0x80000041).size();
        ch()->Send_GetStartTimeStamp(char(before + 1));
        ASSERT_TRUE(waitFor([&] { return requests(0x80000041).size() == before + 1; }));
    }
};

} // namespace

// ---- device information ----

TEST(RemoteConfigurationPages, DeviceRecordFillsDeviceNetworkAndAdvancedPages)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    // The serial number stands for the whole device record: once it shows, the other fields are
    // compared without further waiting.
    ASSERT_TRUE(waitFor([&] { return child<QLineEdit>(d, "_lineEditSerialNumber")->text() == "SN-0-0001-ABCDEF"; }));
    const struct
    {
        const char *name;
        const char *shown;
    } cases[] = {{"_lineEditSysVersion", "V2.3.0 build"}, {"_lineEditDevName", "Gate-0"},
                 {"_lineEditMacAddr", "AA-BB-CC-DD-EE-F0"}, {"_lineEditRtspPort", "554"},
                 {"_lineEditOnvifPort", "8000"},     {"_lineEditHttpPort", "80"},
                 {"_lineEditDevicePort", "4321"},    {"_lineEditIpV4", "198.51.100.10"},
                 {"_lineEditSubMask", "255.255.255.0"}, {"_lineEditGateWay", "198.51.100.1"}};
    for (const auto &c : cases)
        EXPECT_EQ(child<QLineEdit>(d, c.name)->text(), QString::fromUtf8(c.shown)) << c.name;
    // The type's wording is left open; the field only has to be filled.
    EXPECT_FALSE(child<QLineEdit>(d, "_lineEditDevType")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>(d, "_checkBoxAutoIp")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "_spinBoxTcpSendTimeout")->value(), 3000);
}

// ---- network page ----

TEST(RemoteConfigurationPages, AddressRecordIsCheckedBeforeItGoesOut)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    const struct
    {
        const char *ip, *mask, *gateway;
        bool dhcp;
        bool sent;
    } cases[] = {
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", false, true},
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", true, true},
        {"10.1.2.3", "255.255.0.0", "10.1.200.1", false, true}, // not a /24: valid all the same
        {"172.16.5.4", "255.255.255.252", "172.16.5.5", false, true},
        {"192.168.1", "255.255.255.0", "192.168.1.1", false, false},
        {"192.168.1.300", "255.255.255.0", "192.168.1.1", false, false},
        {"192.168.1.10", "255.0.255.0", "192.168.1.1", false, false},
        {"192.168.1.10", "255.255.255.0", "192.168.2.1", false, false},
        {"192.168.1.10", "255.255.255.0", "192.168.1.1x", false, false},
        {"192.168.01.10", "255.255.255.0", "192.168.1.1", false, false},
        {"", "", "", true, false},
    };
    // Number of records that should have gone out so far. Waiting for exactly this count also
    // catches a refused record that slipped through earlier, since the log would then hold one too
    // many.
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gateway);
        child<QLineEdit>(d, "_lineEditIpV4")->setText(c.ip);
        child<QLineEdit>(d, "_lineEditSubMask")->setText(c.mask);
        child<QLineEdit>(d, "_lineEditGateWay")->setText(c.gateway);
        child<QCheckBox>(d, "_checkBoxAutoIp")->setChecked(c.dhcp);
        child<QPushButton>(d, "_btnSaveNetInfo")->click();
        QString text;
        if (c.sent) {
            ++sent;
            ASSERT_TRUE(waitFor([&] { return k.requests(0x80000005).size() == sent; }));
            // The expected record from Python's ipaddress module.
            const QByteArray expected = QByteArray::fromHex(
                run("/usr/bin/python3",
                    {"-c", QStringLiteral("import ipaddress as a,sys;n=a.ip_network('%1/%2',strict=False);"
                                          "g=a.ip_address('%3');assert g in n;"
                                          "sys.stdout.write((a.ip_address('%1').packed+n.netmask.packed+g.packed"
                                          "+bytes([%4])).hex())")
                               .arg(c.ip, c.mask, c.gateway)
                               .arg(c.dhcp ? 1 : 0)}));
            // Four bytes each for address, mask and gateway, then one byte for DHCP. A shorter
            // result means that Python did not run or that its own check of the gateway failed, so
            // the comparison below would have nothing valid to compare with.
            ASSERT_EQ(expected.size(), 13);
            EXPECT_EQ(payload(k.requests(0x80000005).last()).toHex(), expected.toHex());
            EXPECT_EQ(warning("illegalNetworkConfiguration"), nullptr);
        } else {
            ASSERT_TRUE(waitFor([&] { return warning("illegalNetworkConfiguration", &text) != nullptr; }));
            // The message ends in a full-width exclamation mark, which is why it is decoded as
            // UTF-8 and must match exactly.
            EXPECT_EQ(text, QString::fromUtf8("Illegal network configuration！"));
            closeWarnings();
        }
    }
    // The last case is a refusal, so without the fence the final count could be read before a
    // wrongly sent record arrived.
    ASSERT_NO_FATAL_FAILURE(k.fence());
    EXPECT_EQ(k.requests(0x80000005).size(), sent);
    EXPECT_EQ(payload(k.requests(0x80000005).first()).toHex(), QByteArray("c0a8010affffff00c0a8010100"));
}

// ---- account page ----

TEST(RemoteConfigurationPages, AccountBlockAndItsRefusals)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    // Pads with zero bytes to 16 and cuts there, so "admin" becomes its 5 bytes and 11 zeros. Four
    // such fields in the order old user, old password, new user, new password make the 64-byte
    // block.
    auto field = [](const QByteArray &bytes) { return (bytes + QByteArray(16, '\0')).left(16); };
    // The limit is 15 bytes, counted after conversion to the camera's code page: the 15-character
    // user name goes out, while 16 characters are refused. The three Chinese characters become the
    // six bytes b9dcc0edd4b1, two for each. An empty new user name is accepted and sent as 16
    // zeros.
    const struct
    {
        QString oldUser, oldPassword, newUser, newPassword;
        const char *refusal; // warning name, or null: sent
        QByteArray block;
    } cases[] = {
        {"admin", "12345", "operator", "s3cret", nullptr,
         field("admin") + field("12345") + field("operator") + field("s3cret")},
        {QString::fromUtf8("管理员"), "a", "", "b", nullptr,
         field(QByteArray::fromHex("b9dcc0edd4b1")) + field("a") + field({}) + field("b")},
        {"admin", "same", "admin", "same", "samePasswords", {}},
        // Equal passwords are named even when too long.
        {"admin", "0123456789abcdef", "admin", "0123456789abcdef", "samePasswords", {}},
        {"admin", "0123456789abcdef", "admin", "fedcba9876543210", "accountTooLong", {}},
        {"admin", "old", "0123456789abcde", "new", nullptr,
         field("admin") + field("old") + field("0123456789abcde") + field("new")},
        // Eight characters, sixteen bytes in the camera's code page: does not fit.
        {"admin", "old", QString::fromUtf8("管理员管理员管理"), "new", "accountTooLong", {}},
    };
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newUser.toStdString() + "/" + c.newPassword.toStdString());
        child<QLineEdit>(d, "_lineEditOldUserName")->setText(c.oldUser);
        child<QLineEdit>(d, "_lineEditOldPassWord")->setText(c.oldPassword);
        child<QLineEdit>(d, "_lineEditNewUserName")->setText(c.newUser);
        child<QLineEdit>(d, "_lineEditNewPassWord")->setText(c.newPassword);
        child<QPushButton>(d, "_btnSaveAccount")->click();
        if (!c.refusal) {
            ++sent;
            ASSERT_TRUE(waitFor([&] { return k.requests(0x8000000D).size() == sent; }));
            const QByteArray got = payload(k.requests(0x8000000D).last());
            ASSERT_EQ(got.size(), 64);
            EXPECT_EQ(got.toHex(), c.block.toHex());
        } else {
            QString text;
            ASSERT_TRUE(waitFor([&] { return warning(c.refusal, &text) != nullptr; }));
            // Both refusals are checked for their exact wording; the warning's object name decides
            // which of the two texts is expected.
            EXPECT_EQ(text, QString::fromUtf8(qstrcmp(c.refusal, "samePasswords") == 0
                                                  ? "Old and new passwords cannot be the same!"
                                                  : "The length of user name and password should less than 16 "
                                                    "characters"));
            closeWarnings();
        }
    }
    ASSERT_NO_FATAL_FAILURE(k.fence());
    EXPECT_EQ(k.requests(0x8000000D).size(), sent);
}

// ---- JSON network configuration ----

namespace {

// The ports differ from those in the device record (5554 against 554, 8899 against 8000), so the
// values shown must come from this reply. "rawdata" and "zone" are here to show that content the
// test never edits survives a save.
const char kNetConfig[] = R"({"rtsp":5554,"tcpserver":4400,"onvif":8899,"http":8081,"mainstream":"live/main",)"
                          R"("substream":"live/sub","rawdata":{"port":6000,"on":1},"zone":"north"})";

// Gives the form a saved text must have byte for byte: keys sorted, no spaces, no final newline.
QByteArray jqSorted(const QByteArray &json)
{
    return run("/usr/bin/jq", {"-S", "-c", "."}, json).trimmed();
}

} // namespace

TEST(RemoteConfigurationPages, JsonReplyFillsSavesWithDefaultsKeepsUnknownKeysAndIsShownAgain)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages({"--net-config", kNetConfig}));
    {
        auto dialog = k.openDialog();
        QWidget *d = dialog.get();
        const struct
        {
            const char *name, *shown;
        } cases[] = {{"_lineEditRtspPort", "5554"},      {"_lineEditDevicePort", "4400"},
                     {"_lineEditOnvifPort", "8899"},     {"_lineEditHttpPort", "8081"},
                     {"_lineEditMainStream", "live/main"}, {"_lineEditSubStream", "live/sub"}};
        for (const auto &c : cases)
            EXPECT_EQ(child<QLineEdit>(d, c.name)->text(), QString::fromUtf8(c.shown)) << c.name;
        // An emptied port is not refused but saved as its default, here 80 in place of 8081.
        child<QLineEdit>(d, "_lineEditHttpPort")->clear();
        child<QLineEdit>(d, "_lineEditRtspPort")->setText("1554");
        child<QPushButton>(d, "_btnSaveJsonNetSetings")->click();
        ASSERT_TRUE(waitFor([&] { return k.requests(0x8000003E).size() == 1; }));
        const QByteArray expected =
            jqSorted(R"({"rtsp":1554,"tcpserver":4400,"onvif":8899,"http":80,"mainstream":"live/main",)"
                     R"("substream":"live/sub","rawdata":{"port":6000,"on":1},"zone":"north"})");
        ASSERT_FALSE(expected.isEmpty()) << "jq gave nothing";
        EXPECT_EQ(payload(k.requests(0x8000003E).first()), expected);
        dialog->close();
    }
    // A second dialog on the same session reads the configuration back from the camera, so 1554
    // and the default 80 can only appear if the save was kept.
    auto again = k.openDialog();
    EXPECT_EQ(child<QLineEdit>(again.get(), "_lineEditRtspPort")->text(), "1554");
    EXPECT_EQ(child<QLineEdit>(again.get(), "_lineEditHttpPort")->text(), "80");
}

TEST(RemoteConfigurationPages, JsonSaveRefusals)
{
    // A text of exactly `size` bytes once saved: the unknown key is padded to reach it.
    auto sized = [](int size) {
        const QByteArray base = R"({"rtsp":554,"tcpserver":4321,"onvif":8080,"http":80,"mainstream":"m",)"
                                R"("substream":"s","rawdata":1,"zone":""})";
        // The base text is measured in its sorted, compact form, where it takes 107 bytes, and
        // each 'z' adds one more. A size of 200 thus needs 93 of them, and 4086 needs 3979.
        const int pad = size - int(jqSorted(base).size());
        return QByteArray(base).replace(R"("zone":"")", "\"zone\":\"" + QByteArray(pad, 'z') + "\"");
    };
    // Ports must be numbers from 1 to 65535 as far as these rows probe: 0, 70000 and "8o" each
    // raise a warning. A configuration without "rawdata" and one that is too long are held back
    // with no warning name to wait for. The two sizes mark the limit from both sides: 4086 bytes
    // go out, 4087 do not.
    const struct
    {
        const char *what;
        QByteArray config;
        const char *httpText;
        const char *warningName; // or null
        bool sent;
    } cases[] = {
        {"no rawdata", R"({"rtsp":554,"tcpserver":4321,"onvif":8080,"http":80,"mainstream":"m","substream":"s"})",
         "80", nullptr, false},
        {"port 70000", sized(200), "70000", "illegalPort", false},
        {"port 0", sized(200), "0", "illegalPort", false},
        {"port not a number", sized(200), "8o", "illegalPort", false},
        {"4,086 bytes", sized(4086), "80", nullptr, true},
        {"4,087 bytes", sized(4087), "80", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The configuration is a start argument of the simulator, so each row needs a new session.
        // The log is then empty as well, and the expected count is simply 1 or 0.
        Pages k;
        ASSERT_NO_FATAL_FAILURE(k.startPages({"--net-config", QString::fromLatin1(c.config)}));
        auto dialog = k.openDialog();
        QWidget *d = dialog.get();
        child<QLineEdit>(d, "_lineEditHttpPort")->setText(c.httpText);
        child<QPushButton>(d, "_btnSaveJsonNetSetings")->click();
        if (c.warningName) {
            ASSERT_TRUE(waitFor([&] { return warning(c.warningName) != nullptr; }));
            closeWarnings();
        }
        ASSERT_NO_FATAL_FAILURE(k.fence());
        ASSERT_EQ(k.requests(0x8000003E).size(), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(payload(k.requests(0x8000003E).first()), jqSorted(c.config));
        }
    }
}

// ---- video format, clock, debug, send time-out ----

TEST(RemoteConfigurationPages, VideoFormatSavesCheckedRecordThenReboots)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    {
        // No format chosen: nothing is sent and the camera is not restarted.
        auto dialog = k.openDialog();
        dialog->show();
        // An index of -1 leaves the combo box with no selection.
        child<QComboBox>(dialog.get(), "_cbVideoFormat")->setCurrentIndex(-1);
        child<QPushButton>(dialog.get(), "_btnSaveFirmwareInfo")->click();
        QTest::qWait(400); // past the dialog's own 300 ms close, had it rebooted
        ASSERT_NO_FATAL_FAILURE(k.fence());
        EXPECT_TRUE(k.requests(0x80000019).isEmpty());
        EXPECT_TRUE(k.requests(0x2744).isEmpty());
        EXPECT_TRUE(k.requests(0x8000000C).isEmpty());
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
    }
    auto dialog = k.openDialog();
    dialog->show();
    child<QComboBox>(dialog.get(), "_cbVideoFormat")->setCurrentText("NTSC(60HZ)");
    child<QPushButton>(dialog.get(), "_btnSaveFirmwareInfo")->click();
    // Only the last request is waited for. The counts of 0x80000019 and 0x2744 are read straight
    // afterwards, so both must have reached the camera before 0x8000000C did.
    ASSERT_TRUE(waitFor([&] { return !k.requests(0x8000000C).isEmpty(); }));
    ASSERT_EQ(k.requests(0x80000019).size(), 1);
    const QByteArray record = payload(k.requests(0x80000019).first());
    ASSERT_EQ(record.size(), 136);
    EXPECT_EQ(record.left(4), QByteArray("BVRQ"));
    // Byte 70 of the record holds the video format, 1 for NTSC, the same value the camera is
    // expected to report back at the end.
    EXPECT_EQ(uint8_t(record[70]), 1);
    EXPECT_EQ(k.requests(0x2744).size(), 1);
    EXPECT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
    // The camera took the record (its sum holds): it reports NTSC from now on.
    k.ch()->Send_GetFirmwareInfo();
    EXPECT_TRUE(waitFor([&] { return k.ch()->firmwareInfo().videoFormat() == 1; }));
}

TEST(RemoteConfigurationPages, LocalTimeDebugAndSendTimeout)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    // The debug group is there in the Chinese program only.
    struct Language
    {
        int32_t kept = s_LanguageType;
        Language() { s_LanguageType = 1; }
        // Puts the global language back even when an ASSERT leaves the test early, so later tests
        // are not affected. The object is created before the dialog, which therefore sees the
        // changed language when built and is destroyed first.
        ~Language() { s_LanguageType = kept; }
    } chinese;
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    // The dialog is never shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether the group itself was hidden.
    EXPECT_FALSE(child<QGroupBox>(d, "_groupBoxDebug")->isHidden());

    // The system clock is read before and after the click, and the time sent must lie between the
    // two, with one second of slack on each side. The camera gets local time as 19 characters of
    // text, which is converted to epoch seconds for the comparison.
    const qint64 before = run("/usr/bin/date", {"+%s"}).trimmed().toLongLong();
    child<QPushButton>(d, "_btnSetLocalDateTime")->click();
    const qint64 after = run("/usr/bin/date", {"+%s"}).trimmed().toLongLong();
    ASSERT_TRUE(waitFor([&] { return k.requests(0x80000015).size() == 1; }));
    const QByteArray clock = payload(k.requests(0x80000015).first());
    ASSERT_EQ(clock.size(), 19);
    const QDateTime sent = QDateTime::fromString(QString::fromLatin1(clock), "yyyy-MM-dd hh:mm:ss");
    ASSERT_TRUE(sent.isValid()) << clock.constData();
    EXPECT_GE(sent.toSecsSinceEpoch(), before - 1);
    EXPECT_LE(sent.toSecsSinceEpoch(), after + 1);

    auto *text = child<QPlainTextEdit>(d, "_lineEditDebug");
    auto *command = child<QComboBox>(d, "_comboBoxDebugCmd");
    // The combo box index is sent as the single payload byte. Only command 2 empties the text box,
    // and it does so during the click, before its answer comes in.
    const struct
    {
        int index;
        bool emptied;
    } debugCases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto &c : debugCases) {
        SCOPED_TRACE(c.index);
        text->setPlainText("earlier");
        command->setCurrentIndex(c.index);
        const int before40 = k.requests(0x80000040).size();
        child<QPushButton>(d, "_btnDebug")->click();
        EXPECT_EQ(text->toPlainText(), c.emptied ? QString() : QString("earlier"));
        ASSERT_TRUE(waitFor([&] { return k.requests(0x80000040).size() == before40 + 1; }));
        EXPECT_EQ(payload(k.requests(0x80000040).last()), QByteArray(1, char(c.index)));
    }
    EXPECT_TRUE(waitFor([&] { return text->toPlainText() == "uptime 3600 s, load 0.25, free memory 48 MiB"; }));

    // The value has two different bytes so that their order shows: this payload is high byte
    // first, 12 then 34, unlike the little-endian numbers in the OSD records.
    child<QSpinBox>(d, "_spinBoxTcpSendTimeout")->setValue(0x1234);
    child<QPushButton>(d, "_btnCameraSendTimeout")->click();
    ASSERT_TRUE(waitFor([&] { return k.requests(0x80000044).size() == 1; }));
    EXPECT_EQ(payload(k.requests(0x80000044).first()).toHex(), QByteArray("1234"));
}

// ---- OSD page ----

namespace {

// The order of the names is the camera's item order: 0 date and time, 1 channel title, 2 and 3 the
// two free texts. The tables and record checks below use the same index.
QLabelOsdTitle *label(QWidget *d, int item)
{
    const char *names[] = {"_labelOsdDateTime", "_labelOsdChannel", "_labelOsdSelf1", "_labelOsdSelf2"};
    return child<QLabelOsdTitle>(d, names[item]);
}

} // namespace

TEST(RemoteConfigurationPages, OsdRecordLoadsSavesAsFourItemsAndIsShownAgain)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    QList<QByteArray> items;
    {
        auto dialog = k.openDialog();
        QWidget *d = dialog.get();
        auto *self1 = child<QLineEdit>(d, "_lineEditOsdShowSelf1");
        ASSERT_TRUE(waitFor([&] { return !self1->text().isEmpty(); })) << "no OSD record";
        // camsim's record: week 1, 12-hour, date format 3; items (enable, x, y, text).
        const QByteArray full = QByteArray("Camsim-free-text-").repeated(6).left(96);
        // The 17-character phrase repeated six times gives 102 bytes, cut to the 96 of an item's
        // text field. The label shows 94 of them, while the editor stops at "Camsim-free-tex".
        EXPECT_EQ(label(d, 2)->text().toUtf8(), full.left(94));
        EXPECT_EQ(self1->text().toUtf8(), full.left(15)); // the editor takes 15 characters
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditShowChannelTitle")->text(), "Camsim Channel");
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditOsdShowSelf2")->text(), "Second text");
        EXPECT_TRUE(child<QCheckBox>(d, "_checkBoxShowWeek")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxOsdTimeFormat")->currentText(), "12h");
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxOsdDateFormat")->currentText(), "XX-XX-XXXX(DMY)");
        const struct
        {
            const char *box;
            bool enabled;
            int x, y;
        } loaded[] = {{"_checkBoxShowOsdDateTime", true, 16, 24},
                      {"_checkBoxShowChannelTitle", true, 40, 500},
                      {"_checkBoxOsdShowSelf1", true, 360, 300},
                      {"_checkBoxShowOsdShowSelf2", false, 600, 120}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(child<QCheckBox>(d, loaded[i].box)->isChecked(), loaded[i].enabled);
            EXPECT_EQ(!label(d, i)->isHidden(), loaded[i].enabled);
            // The label's place converts back to within a step of the preview's scale.
            EXPECT_NEAR(label(d, i)->imagePos().x(), loaded[i].x, 3);
            EXPECT_NEAR(label(d, i)->imagePos().y(), loaded[i].y, 3);
        }

        // Edit: a label past the lower right edge, a text with a character of three bytes,
        // the second text shown, the week off.
        const QRect region = label(d, 3)->moveRegion();
        label(d, 3)->move(region.right() + 40, region.bottom() + 40);
        // This item was loaded as disabled, so one click turns it on; its saved record must then
        // start with 1.
        child<QCheckBox>(d, "_checkBoxShowOsdShowSelf2")->click();
        child<QLineEdit>(d, "_lineEditShowChannelTitle")->setText(QString::fromUtf8("Gate € 7"));
        child<QCheckBox>(d, "_checkBoxShowWeek")->setChecked(false);
        // The record holds the index plus one, so index 8 is expected as date format 9.
        child<QComboBox>(d, "_comboBoxOsdDateFormat")->setCurrentIndex(8);
        child<QPushButton>(d, "_btnSaveOsd")->click();
        // One save sends four requests, one for each item, and each repeats the week, time and
        // date settings.
        ASSERT_TRUE(waitFor([&] { return k.requests(0x80000017).size() == 4; }));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QByteArray p = payload(k.requests(0x80000017).at(i));
            // 24 bytes of header (mark, item index, week, time format, date format and a value of
            // 4) and one 112-byte item make 136. Inside the item, the enable flag is at 0, x at 4,
            // y at 8, the 96-byte text at 12 and the update flag at 108.
            ASSERT_EQ(p.size(), 136);
            EXPECT_EQ(p.left(4), QByteArray("BVRQ"));
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 4), uint32_t(i));
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 8), 0u);  // week
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 12), 2u); // 12-hour
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 16), 9u); // date format
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 20), 4u);
            EXPECT_EQ(qFromLittleEndian<uint32_t>(p.constData() + 24 + 108), 1u); // isupdate
            items << p.mid(24, 112);
        }
        // The label was moved 40 pixels past both edges, yet the saved position stops at 719 and
        // 575.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(items[3].constData() + 4), 719u);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(items[3].constData() + 8), 575u);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(items[3].constData()), 1u);
        // "Gate € 7" has 8 characters but 10 bytes in UTF-8, as the euro sign takes three; the
        // other 86 bytes must be zero.
        EXPECT_EQ(items[1].mid(12, 96), (QString::fromUtf8("Gate € 7").toUtf8() + QByteArray(96, '\0')).left(96));
        EXPECT_EQ(items[0].mid(12, 96), QByteArray(96, '\0'));
        dialog->close();
    }
    // The camera keeps exactly the four items; the reopened page shows them.
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    ASSERT_TRUE(waitFor([&] { return child<QLineEdit>(d, "_lineEditShowChannelTitle")->text() == QString::fromUtf8("Gate € 7"); }));
    const OSD_CONFIG kept = k.ch()->osdConfig();
    // In the camera's full record the items follow a 20-byte header, 112 bytes apart, so item 3
    // starts at 20 + 336 = 356. Each must equal the bytes sent earlier, update flag included.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(kept.bytes) + 20 + 112 * i, 112), items[i]) << i;
    EXPECT_TRUE(child<QCheckBox>(d, "_checkBoxShowOsdShowSelf2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "_checkBoxShowWeek")->isChecked());
    EXPECT_EQ(child<QComboBox>(d, "_comboBoxOsdDateFormat")->currentIndex(), 8);
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditOsdShowSelf1")->text().toUtf8(), QByteArray("Camsim-free-tex"));
}

TEST(RemoteConfigurationPages, DateTimeBoxEnablesItsFormats)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    auto *box = child<QCheckBox>(d, "_checkBoxShowOsdDateTime");
    // Waits until the camera's record has ticked the box. Clicking earlier would let the arriving
    // record change the state under the test.
    ASSERT_TRUE(waitFor([&] { return box->isChecked(); }));
    for (bool on : {false, true, false}) {
        // The box starts out checked, so each of the three rounds really changes it, and the
        // formats are seen going off, on and off again.
        if (box->isChecked() != on)
            box->click();
        for (const char *name : {"_checkBoxShowWeek", "_comboBoxOsdTimeFormat", "_comboBoxOsdDateFormat"})
            EXPECT_EQ(d->findChild<QWidget *>(name)->isEnabled(), on) << name;
        EXPECT_EQ(!label(d, 0)->isHidden(), on);
    }
}

TEST(RemoteConfigurationPages, MirroringAndMarkersActAtOnce)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    auto *mirroring = child<QComboBox>(d, "_cbMirroring");
    // Choosing an entry sends its index at once as one byte. Choosing the entry already selected
    // changes nothing in the combo box, so nothing may be sent.
    const struct
    {
        int index;
        const char *sent; // hex, or null: nothing
    } mirrorCases[] = {{2, "02"}, {2, nullptr}, {3, "03"}, {0, "00"}, {0, nullptr}};
    QList<QByteArray> expected;
    for (const auto &c : mirrorCases) {
        mirroring->setCurrentIndex(c.index);
        if (c.sent)
            expected << QByteArray(c.sent);
        // Needed in every round, since some rounds expect no new request. The whole list is then
        // compared, which checks order and number as well as the newest value.
        ASSERT_NO_FATAL_FAILURE(k.fence());
        QList<QByteArray> got;
        for (const QJsonObject &r : k.requests(0x274F))
            got << payload(r).toHex();
        EXPECT_EQ(got, expected) << c.index;
    }
    auto *marker = child<QCheckBox>(d, "_checkDrawMarkerInStream");
    // Marker requests may already be in the log, so the two new ones are counted and indexed from
    // here. The setChecked call below only fixes the starting state and must not add a request.
    const int before = k.requests(0x271F).size();
    marker->setChecked(false);
    marker->click(); // checked: the camera draws its markers
    marker->click(); // unchecked: markers hidden
    ASSERT_TRUE(waitFor([&] { return k.requests(0x271F).size() == before + 2; }));
    // The byte sent is the reverse of the box: 00 when checked, 01 when unchecked.
    EXPECT_EQ(payload(k.requests(0x271F).at(before)).toHex(), QByteArray("00"));
    EXPECT_EQ(payload(k.requests(0x271F).at(before + 1)).toHex(), QByteArray("01"));
}

TEST(RemoteConfigurationPages, UnboundDialogSendsNothing)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    WidgetRemoteConfiguration dialog; // never bound
    child<QComboBox>(&dialog, "_cbMirroring")->setCurrentIndex(1);
    child<QPushButton>(&dialog, "_btnSaveOsd")->click();
    child<QPushButton>(&dialog, "_btnSaveAccount")->click();
    child<QPushButton>(&dialog, "_btnSetLocalDateTime")->click();
    child<QCheckBox>(&dialog, "_checkDrawMarkerInStream")->click();
    // The session itself is connected, only the dialog was never given it. The fence travels over
    // that session and proves that the clicks left nothing on its way to the camera.
    ASSERT_NO_FATAL_FAILURE(k.fence());
    for (uint32_t code : {0x274Fu, 0x80000017u, 0x8000000Du, 0x80000015u})
        EXPECT_TRUE(k.requests(code).isEmpty()) << std::hex << code;
    // Clears whatever warnings the clicks may have raised, so that they cannot be found by a later
    // test.
    closeWarnings();
}
