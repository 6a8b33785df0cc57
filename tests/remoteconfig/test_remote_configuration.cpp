// The remote configuration dialog bound to a kind-1 session against the camera simulator's
// remote-configuration store: the reads it sends on binding, the DSP pages it fills from the
// camera's record, what each apply sends and what the camera then holds, and the form.

#include "CamSim.h"
#include "DialogEvent.h"
#include "HaiSiTcpThead.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "RemoteConfigurationView.h"
#include "MainWindowFactory.h"
#include "UiTextTable.h"
#include "WidgetRemoteConfiguration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <cstring>
#include <memory>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

namespace {

// Serves both as the expected order of the reads a binding sends and as the filter handed to
// sequence(), so other traffic does not disturb the comparison. The list holds 0x8000000F once,
// although a whole opening produces it twice; the tests therefore put one more in front of this
// list to get the eight codes of an opening.
const QList<uint32_t> kBindingReads = {0x80000024, 0x8000000F, 0x80000018, 0x2769, 0x274C, 0x8000003F, 0x80000046};
// Also the fourth entry of kBindingReads, and sent by the session itself on connecting, so a test
// that wants a new read must compare against a count taken beforehand.
constexpr uint32_t kGetDsp = 0x2769;

template <typename T> T *child(QWidget *w, const char *name)
{
    // The search is recursive and by object name, so widgets inside nested pages and group boxes
    // are found without knowing their parents.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    // EXPECT only records the failure and a null pointer is still returned. Callers dereference at
    // once, so the printed name is what tells which widget a renamed or removed control was.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The recorded request carries its payload as hex text. A request without that key gives an empty
// array, which is why size or content has to be checked before reading at fixed offsets.
QByteArray payload(const QJsonObject &request) { return QByteArray::fromHex(request["payload"].toString().toLatin1()); }

// The camsim DSP record at start: byte i is (7 i + 3) mod 256.
QByteArray distinctDsp()
{
    // The length fits the last field read, a two-byte word at 162. As 7 is odd, the pattern
    // repeats only after 256 bytes, so no two bytes of the record are equal and a field taken from
    // the wrong offset shows a wrong value. Example: bytes 16 and 17 are 0x73 and 0x7A, so the
    // word there is 0x7A73, or 31347.
    QByteArray b(164, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((7 * i + 3) & 0xFF);
    return b;
}

// These three readers do no bounds check: the offset plus the width must lie within the array.
// They decode little-endian whatever the host is, and the address need not be aligned.
uint16_t u16(const QByteArray &b, int at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
uint32_t u32(const QByteArray &b, int at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
float f32(const QByteArray &b, int at) { return qFromLittleEndian<float>(b.constData() + at); }

// Tests create this as a local before the dialog. Locals are destroyed in reverse order, so the
// dialog goes first, while the session it is bound to still exists; keep that order in new tests.
struct ConfigCamera : Kind1Session
{
    void startConfig(const QStringList &extra = {})
    {
        // A fatal failure here leaves only startConfig(), not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE again, or they would go on with a
        // session that never came up.
        ASSERT_NO_FATAL_FAILURE(start(QStringList{"--remote-config"} + extra));
    }
    QList<QJsonObject> requests(uint32_t code) const { return CamSim::commandRequests(rec, code); }
    // Gives the recorded codes in the order of the record, not in the order of the argument, and
    // keeps repeats. That makes the result fit for checking order and duplicates alike.
    QList<uint32_t> sequence(const QList<uint32_t> &codes) const
    {
        QList<uint32_t> out;
        for (const QJsonObject &r : CamSim::commandRequests(rec)) {
            // Read as a double because codes such as 0x80000024 are above the largest signed
            // 32-bit value; toInt() would give its default of 0 for them.
            const uint32_t code = uint32_t(r["code"].toDouble());
            if (codes.contains(code))
                out << code;
        }
        return out;
    }
    // A dialog bound to the session, with its DSP record shown.
    // The dialog made here, or (with the program's `maker`) the one a video window opens.
    std::unique_ptr<WidgetRemoteConfiguration> openDialog(const RemoteConfigurationView::Factory &maker = {})
    {
        std::unique_ptr<WidgetRemoteConfiguration> dialog;
        if (maker)
            dialog.reset(dynamic_cast<WidgetRemoteConfiguration *>(maker().release()));
        else
            dialog = std::make_unique<WidgetRemoteConfiguration>();
        dialog->SetDeviceIp("127.0.0.1");
        // Binding is what sends the reads, so whatever has to be in place beforehand, such as the
        // address for the title, is set above.
        dialog->SetPyranoThread(&session);
        QPushButton *apply = dialog->findChild<QPushButton *>("_btnApplyDspGeneral");
        // The apply button is enabled only once a DSP record has been shown, so it marks the
        // moment from which a test can edit controls that already hold the camera's values. ASSERT
        // cannot be used in a function that returns a value, so a timeout is recorded and the
        // dialog is returned all the same.
        EXPECT_TRUE(waitFor([&] { return apply->isEnabled(); })) << "no DSP record";
        return dialog;
    }
};

// The dialog's own log lines that the form's by-name connections would write.
struct Messages
{
    Messages()
    {
        // The list is shared by all instances, so lines left from an earlier capture have to go
        // before this one starts.
        captured().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture anything and must
        // reach the list through the static captured(). Messages of every type are kept, and none
        // is passed on to the previous handler while this one is installed.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            captured() << m;
        });
    }
    // Puts the earlier handler back, so output of later tests is not swallowed.
    ~Messages() { qInstallMessageHandler(previous); }
    static QStringList &captured()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

} // namespace

// ---- binding ----

TEST(RemoteConfiguration, BindingSendsTheSevenReadsInOrderEachOpening)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    // The embedded video page reads the device record as it binds, before the dialog's own reads.
    const QList<uint32_t> once = QList<uint32_t>{0x8000000F} + kBindingReads;
    // The session's own reads on connecting (device record, DSP record) come first.
    ASSERT_TRUE(waitFor([&] { return k.sequence(kBindingReads) == QList<uint32_t>{0x8000000F, kGetDsp}; }));
    // The two reads the session made by itself are skipped in every comparison below. With eight
    // codes per opening, the totals waited for are 10 after the first dialog and 18 after the
    // second.
    const int before = 2;
    {
        auto dialog = k.openDialog();
        // openDialog() returns as soon as the DSP record is shown, which can be before the last
        // reads have reached the simulator, hence a second wait on the count.
        ASSERT_TRUE(waitFor([&] { return k.sequence(kBindingReads).size() == before + once.size(); }));
        EXPECT_EQ(k.sequence(kBindingReads).mid(before), once);
        EXPECT_EQ(child<QLabel>(dialog.get(), "_labelTitle")->text(), "Remote configuration:127.0.0.1");
        dialog->close();
    }
    {
        auto dialog = k.openDialog();
        ASSERT_TRUE(waitFor([&] { return k.sequence(kBindingReads).size() == before + 2 * once.size(); }));
        // The second opening must send the full set again, even though the session already holds
        // the records from the first one. mid(10) leaves just the codes of this opening.
        EXPECT_EQ(k.sequence(kBindingReads).mid(before + once.size()), once);
        dialog->close();
    }
    // Closing and destroying the dialog leaves the session and its channel running.
    EXPECT_TRUE(k.session.isRunning());
    // Checked after both dialogs are gone: the dialog only borrows the session and must neither
    // stop it nor drop its connection.
    EXPECT_TRUE(k.session.GetHaiSiTcpThead()->isConnected());
}

// With the makers of the program's services, the "Event settings" page is part of the dialog and its
// own read of the event settings is the dialog's fifth; nothing is read twice.
TEST(RemoteConfiguration, BindingWithTheInstalledEventPageKeepsTheOrder)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    const QList<uint32_t> once = QList<uint32_t>{0x8000000F} + kBindingReads;
    ASSERT_TRUE(waitFor([&] { return k.sequence(kBindingReads) == QList<uint32_t>{0x8000000F, kGetDsp}; }));
    const int before = 2;
    const ClientServices services = MainWindowFactory::services();
    {
        // The dialog comes from the factory the program gives its video windows, so it is
        // assembled with the pages that factory adds; a plain WidgetRemoteConfiguration would not
        // exercise them.
        auto dialog = k.openDialog(services.windowDialogs.remoteConfiguration);
        ASSERT_TRUE(dialog);
        EXPECT_NE(dialog->findChild<DialogEvent *>(), nullptr) << "no event page";
        // Every read leaves during the binding, so the last one's arrival means all are in.
        ASSERT_TRUE(waitFor([&] { return k.sequence(kBindingReads).mid(before).endsWith(kBindingReads.last()); }));
        // The wait above looks for the last code and not for a count, so it also ends when a read
        // was doubled or left out. This comparison then shows the whole sequence that was really
        // sent.
        EXPECT_EQ(k.sequence(kBindingReads).mid(before), once);
        dialog->close();
    }
}

TEST(RemoteConfiguration, StoppedSessionGetsNoRequests)
{
    ConfigCamera k;
    // Only the camera is started here; the session handed to the dialog is not running.
    ASSERT_NO_FATAL_FAILURE(k.startCamera({"--remote-config"}));
    WidgetRemoteConfiguration dialog;
    dialog.SetPyranoThread(&k.session);
    // A request that must not come gives nothing to wait for, so a fixed pause is needed. Without
    // it the check below could pass simply because it ran too early.
    QTest::qWait(300);
    EXPECT_TRUE(k.sequence(kBindingReads).isEmpty());
    // With no record the apply buttons stay off, so form defaults never reach a camera.
    EXPECT_FALSE(child<QPushButton>(&dialog, "_btnApplyDspImageSettings")->isEnabled());
}

// ---- DSP record into the controls ----

TEST(RemoteConfiguration, DspRecordFillsEveryControlOfTheOffsetTable)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    const QByteArray r = distinctDsp();
    // One row ties a control to its field in the record. Two-byte fields are read as unsigned and
    // four-byte fields as signed, which decides at which end of the range an outsized value lands.
    struct Box
    {
        const char *name;
        int offset;
        int width; // 2 or 4
    };
    // Spin boxes show the value clipped into their range; combo boxes the index or none.
    const Box spins[] = {{"_spinBoxTimeDomainFilterValue", 44, 4}, {"_spinBoxSpatialFilterValue", 48, 4},
                         {"_spinBoxIDE_Enhance", 52, 4},           {"_spinBoxGain", 68, 2},
                         {"_spinBoxBright", 70, 2},                {"_spinBoxCoefficient", 84, 4},
                         {"_spinBoxFocusSettinsFarLimit", 88, 2},  {"_spinBoxFocusSettinsNearLimit", 90, 2},
                         {"_spinBoxFocusSettinsPosition", 92, 2},  {"_spinBoxDefaultSpeed", 96, 4},
                         {"_spinBoxZoomSettinsFarLimit", 104, 2},  {"_spinBoxZoomSettinsNearLimit", 106, 2},
                         {"_spinBoxZoomSettinsPosition", 108, 2},  {"_spinBoxDspProtectSensitivity", 118, 2},
                         {"_spinBoxDspProtectContinueTime", 120, 2}, {"_spinBoxDspProtectPauseTime", 122, 2},
                         {"_spinBoxDspProtectTime", 124, 2},       {"_spinBoxCrossCursor_X", 158, 2},
                         {"_spinBoxCrossCursor_Y", 160, 2}};
    for (const Box &b : spins) {
        QSpinBox *s = child<QSpinBox>(d, b.name);
        // Example: _spinBoxGain reads 0xE6DF at 68, which is 59103, while _spinBoxIDE_Enhance
        // reads 0x847D766F at 52, which is negative as a signed number. The first is expected at
        // the maximum if that is lower, the second at the minimum if that is higher. The limits
        // are taken from the control itself, so this test does not pin them.
        const qint64 v = b.width == 2 ? qint64(u16(r, b.offset)) : qint64(int32_t(u32(r, b.offset)));
        EXPECT_EQ(s->value(), int(qBound<qint64>(s->minimum(), v, s->maximum()))) << b.name;
    }
    const Box combos[] = {{"_cbDspLanguage", 8, 4},         {"_cbTempGui", 16, 2},
                          {"_comboBoxImageMode", 40, 4},    {"_comboBoxImagePoloar", 56, 4},
                          {"_cbPseudoColor", 60, 4},        {"_cbImageMirroring", 72, 2},
                          {"_cbDspGrayAlarm", 76, 2},       {"_cbDspAutoTracking", 78, 2},
                          {"_cbFocusSettinsPotentiometer", 94, 2}, {"_cbFocusSettinsDirection", 100, 4},
                          {"_cbZoomSettinsPotentiometer", 110, 2}, {"_cbZoomSettinsDirection", 112, 4},
                          {"_cbDspProtectHighTemp", 116, 2}, {"_cbCrossCursor", 156, 2}};
    for (const Box &b : combos) {
        QComboBox *c = child<QComboBox>(d, b.name);
        const qint64 v = b.width == 2 ? qint64(u16(r, b.offset)) : qint64(int32_t(u32(r, b.offset)));
        // An out-of-range number must clear the selection and not fall back to the first entry.
        // For _cbTempGui the record holds 31347, far beyond its entries, so the index has to be
        // -1.
        EXPECT_EQ(c->currentIndex(), v >= 0 && v < c->count() ? int(v) : -1) << b.name;
    }
    const Box doubles[] = {{"_doubleSpinBoxDspTempAccuracy", 12, 4}, {"_doubleSpinBoxZoomValue", 64, 4},
                           {"_doubleSpinBoxDspAlarmValue", 80, 4}};
    for (const Box &b : doubles) {
        QDoubleSpinBox *s = child<QDoubleSpinBox>(d, b.name);
        const float v = f32(r, b.offset);
        // A float that is infinite or not a number has no place in the range, so then any shown
        // value is accepted. The three floats of this record are all finite: the bytes at 64 are
        // C3 CA D1 D8, a huge negative number, which ends at the minimum.
        const double shown = std::isfinite(v) ? qBound(s->minimum(), double(v), s->maximum()) : s->value();
        // A double spin box rounds to its decimals; the tolerance just covers the 0.05 that
        // rounding to one decimal can cost.
        EXPECT_NEAR(s->value(), shown, 0.051) << b.name;
    }
    // Any nonzero word counts as checked. The record holds 0x7871 here, not 1, so a comparison
    // with 1 in the dialog would show up.
    EXPECT_EQ(child<QCheckBox>(d, "_checkBoxAutoSave")->isChecked(), u16(r, 162) != 0);
}

TEST(RemoteConfiguration, UnitOfTheRecordPicksItsRadioButton)
{
    struct Case
    {
        const char *option;
        const char *checked;
    };
    const Case cases[] = {{"fahrenheit", "_radioButtonFahrenheit"}, {"kelvin", "_radioButtonkelvin"}};
    for (const Case &c : cases) {
        // The unit is a start option of the simulator, so each case needs a camera of its own.
        ConfigCamera k;
        ASSERT_NO_FATAL_FAILURE(k.start({"--dsp-config", c.option}));
        auto dialog = k.openDialog();
        EXPECT_TRUE(child<QRadioButton>(dialog.get(), c.checked)->isChecked()) << c.option;
    }
    // Unit 3 is none of the three: the choice shown before stays.
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    // Set by hand to a unit other than Celsius, so that a fallback to Celsius on an unknown unit
    // would be noticed by the two checks at the end.
    child<QRadioButton>(dialog.get(), "_radioButtonFahrenheit")->setChecked(true);
    HaiSiTcpThead *channel = k.session.GetHaiSiTcpThead();
    channel->Send_SetTempUnit(3);
    // Setting the unit changes the camera; the record kept by the channel follows only when it is
    // read again, and that reply is also what reaches the dialog.
    channel->Send_GetDspConfigPara();
    ASSERT_TRUE(waitFor([&] { return channel->dspConfig().tempUnit() == 3; }));
    QTest::qWait(50); // the reply slot runs queued
    EXPECT_TRUE(child<QRadioButton>(dialog.get(), "_radioButtonFahrenheit")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog.get(), "_radioButtonCelsius")->isChecked());
}

// ---- applies ----

TEST(RemoteConfiguration, ImageApplySendsThe36BytePartWithTheZoom)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    // 2.5 is exact both as double and as float, so the value sent can be compared for equality.
    child<QDoubleSpinBox>(dialog.get(), "_doubleSpinBoxZoomValue")->setValue(2.5);
    child<QPushButton>(dialog.get(), "_btnApplyDspImageSettings")->click();
    ASSERT_TRUE(waitFor([&] { return k.requests(0x2760).size() == 1; }));
    const QByteArray p = payload(k.requests(0x2760).first());
    ASSERT_EQ(p.size(), 36);
    // The part starts at byte 40 of the record, so its byte 24 is the zoom at 64.
    EXPECT_EQ(f32(p, 24), 2.5f);
    // These two bytes are 74 and 75 of the record, which start as 09 10 and belong to no control
    // of the table. They go out as zero and are not echoed.
    EXPECT_EQ(u16(p, 34), 0);
}

TEST(RemoteConfiguration, PresetButtonsSendTheSameFourBytes)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    // 255 fills the first byte without spilling into the second. Together with type index 2 this
    // gives FF 00 02 00, two little-endian 16-bit values.
    child<QSpinBox>(dialog.get(), "_spinBoxDspPreset")->setValue(255);
    child<QComboBox>(dialog.get(), "_cbDspPresetType")->setCurrentIndex(2);
    for (const char *button : {"_btnGotoDspPreset", "_btnSetDspPreset", "_btnRemoveDspPreset"})
        child<QPushButton>(dialog.get(), button)->click();
    // In click order: go to, set, remove. The codes are not ascending, so the comparison also
    // proves that each button sends its own code.
    const QList<uint32_t> codes = {0x2765, 0x2764, 0x2766};
    ASSERT_TRUE(waitFor([&] { return k.sequence(codes).size() == 3; }));
    EXPECT_EQ(k.sequence(codes), codes);
    for (uint32_t code : codes)
        EXPECT_EQ(payload(k.requests(code).first()), QByteArray::fromHex("ff000200")) << code;
}

TEST(RemoteConfiguration, GeneralApplySendsThreeRequestsInOrder)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    child<QComboBox>(dialog.get(), "_cbTempGui")->setCurrentText("Invisible");
    child<QPushButton>(dialog.get(), "_btnApplyDspGeneral")->click();
    // In order: the language, the temperature accuracy and the choice made in _cbTempGui. The last
    // one travels as a single byte, although the record keeps it in two.
    const QList<uint32_t> codes = {0x275E, 0x275F, 0x271F};
    ASSERT_TRUE(waitFor([&] { return k.sequence(codes).size() == 3; }));
    EXPECT_EQ(k.sequence(codes), codes);
    EXPECT_EQ(payload(k.requests(0x271F).first()), QByteArray(1, '\x01'));
}

TEST(RemoteConfiguration, EveryPageAppliedReadsBackAsSent)
{
    ConfigCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startConfig());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    // Operator changes on every page; the rest goes back as the camera reported it.
    child<QComboBox>(d, "_cbDspLanguage")->setCurrentIndex(1);
    child<QDoubleSpinBox>(d, "_doubleSpinBoxDspTempAccuracy")->setValue(0.5);
    child<QComboBox>(d, "_cbTempGui")->setCurrentIndex(1);
    child<QDoubleSpinBox>(d, "_doubleSpinBoxZoomValue")->setValue(2.5);
    child<QSpinBox>(d, "_spinBoxGain")->setValue(100);
    child<QSpinBox>(d, "_spinBoxFocusSettinsFarLimit")->setValue(1234);
    child<QSpinBox>(d, "_spinBoxZoomSettinsNearLimit")->setValue(321);
    child<QDoubleSpinBox>(d, "_doubleSpinBoxDspAlarmValue")->setValue(88.5);
    child<QSpinBox>(d, "_spinBoxDspProtectTime")->setValue(600);
    // Beyond being an operator change, this turns the word at 162 from 0x7871 into 1, which the
    // wait further down uses to recognise the new record.
    child<QCheckBox>(d, "_checkBoxAutoSave")->setChecked(true);
    const char *buttons[] = {"_btnApplyDspGeneral", "_btnApplyDspImageSettings", "_btnFocusSettins",
                             "_btnZoomSettins",     "_btnApplyGrayAlarm",        "_brnApplyDspProtect",
                             "_brnApplyCrossCursor"};
    for (const char *b : buttons)
        child<QPushButton>(d, b)->click();
    struct Part
    {
        uint32_t code;
        int offset;
    };
    // Each payload is a contiguous piece of the record, and this is where it belongs. The length
    // is taken from the payload itself: 36 bytes at 40 end at 76, exactly where the 0x276A part
    // begins.
    const Part parts[] = {{0x2760, 40}, {0x2761, 88}, {0x2762, 104}, {0x276A, 76}, {0x2763, 116}, {0x2768, 156}};
    // 0x2768 comes from the last button clicked and 0x271F is the last of the three requests of
    // the general page.
    ASSERT_TRUE(waitFor([&] { return k.requests(0x2768).size() == 1 && k.requests(0x271F).size() == 1; }));

    // A fresh read of the record.
    const int reads = k.requests(kGetDsp).size();
    k.session.GetHaiSiTcpThead()->Send_GetDspConfigPara();
    ASSERT_TRUE(waitFor([&] { return k.requests(kGetDsp).size() == reads + 1; }));
    QByteArray now;
    // The wait above only shows that the request arrived at the camera. The reply comes later, so
    // the channel's record is copied again on each poll until the auto-save word at 162 reads 1,
    // which the starting record does not have.
    ASSERT_TRUE(waitFor([&] {
        const DSP_CONFIG_PARA c = k.session.GetHaiSiTcpThead()->dspConfig();
        now = QByteArray(reinterpret_cast<const char *>(c.bytes), int(sizeof c.bytes));
        return u16(now, 156 + 6) == 1;
    }));
    // The expectation is the starting record with the sent payloads laid over it. Bytes that no
    // request covers, such as 18 to 39, must therefore still hold their starting values.
    QByteArray expected = distinctDsp();
    for (const Part &p : parts) {
        const QByteArray sent = payload(k.requests(p.code).first());
        expected.replace(p.offset, sent.size(), sent);
    }
    // Sent as one byte but kept as four in the record, so it is widened first: a payload of 01
    // becomes 01 00 00 00. The copy takes the host's byte order, which matches the record on a
    // little-endian machine.
    const uint32_t language = uint8_t(payload(k.requests(0x275E).first())[0]);
    expected.replace(8, 4, reinterpret_cast<const char *>(&language), 4);
    expected.replace(12, 4, payload(k.requests(0x275F).first()));
    // The same widening from one byte to the two that the record has at 16.
    const uint16_t markers = uint8_t(payload(k.requests(0x271F).first())[0]);
    expected.replace(16, 2, reinterpret_cast<const char *>(&markers), 2);
    // Compared as hex text so that a failure prints both records readably.
    EXPECT_EQ(now.toHex(), expected.toHex());
    // The lens positions and directions went back as reported although no control holds them.
    const QByteArray focus = payload(k.requests(0x2761).first());
    // The focus part starts at 88, so its bytes 4 and 12 are the position at 92 and the direction
    // at 100.
    EXPECT_EQ(focus.mid(4, 2), distinctDsp().mid(92, 2));
    EXPECT_EQ(focus.mid(12, 4), distinctDsp().mid(100, 4));
    EXPECT_EQ(u16(focus, 0), 1234);
    // Values the controls clipped (filters above 10, a mode no entry has) go back unclipped.
    const QByteArray image = payload(k.requests(0x2760).first());
    // Bytes 40 to 55 hold the image mode, both filters and the enhancement. Sending what the
    // controls show would overwrite the camera's values with clipped ones, so a field nobody
    // edited has to come from the record.
    EXPECT_EQ(image.mid(0, 16), distinctDsp().mid(40, 16));
    // The counterpart: gain was edited, so here the control wins over the record. Byte 28 of the
    // part is 68 of the record.
    EXPECT_EQ(u16(image, 28), 100);
}

// ---- event alarm-out and ONVIF alarm ----

TEST(RemoteConfiguration, EventIoWordAndOnvifWordSetTheirBoxes)
{
    struct Case
    {
        const char *io;
        bool eventChecked;
        const char *onvif;
        bool onvifChecked;
    };
    // The event box follows the top bit of the word: 0x80000000 checks it while 0x1 does not. The
    // ONVIF box is checked by 5 and cleared by 0, so a value other than 1 counts too.
    const Case cases[] = {{"0x80000000", true, "5", true}, {"0x1", false, "0", false}};
    for (const Case &c : cases) {
        ConfigCamera k;
        ASSERT_NO_FATAL_FAILURE(k.startConfig({"--event-io", c.io, "--onvif-alarm", c.onvif}));
        // Built directly and not through openDialog(), because the boxes must be preset before the
        // binding sends its reads.
        auto dialog = std::make_unique<WidgetRemoteConfiguration>();
        QCheckBox *event = child<QCheckBox>(dialog.get(), "_checkBoxManualAlarmOutEvent");
        QCheckBox *onvif = child<QCheckBox>(dialog.get(), "_checkBoxEnableOnvifAlarm");
        // Start from the opposite state, so each box is seen to follow its reply.
        event->setChecked(!c.eventChecked);
        onvif->setChecked(!c.onvifChecked);
        dialog->SetPyranoThread(&k.session);
        EXPECT_TRUE(waitFor([&] { return event->isChecked() == c.eventChecked; })) << c.io;
        EXPECT_TRUE(waitFor([&] { return onvif->isChecked() == c.onvifChecked; })) << c.onvif;
    }
}

// ---- the form ----

TEST(RemoteConfiguration, FormPagesTreeAndStartUpStates)
{
    // Must stand before the dialog is made: Qt reports failed by-name connections while the form
    // is being set up.
    Messages log;
    auto dialog = std::make_unique<WidgetRemoteConfiguration>();
    for (const QString &m : Messages::captured())
        EXPECT_FALSE(m.contains("No matching signal")) << m.toStdString();
    QWidget *d = dialog.get();
    EXPECT_EQ(d->minimumSize(), QSize(760, 720));
    EXPECT_EQ(d->maximumSize(), QSize(760, 720));
    // The order matters as much as the names, because tree entries store a page's position in this
    // stack. Inserting a page in the middle shifts the numbers of all entries behind it.
    const QStringList pages = {"_pageSystemMaintenance", "_pageVideoConfigContainer", "_pagePtz", "_pageDeviceInfo",
                               "_pageNetInfo", "_pageAccount", "_pageHighTempProtect", "_pageOsd", "_pageAlarm",
                               "_pageUartPort", "_pageIrImageConfig", "_pageMtConfig", "_pageImageElse",
                               "_pageTimeTable", "_pageDspGeneral", "_pageDspImageSettings", "_pageDspLen",
                               "_pageDspLenPresets", "_pageDspHTAlarm", "_pageDspHTProtect", "_pageCrossCursor",
                               "_pageUnit", "_pageGeWindowHeating", "_pageDialogEvent", "_pageNetAdvanced",
                               "_pageManager", "_pageAdditionalTasks", "_pageNull"};
    QStackedWidget *stack = child<QStackedWidget>(d, "_stackedWidget");
    ASSERT_EQ(stack->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(stack->widget(i)->objectName(), pages[i]) << i;
    EXPECT_EQ(stack->currentIndex(), 0);

    QTreeWidget *tree = child<QTreeWidget>(d, "_treeWidget");
    ASSERT_EQ(tree->topLevelItemCount(), 7);
    // One list per tree group, each number an index into the pages above. Example: group 4, entry
    // 2 holds 26, which is _pageAdditionalTasks. Three of the 28 pages have no entry: 2, 25 and
    // 27, the last being the empty page shown for group headings.
    const QList<QList<int>> indexes = {{0, 3, 5, 9, 22}, {4, 24}, {1, 10, 7, 12}, {11, 21, 6}, {23, 8, 26}, {13},
                                       {14, 15, 16, 17, 18, 19, 20}};
    int entries = 0;
    for (int g = 0; g < 7; ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        // Enabled and nothing else, so a heading cannot be selected by the user; setCurrentItem()
        // below can still make it current.
        EXPECT_EQ(group->flags(), Qt::ItemIsEnabled);
        ASSERT_EQ(group->childCount(), indexes[g].size());
        for (int e = 0; e < group->childCount(); ++e, ++entries)
            EXPECT_EQ(group->child(e)->data(0, Qt::UserRole).toInt(), indexes[g][e]) << g << e;
    }
    EXPECT_EQ(entries, 25);
    QTreeWidgetItem *alarmOut = tree->topLevelItem(4)->child(2);
    EXPECT_EQ(alarmOut->text(0), "Additional Task");
    tree->setCurrentItem(alarmOut);
    EXPECT_EQ(stack->currentWidget()->objectName(), "_pageAdditionalTasks");
    EXPECT_EQ(tree->topLevelItem(6)->text(0), "DSP");
    tree->setCurrentItem(tree->topLevelItem(6));
    EXPECT_EQ(stack->currentWidget()->objectName(), "_pageNull");

    // Start-up states of the edge cases.
    QComboBox *baud = child<QComboBox>(d, "_comboBoxBaud_RS485");
    EXPECT_EQ(baud->itemText(0), "2400");
    EXPECT_EQ(baud->itemText(baud->count() - 1), "115200");
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for every
    // child here, since the dialog is never shown.
    EXPECT_TRUE(child<QGroupBox>(d, "groupBox_22")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(d, "groupBox_23")->isHidden());
    EXPECT_EQ(child<QComboBox>(d, "_cbVideoFormat")->currentIndex(), -1);
    EXPECT_FALSE(child<QPushButton>(d, "_btnSaveJsonNetSetings")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(d, "_cbFocusSettinsDirection")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>(d, "_spinBoxZoomSettinsPosition")->isReadOnly());
    EXPECT_EQ(child<QComboBox>(d, "_cbDspLanguage")->count(), 9);
}

TEST(RemoteConfiguration, TreeLabelsListsAndTitlesTakeTheUiTextTable)
{
    // Every text of the table replaced by its number, as a language file replaces them.
    struct Marked
    {
        QStringList kept;
        Marked()
        {
            // The table is global and numbered from 1, so the old text of number n ends up at
            // kept[n - 1]. The destructor puts all of them back, also when the test leaves early.
            for (int n = 1; n <= UiTextTable::Count; ++n) {
                kept << UiTextTable::text(n);
                UiTextTable::assign(n, QStringLiteral("#%1").arg(n));
            }
        }
        ~Marked()
        {
            for (int n = 1; n <= UiTextTable::Count; ++n)
                UiTextTable::assign(n, kept[n - 1]);
        }
    } marked;
    // Made after the texts were replaced, since the form takes them while it is built.
    WidgetRemoteConfiguration dialog;
    QTreeWidget *tree = child<QTreeWidget>(&dialog, "_treeWidget");
    QStringList groups;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QStringList entries;
        for (int e = 0; e < tree->topLevelItem(g)->childCount(); ++e)
            entries << tree->topLevelItem(g)->child(e)->text(0);
        groups << tree->topLevelItem(g)->text(0) + ":" + entries.join(',');
    }
    // Each group is its heading, a colon and its entries. OSD and DSP carry no number because they
    // are not taken from the table.
    EXPECT_EQ(groups.join(' ').toStdString(),
              "#677:#601,#603,#605,#757,#927 #760:#758,#936 #253:#119,#122,OSD,#759 #239:#758,#670,#597 "
              "#64:#268,#148,#35 #671:#900 DSP:#758,#122,#858,#859,#178,#597,#893");
    const std::pair<const char *, const char *> labels[] = {
        {"_labelLanguage", "#663"},      {"_labelTempAccuracy", "#863"}, {"_labelTempGui", "#862"},
        {"_labelImageMode", "#123"},     {"_labelTimeDomainFilterValue", "#865"},
        {"_labelSpatialFilterValue", "#866"}, {"_labelIDE_Enhance", "#867"}, {"_labelImagePoloar", "#868"},
        {"_labelPseudoColor", "#221"},   {"_labelZoomValue", "#869"},    {"_labelGain", "#870"},
        {"_labelBright", "#871"},        {"_labelImageMirroring", "#793"}, {"_labelMirroring", "#793"},
        {"_labelTitle", "#259"},
    };
    for (const auto &l : labels)
        EXPECT_EQ(child<QLabel>(&dialog, l.first)->text().toStdString(), l.second) << l.first;
    // Joins the entries in index order, so a swapped pair fails as well as a wrong text; applies
    // send the index, not the text.
    auto items = [&](const char *name) {
        QStringList out;
        QComboBox *box = child<QComboBox>(&dialog, name);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out.join(',').toStdString();
    };
    EXPECT_EQ(items("_comboBoxHighTempProtect"), "#117,#249");
    EXPECT_EQ(items("_comboBoxHeatingMode"), "#117,#183,#182");
    EXPECT_EQ(items("_comboBoxHeatingSpeed"), "#930,#931");
    EXPECT_EQ(items("_comboBoxHeatingDisplay"), "#895,#894");
    EXPECT_EQ(items("_cbCalibrationMode"), "#183,#182");
    EXPECT_EQ(items("_cbMirroring"), "#794,#795,#796,#797");
    QTableWidget *protect = child<QTableWidget>(&dialog, "_tableWidgetHighTempProtect");
    QStringList headers;
    for (int c = 0; c < protect->columnCount(); ++c)
        headers << protect->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers.join(',').toStdString(), "#606,#607,#608,#609");
    // These two titles are put together from two texts of the table with a hyphen between them.
    EXPECT_EQ(child<QGroupBox>(&dialog, "_groupBoxLensFocusSettins")->title().toStdString(), "#412-#872");
    EXPECT_EQ(child<QGroupBox>(&dialog, "_groupBoxLensZoomSettins")->title().toStdString(), "#412-#873");
    EXPECT_EQ(child<QGroupBox>(&dialog, "_groupBoxTemperatureUnit")->title().toStdString(), "#657");
    dialog.SetDeviceIp(QStringLiteral("127.0.0.1"));
    // Giving the address replaces the title #259 by text 570 followed directly by the address, so
    // this reads as #570 and then 127.0.0.1.
    EXPECT_EQ(child<QLabel>(&dialog, "_labelTitle")->text().toStdString(), "#570127.0.0.1");
}

TEST(RemoteConfiguration, DebugGroupOnlyWithChinese)
{
    const int32_t saved = s_LanguageType;
    for (int language : {1, 2}) {
        // The language is a global that the dialog looks at while it is built, so it is set before
        // each dialog and restored after the loop to keep other tests unaffected.
        s_LanguageType = language;
        WidgetRemoteConfiguration dialog;
        EXPECT_EQ(child<QGroupBox>(&dialog, "_groupBoxDebug")->isHidden(), language != 1) << language;
    }
    s_LanguageType = saved;
}

TEST(RemoteConfiguration, WidthFollowsThePlanAndEventPages)
{
    WidgetRemoteConfiguration dialog;
    QTreeWidget *tree = child<QTreeWidget>(&dialog, "_treeWidget");
    auto select = [&](int group, int entry) { tree->setCurrentItem(tree->topLevelItem(group)->child(entry)); };
    select(0, 1); // device info: the first width is taken
    // All later widths are checked relative to this one, so the test does not depend on the actual
    // size of the form.
    const int w0 = dialog.width();
    select(5, 0); // recording plan
    EXPECT_EQ(dialog.width(), w0 + 200);
    select(4, 0); // event page straight from the plan keeps the plan's width
    EXPECT_EQ(dialog.width(), w0 + 200);
    select(0, 0);
    EXPECT_EQ(dialog.width(), w0);
    // The same page as before, but now reached from a normal page: it widens by 450 and not 200.
    // The width thus depends on the page left as well as on the page entered.
    select(4, 0);
    EXPECT_EQ(dialog.width(), w0 + 450);
    select(1, 0);
    EXPECT_EQ(dialog.width(), w0);
}

TEST(RemoteConfiguration, CloseButtonEndsTheDialogRejected)
{
    WidgetRemoteConfiguration dialog;
    // Starts at a value other than 0, the code of a rejected dialog, so that the 0 at the end
    // proves the callback has run.
    int result = -1;
    // open() returns at once and reports through the callback; a blocking exec() would never let
    // the test reach the click.
    dialog.open([&](int r) { result = r; });
    ASSERT_TRUE(dialog.isVisible());
    child<QPushButton>(&dialog, "_btnClose")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(result, 0);
}
