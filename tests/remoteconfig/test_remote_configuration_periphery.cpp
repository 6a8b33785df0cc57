// The remote configuration dialog's periphery, alarm and recording-plan pages against the
// camera simulator's remote-configuration store: what each button sends, what the camera
// then keeps and the reopened dialog shows, the values refused before they go out, the
// program-wide alarm settings and the managed-device record the pages change.

#include "CamSim.h"
#include "CDeviceData.h"
#include "DebugExeParams.h"
#include "HaiSiTcpThead.h"
#include "KWidgetSchedule.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "WidgetRemoteConfiguration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

#include <memory>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

namespace {

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QByteArray payload(const QJsonObject &request) { return QByteArray::fromHex(request["payload"].toString().toLatin1()); }

QByteArray le32(int32_t v)
{
    QByteArray out(4, 0);
    qToLittleEndian(v, reinterpret_cast<uchar *>(out.data()));
    return out;
}

struct Pages : Kind1Session
{
    void startPages() { ASSERT_NO_FATAL_FAILURE(start(QStringList{"--remote-config"})); }
    QList<QJsonObject> requests(uint32_t code) const { return CamSim::commandRequests(rec, code); }
    HaiSiTcpThead *ch() { return session.GetHaiSiTcpThead(); }
    std::unique_ptr<WidgetRemoteConfiguration> openDialog(const PtrDeviceData &device = PtrDeviceData())
    {
        auto dialog = std::make_unique<WidgetRemoteConfiguration>();
        dialog->SetDeviceIp("127.0.0.1");
        dialog->SetPyranoThread(&session);
        dialog->SetDeviceData(device);
        QPushButton *save = dialog->findChild<QPushButton *>("_btnSaveJsonNetSetings");
        EXPECT_TRUE(waitFor([&] { return save->isEnabled(); })) << "no JSON network configuration";
        return dialog;
    }
    // Everything queued before this point has reached the camera once the fence has.
    void fence()
    {
        const int before = requests(0x80000041).size();
        ch()->Send_GetStartTimeStamp(char(before + 1));
        ASSERT_TRUE(waitFor([&] { return requests(0x80000041).size() == before + 1; }));
    }
};

void setCell(QWidget *d, int column, const char *text)
{
    child<QTableWidget>(d, "_tableWidgetHighTempProtect")->item(0, column)->setText(QString::fromLatin1(text));
}

} // namespace

// ---- what each button sends ----

TEST(RemoteConfigurationPeriphery, ButtonsSendTheirPayloads)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    QTableWidget *table = child<QTableWidget>(d, "_tableWidgetHighTempProtect");
    ASSERT_EQ(table->rowCount(), 1);
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Pause Time(sec.)");
    EXPECT_EQ(table->item(0, 0)->flags(), Qt::NoItemFlags);

    // The level letter follows the level box.
    QComboBox *stall = child<QComboBox>(d, "_comboBoxCurrentStall");
    stall->setCurrentIndex(1);
    EXPECT_EQ(table->item(0, 0)->text(), "B");
    stall->setCurrentIndex(0);
    EXPECT_EQ(table->item(0, 0)->text(), "A");

    struct Case
    {
        const char *what;
        std::function<void()> act;
        uint32_t code;
        QByteArray expected;
    };
    const Case cases[] = {
        {"protection B 200.07 / -3.55",
         [&] {
             stall->setCurrentIndex(1);
             child<QComboBox>(d, "_comboBoxHighTempProtect")->setCurrentIndex(1);
             setCell(d, 1, "200.07");
             setCell(d, 2, "-3.55");
             setCell(d, 3, "12");
             child<QPushButton>(d, "_btnSaveHighTempProtect")->click();
         },
         0x273B, le32(1) + le32(1) + le32(2000) + le32(-35) + le32(12) + QByteArray(1, 0)},
        {"protection A, pause no number",
         [&] {
             stall->setCurrentIndex(0);
             child<QComboBox>(d, "_comboBoxHighTempProtect")->setCurrentIndex(0);
             setCell(d, 1, "55.5");
             setCell(d, 2, "300");
             setCell(d, 3, "soon");
             child<QPushButton>(d, "_btnSaveHighTempProtect")->click();
         },
         0x273B, le32(0) + le32(0) + le32(555) + le32(3000) + le32(0) + QByteArray(1, 0)},
        {"shutter on", [&] { child<QPushButton>(d, "_btnHighTempretureFreset")->click(); }, 0x273C, QByteArray()},
        {"to Zephar", [&] { child<QPushButton>(d, "_btnGlintora2Zephar")->click(); }, 0x273F, QByteArray()},
        {"heating low -10.7",
         [&] {
             child<QComboBox>(d, "_comboBoxHeatingMode")->setCurrentIndex(2);
             child<QComboBox>(d, "_comboBoxHeatingSpeed")->setCurrentIndex(1);
             child<QComboBox>(d, "_comboBoxHeatingDisplay")->setCurrentIndex(0);
             child<QLineEdit>(d, "_lineEditHeatingLowTemp")->setText("-10.7");
             child<QLineEdit>(d, "_lineEditHeatingHighTemp")->setText("45.9");
             child<QLineEdit>(d, "_lineEditHeatingCurTemp")->setText("21.5");
             child<QPushButton>(d, "_btnApplyHeating")->click();
         },
         0x8000003C, QByteArray::fromHex("020100f62d")},
        {"calibration auto 90 minutes",
         [&] {
             child<QComboBox>(d, "_cbCalibrationMode")->setCurrentIndex(1);
             child<QLineEdit>(d, "_lineEditCalibrationTime")->setText("90");
             child<QPushButton>(d, "_btnApplyCalibrationSettings")->click();
         },
         0x2777, QByteArray::fromHex("015a00")},
        {"calibration manual 65535",
         [&] {
             child<QComboBox>(d, "_cbCalibrationMode")->setCurrentIndex(0);
             child<QLineEdit>(d, "_lineEditCalibrationTime")->setText("65535");
             child<QPushButton>(d, "_btnApplyCalibrationSettings")->click();
         },
         0x2777, QByteArray::fromHex("00ffff")},
        {"ONVIF alarm on", [&] { dialog->on__checkBoxEnableOnvifAlarm_clicked(true); }, 0x80000045, le32(1)},
        {"ONVIF alarm off", [&] { dialog->on__checkBoxEnableOnvifAlarm_clicked(false); }, 0x80000045, le32(0)},
        {"alarm out on",
         [&] {
             child<QCheckBox>(d, "_checkBoxManualAlarmOut")->setChecked(false);
             child<QCheckBox>(d, "_checkBoxManualAlarmOut")->click();
         },
         0x2740, QByteArray::fromHex("01")},
        {"alarm out off", [&] { child<QCheckBox>(d, "_checkBoxManualAlarmOut")->click(); }, 0x2740,
         QByteArray::fromHex("00")},
        {"event alarm out on",
         [&] {
             child<QCheckBox>(d, "_checkBoxManualAlarmOutEvent")->setChecked(false);
             child<QCheckBox>(d, "_checkBoxManualAlarmOutEvent")->click();
         },
         0x2770, le32(1)},
        {"event alarm out off", [&] { child<QCheckBox>(d, "_checkBoxManualAlarmOutEvent")->click(); }, 0x2770, le32(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = k.requests(c.code).size();
        c.act();
        ASSERT_TRUE(waitFor([&] { return k.requests(c.code).size() == before + 1; }));
        EXPECT_EQ(payload(k.requests(c.code).last()).toHex(), c.expected.toHex());
    }
}

// ---- values refused before they go out ----

TEST(RemoteConfigurationPeriphery, RefusedValuesSendNothing)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto device = PtrDeviceData::create();
    device->baudRate = 4800;
    auto dialog = k.openDialog(device);
    QWidget *d = dialog.get();
    struct Case
    {
        const char *what;
        std::function<void()> act;
        uint32_t code;
    };
    auto heating = [&](const char *low, const char *high, const char *cur) {
        child<QComboBox>(d, "_comboBoxHeatingMode")->setCurrentIndex(1);
        child<QComboBox>(d, "_comboBoxHeatingSpeed")->setCurrentIndex(0);
        child<QComboBox>(d, "_comboBoxHeatingDisplay")->setCurrentIndex(1);
        child<QLineEdit>(d, "_lineEditHeatingLowTemp")->setText(low);
        child<QLineEdit>(d, "_lineEditHeatingHighTemp")->setText(high);
        child<QLineEdit>(d, "_lineEditHeatingCurTemp")->setText(cur);
        child<QPushButton>(d, "_btnApplyHeating")->click();
    };
    auto protection = [&](const char *a, const char *b) {
        setCell(d, 1, a);
        setCell(d, 2, b);
        child<QPushButton>(d, "_btnSaveHighTempProtect")->click();
    };
    auto calibration = [&](const char *minutes) {
        child<QLineEdit>(d, "_lineEditCalibrationTime")->setText(minutes);
        child<QPushButton>(d, "_btnApplyCalibrationSettings")->click();
    };
    const Case cases[] = {
        {"PTZ baud letters", [&] { child<QLineEdit>(d, "_lineEditBaudRate")->setText("fast");
                                   child<QPushButton>(d, "_btnSavePtzInfo")->click(); }, 0x8000000E},
        {"PTZ baud empty", [&] { child<QLineEdit>(d, "_lineEditBaudRate")->clear();
                                 child<QPushButton>(d, "_btnSavePtzInfo")->click(); }, 0x8000000E},
        {"threshold letters", [&] { protection("hot", "300"); }, 0x273B},
        {"threshold B empty", [&] { protection("200", ""); }, 0x273B},
        {"heating current letters", [&] { heating("-10", "40", "warm"); }, 0x8000003C},
        {"heating low below a byte", [&] { heating("-129.2", "40", "20"); }, 0x8000003C},
        {"heating high above a byte", [&] { heating("-10", "128", "20"); }, 0x8000003C},
        {"calibration 70000", [&] { calibration("70000"); }, 0x2777},
        {"calibration negative", [&] { calibration("-1"); }, 0x2777},
        {"calibration letters", [&] { calibration("often"); }, 0x2777},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
    }
    ASSERT_NO_FATAL_FAILURE(k.fence());
    for (uint32_t code : {0x8000000Eu, 0x273Bu, 0x8000003Cu, 0x2777u})
        EXPECT_EQ(k.requests(code).size(), 0) << std::hex << code;
    EXPECT_EQ(device->baudRate, 4800); // a refused save keeps the record too

    // The edges that do fit go out.
    heating("-128.5", "127.9", "x1");
    heating("-128.5", "127.9", "1");
    calibration("0");
    ASSERT_TRUE(waitFor([&] { return k.requests(0x8000003C).size() == 1 && k.requests(0x2777).size() == 1; }));
    EXPECT_EQ(payload(k.requests(0x8000003C).first()).toHex(), QByteArray("010001807f"));
    EXPECT_EQ(payload(k.requests(0x2777).first()).mid(1).toHex(), QByteArray("0000"));
}

// ---- the protocol switch back ----

TEST(RemoteConfigurationPeriphery, SwitchBackSendsTwentyOneRequestsInOrder)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QPushButton *button = child<QPushButton>(dialog.get(), "_btnZephar2Glintor");
    button->click();
    // The wait cursor shows while the steps run; a second press meanwhile starts nothing.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    button->click();
    // The series is the camera's: it goes on when the dialog closes.
    dialog.reset();
    ASSERT_TRUE(waitFor([] { return QApplication::overrideCursor() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(k.fence());
    QList<QJsonObject> got;
    for (const QJsonObject &r : CamSim::commandRequests(k.rec)) {
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (code == 0x80000027u || code == 0x2741u)
            got << r;
    }
    ASSERT_EQ(got.size(), 21);
    for (int b = 0; b < 7; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(uint32_t(got[3 * b]["code"].toDouble()), 0x80000027u);
        EXPECT_EQ(payload(got[3 * b]).toHex(), QByteArray(1, char(b)).toHex());
        EXPECT_EQ(uint32_t(got[3 * b + 1]["code"].toDouble()), 0x2741u);
        EXPECT_EQ(payload(got[3 * b + 1]).toHex(), QByteArray("ff0052425402ea"));
        EXPECT_EQ(uint32_t(got[3 * b + 2]["code"].toDouble()), 0x2741u);
        EXPECT_EQ(payload(got[3 * b + 2]).toHex(), QByteArray("5a0400534954504053"));
    }
}

// ---- round trips through the camera's record ----

TEST(RemoteConfigurationPeriphery, SerialAndHeatingRoundTripThroughTheCamera)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    {
        auto dialog = k.openDialog();
        QWidget *d = dialog.get();
        // The camera's record as filled: RS232 19200 8 1 'E', RS485 2400 8 1 'O' address 3,
        // heating mode 1 speed 2 display 1, -50 / 450 / 215.
        ASSERT_TRUE(waitFor([&] { return child<QLineEdit>(d, "_lineEditAddress_RS485")->text() == "3"; }));
        const struct
        {
            const char *name, *shown;
        } filled[] = {{"_lineEditDataBits_RS232", "8"}, {"_lineEditStopBits_RS232", "1"},
                      {"_lineEditParity_RS232", "69"},  {"_lineEditDataBits_RS485", "8"},
                      {"_lineEditParity_RS485", "79"},  {"_lineEditHeatingLowTemp", "-50.0"},
                      {"_lineEditHeatingHighTemp", "450.0"}, {"_lineEditHeatingCurTemp", "215.0"}};
        for (const auto &f : filled)
            EXPECT_EQ(child<QLineEdit>(d, f.name)->text(), QString::fromLatin1(f.shown)) << f.name;
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxBaud_RS232")->currentText(), "19200");
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxBaud_RS485")->currentText(), "2400");
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingMode")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingSpeed")->currentIndex(), -1); // speed 2: the box has no third entry
        EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingDisplay")->currentIndex(), 1);

        child<QComboBox>(d, "_comboBoxBaud_RS232")->setCurrentText("9600");
        child<QPushButton>(d, "_pushButtonSaveRS232")->click();
        child<QComboBox>(d, "_comboBoxBaud_RS485")->setCurrentText("57600");
        child<QLineEdit>(d, "_lineEditAddress_RS485")->setText("9");
        child<QPushButton>(d, "_pushButtonSaveRS485")->click();
        child<QComboBox>(d, "_comboBoxHeatingMode")->setCurrentIndex(2);
        child<QComboBox>(d, "_comboBoxHeatingSpeed")->setCurrentIndex(1);
        child<QComboBox>(d, "_comboBoxHeatingDisplay")->setCurrentIndex(0);
        child<QLineEdit>(d, "_lineEditHeatingLowTemp")->setText("-10.7");
        child<QLineEdit>(d, "_lineEditHeatingHighTemp")->setText("60");
        child<QPushButton>(d, "_btnApplyHeating")->click();
        ASSERT_TRUE(waitFor([&] { return k.requests(0x80000028).size() == 2 && k.requests(0x8000003C).size() == 1; }));
        auto port = [](uint8_t sel, int32_t protocol, int32_t baud, int32_t data, int32_t stop, int32_t parity,
                       int32_t address) {
            return QByteArray(1, char(sel)) + le32(protocol) + le32(baud) + le32(data) + le32(stop) + le32(parity) +
                   le32(address);
        };
        // RS232: only the baud is new; the other five words as the camera reported them.
        EXPECT_EQ(payload(k.requests(0x80000028)[0]).toHex(), port(3, 2, 9600, 8, 1, 'E', 2).toHex());
        EXPECT_EQ(payload(k.requests(0x80000028)[1]).toHex(), port(1, 3, 57600, 8, 1, 'O', 9).toHex());
        EXPECT_EQ(payload(k.requests(0x8000003C)[0]).toHex(), QByteArray("020100f63c"));
        dialog->close();
    }
    // The camera keeps what was sent: the next device record shows it in a new dialog.
    auto again = k.openDialog();
    QWidget *d = again.get();
    ASSERT_TRUE(waitFor([&] { return child<QLineEdit>(d, "_lineEditAddress_RS485")->text() == "9"; }));
    ASSERT_TRUE(waitFor([&] { return child<QComboBox>(d, "_comboBoxBaud_RS232")->currentText() == "9600"; }));
    EXPECT_EQ(child<QComboBox>(d, "_comboBoxBaud_RS485")->currentText(), "57600");
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditParity_RS232")->text(), "69");
    EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingMode")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingSpeed")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(d, "_comboBoxHeatingDisplay")->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditHeatingLowTemp")->text(), "-10.0");
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditHeatingHighTemp")->text(), "60.0");
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditHeatingCurTemp")->text(), "215.0");
}

TEST(RemoteConfigurationPeriphery, UnitIsReadBackFromTheCameraASecondLater)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto dialog = k.openDialog();
    QWidget *d = dialog.get();
    const int reads = k.requests(0x2769).size();
    child<QRadioButton>(d, "_radioButtonkelvin")->setChecked(true);
    child<QPushButton>(d, "_pushButtonSaveUnit")->click();
    ASSERT_TRUE(waitFor([&] { return k.requests(0x2771).size() == 1; }));
    EXPECT_EQ(payload(k.requests(0x2771).first()).toHex(), QByteArray("02"));
    // The page shows what the camera keeps, not what was clicked: the read-back checks Kelvin.
    child<QRadioButton>(d, "_radioButtonCelsius")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return k.requests(0x2769).size() == reads + 1; }));
    ASSERT_TRUE(waitFor([&] { return child<QRadioButton>(d, "_radioButtonkelvin")->isChecked(); }));
    // The read-back came after the write.
    QList<uint32_t> order;
    QList<double> times;
    for (const QJsonObject &r : CamSim::commandRequests(k.rec)) {
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (code == 0x2771u || code == 0x2769u) {
            order << code;
            times << r.value("t").toDouble();
        }
    }
    ASSERT_GE(order.size(), 2);
    EXPECT_EQ(order.mid(order.size() - 2), (QList<uint32_t>{0x2771u, 0x2769u}));
    // Not at once: the read waits for the camera to take the unit (a second; the lower bound
    // leaves room for a write that reached the camera late).
    EXPECT_GE(times.last() - times[times.size() - 2], 0.5);
}

// ---- PTZ save into the managed-device record ----

TEST(RemoteConfigurationPeriphery, PtzSaveSendsTheBaudAndKeepsTheSerialSettings)
{
    Pages k;
    ASSERT_NO_FATAL_FAILURE(k.startPages());
    auto device = PtrDeviceData::create();
    device->ptzProtocol = 0;
    auto dialog = k.openDialog(device);
    QWidget *d = dialog.get();
    const struct
    {
        const char *baud, *address;
        int protocolIndex;
        const char *rail;
        int wantProtocol, wantAddress, wantRail;
    } cases[] = {
        {"19200", "7", 1, "3", 1, 7, 3},
        {"2400", "x", 0, "12", 0, 0, 12},   // an address that is no number counts as 0
        {"115200", "31", -1, "", 0, 31, 0}, // no protocol chosen: the stored one stays
    };
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baud);
        child<QLineEdit>(d, "_lineEditBaudRate")->setText(c.baud);
        child<QLineEdit>(d, "_lineEditAddrCode")->setText(c.address);
        child<QComboBox>(d, "_comboBoxAgreementType")->setCurrentIndex(c.protocolIndex);
        child<QLineEdit>(d, "_lineEditAddrCodeTrackMachine")->setText(c.rail);
        child<QPushButton>(d, "_btnSavePtzInfo")->click();
        ++sent;
        ASSERT_TRUE(waitFor([&] { return k.requests(0x8000000E).size() == sent; }));
        EXPECT_EQ(payload(k.requests(0x8000000E).last()).toHex(), le32(QByteArray(c.baud).toInt()).toHex());
        EXPECT_EQ(device->baudRate, QByteArray(c.baud).toInt());
        EXPECT_EQ(device->ptzAddress, c.wantAddress);
        EXPECT_EQ(device->ptzProtocol, c.wantProtocol);
        EXPECT_EQ(device->railAddress, c.wantRail);
    }
}

// ---- alarm page settings ----

TEST(RemoteConfigurationPeriphery, AlarmPageChangesTheProgramSettingsAtOnce)
{
    EnableAlarmSound = false;
    AutoCapture = false;
    AlarmCaptureTime = 45;
    WidgetRemoteConfiguration dialog; // no session: the settings need none
    QWidget *d = &dialog;
    EXPECT_FALSE(child<QCheckBox>(d, "_checkBoxSoundAlarm")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, "_checkBoxAutoCapture")->isChecked());
    EXPECT_EQ(child<QSpinBox>(d, "_spinBoxCaptureIntervals")->value(), 45);
    EXPECT_EQ(AlarmCaptureTime, 45);
    child<QCheckBox>(d, "_checkBoxSoundAlarm")->click();
    EXPECT_TRUE(EnableAlarmSound);
    child<QCheckBox>(d, "_checkBoxAutoCapture")->click();
    EXPECT_TRUE(AutoCapture);
    child<QSpinBox>(d, "_spinBoxCaptureIntervals")->setValue(120);
    EXPECT_EQ(AlarmCaptureTime, 120);
    child<QCheckBox>(d, "_checkBoxSoundAlarm")->click();
    EXPECT_FALSE(EnableAlarmSound);
    // Unbound, the camera's alarm-out boxes send nothing and do not crash.
    child<QCheckBox>(d, "_checkBoxManualAlarmOut")->click();
    child<QCheckBox>(d, "_checkBoxManualAlarmOutEvent")->click();
    // A second dialog shows what the first set.
    WidgetRemoteConfiguration second;
    EXPECT_TRUE(child<QCheckBox>(&second, "_checkBoxAutoCapture")->isChecked());
    EXPECT_EQ(child<QSpinBox>(&second, "_spinBoxCaptureIntervals")->value(), 120);
}

// ---- recording plan ----

TEST(RemoteConfigurationPeriphery, RecordingPlanFillClearAndSave)
{
    auto device = PtrDeviceData::create();
    device->scheduleOn = false;
    device->scheduleRow1On = true;
    QByteArray start(CDeviceData::kScheduleBytes, '\0');
    start[1] = 1;       // Monday 00:30, normal
    start[2 * 144 + 48 * 2 + 5] = 1; // Wednesday 02:30, alarm
    device->weeklySchedule = start;
    ScheduledRecordingDir = "/old/plans";
    WidgetRemoteConfiguration dialog;
    dialog.SetDeviceData(device);
    QWidget *d = &dialog;
    KWidgetSchedule *grid = child<KWidgetSchedule>(d, "_widgetSchedule");
    EXPECT_EQ(grid->scheduleBytes(), start);
    EXPECT_FALSE(child<QWidget>(d, "_groupBoxRecordingPlan")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(d, "_lineEditScheduledRecordingDir")->text(), "/old/plans");

    child<QCheckBox>(d, "_checkBoxEnableRecordingPlan")->click();
    EXPECT_TRUE(child<QWidget>(d, "_groupBoxRecordingPlan")->isEnabled());
    // "Event" alone, then "Fill": the 336 event cells, the others as they were.
    child<QCheckBox>(d, "_checkBoxNormal")->click();
    child<QCheckBox>(d, "_checkBoxEvent")->click();
    child<QPushButton>(d, "_btnOccupy")->click();
    QByteArray cells = grid->scheduleBytes();
    int events = 0, others = 0;
    for (int i = 0; i < cells.size(); ++i)
        ((i % 144) / 48 == 1 ? events : others) += cells[i] ? 1 : 0;
    EXPECT_EQ(events, 336);
    EXPECT_EQ(others, 2);
    // "Clear" empties every kind.
    child<QPushButton>(d, "_btnClear")->click();
    EXPECT_EQ(grid->scheduleBytes(), QByteArray(CDeviceData::kScheduleBytes, '\0'));

    // Wednesday 13:30 to 14:00, normal: cell 315, drawn with the mouse.
    child<QCheckBox>(d, "_checkBoxEvent")->click();
    child<QCheckBox>(d, "_checkBoxNormal")->click();
    child<QRadioButton>(d, "_radioButtonDraw")->click();
    // A short drag inside the cell (row 6: Wednesday's normal row; column 27: 13:30).
    const QPoint from(50 + 27 * KWidgetSchedule::kCellSize + 3, 30 + 6 * KWidgetSchedule::kCellSize + 4);
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, from + QPoint(3, 2));
    cells = grid->scheduleBytes();
    EXPECT_EQ(cells.count('\1'), 1);
    EXPECT_EQ(cells.indexOf('\1'), 315);

    child<QLineEdit>(d, "_lineEditScheduledRecordingDir")->setText("/data/plans");
    child<QPushButton>(d, "_btnSaveTimeTable")->click();
    EXPECT_TRUE(device->scheduleOn);
    EXPECT_TRUE(device->scheduleRow1On);
    EXPECT_FALSE(device->scheduleRow2On);
    EXPECT_FALSE(device->scheduleRow3On);
    EXPECT_EQ(device->weeklySchedule, cells);
    EXPECT_EQ(ScheduledRecordingDir, "/data/plans");

    // Saved with the plan off: the cells and flags are kept all the same.
    child<QCheckBox>(d, "_checkBoxAlarm")->click();
    child<QCheckBox>(d, "_checkBoxEnableRecordingPlan")->click();
    EXPECT_FALSE(child<QWidget>(d, "_groupBoxRecordingPlan")->isEnabled());
    child<QPushButton>(d, "_btnSaveTimeTable")->click();
    EXPECT_FALSE(device->scheduleOn);
    EXPECT_TRUE(device->scheduleRow3On);
    EXPECT_EQ(device->weeklySchedule, cells);

    // Without a record, "Save" changes nothing.
    WidgetRemoteConfiguration bare;
    child<QLineEdit>(&bare, "_lineEditScheduledRecordingDir")->setText("/elsewhere");
    child<QPushButton>(&bare, "_btnSaveTimeTable")->click();
    EXPECT_EQ(ScheduledRecordingDir, "/data/plans");
}
