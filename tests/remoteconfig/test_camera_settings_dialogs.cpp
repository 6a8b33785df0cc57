// The camera settings dialogs bound to a kind-1 session against the camera simulator's
// configuration store: what they show, what they send, and what the camera then holds.

#include "CameraSettingsDialogs.h"
#include "CamSim.h"
#include "DialogTip.h"
#include "DlgInfraredImageSetting.h"
#include "DlgInfraredVideoSetting.h"
#include "DlgIrImageConfig.h"
#include "DlgMtAlarm.h"
#include "GuiSettingsFile.h"
#include "Kind1Session.h"
#include "MtAlarmDialog.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "RealInfoPacket.h"
#include "SessionAlarmPeers.h"
#include "TempAppDir.h"
#include "TempUnits.h"
#include "TipDialogRef.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtEndian>

#include <cmath>
#include <memory>

using SessionTest::Kind1Session;
using SessionTest::waitFor;

namespace {

// Request codes by which the tests count, order and pick out what the simulator recorded. Several
// have the top bit set, so they are kept as uint32_t; a signed 32-bit int could not hold
// 0x80000007.
constexpr uint32_t kEmissivity = 0x271A, kReflTemp = 0x271B, kDistance = 0x271D, kHumidity = 0x271E;
constexpr uint32_t kRevise = 0x2724, kTransmittance = 0x2739, kAllParams = 0x273A, kImageAlarm = 0x2736;
constexpr uint32_t kImgMode = 0x8, kCsc = 0x8000001B, kRawRate = 0x80000007, kProfile = 0x80000008;
constexpr uint32_t kBitRate = 0x80000009, kFrameRate = 0x8000000A, kRateMode = 0x80000025;

template <typename T> T *child(QWidget *w, const char *name)
{
    // Searches the whole subtree by object name, so a renamed widget in a dialog breaks the tests
    // at run time, not at compile time. A miss is recorded as a failure with the name and null is
    // returned; callers that use the result at once rely on the widget being there.
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QString text(QWidget *w, const char *edit) { return child<QLineEdit>(w, edit)->text(); }

// Types a value and presses the button that belongs to it. click() runs the connected slots before
// it returns, so a signal spy can be read on the next line, whereas a request to the camera still
// has to be waited for.
void setAndClick(QWidget *w, const char *edit, const QString &value, const char *button)
{
    child<QLineEdit>(w, edit)->setText(value);
    child<QPushButton>(w, button)->click();
}

// The recorder keeps request bodies as hex text. A request without a payload gives an empty array,
// which is why tests that index into the bytes assert the size first.
QByteArray payload(const QJsonObject &request) { return QByteArray::fromHex(request["payload"].toString().toLatin1()); }

// Both readers take little-endian values at any byte offset, aligned or not, and do no bounds
// check: the caller must know that at + 4 bytes exist.
float f32(const QByteArray &p, int at) { return qFromLittleEndian<float>(p.constData() + at); }
uint32_t u32(const QByteArray &p, int at) { return qFromLittleEndian<uint32_t>(p.constData() + at); }

// Overwrites four bytes in place, low byte first. The buffer must already reach past at + 4, so
// that four bytes replace four and the fields behind them keep their offsets.
void putU32(QByteArray &b, int at, uint32_t value)
{
    const uint32_t le = qToLittleEndian(value);
    b.replace(at, 4, reinterpret_cast<const char *>(&le), 4);
}

// Codes of the recorded requests, in order, among `codes`.
QList<uint32_t> sequence(const QString &rec, const QList<uint32_t> &codes)
{
    // Repeats are kept, so the size of the result is the number of matching requests and a control
    // that sent twice shows up as an extra entry.
    QList<uint32_t> out;
    for (const QJsonObject &r : CamSim::commandRequests(rec)) {
        // JSON numbers are doubles, which hold every 32-bit code exactly; toInt() would not fit
        // codes from 0x80000000 up.
        const uint32_t code = uint32_t(r["code"].toDouble());
        if (codes.contains(code))
            out << code;
    }
    return out;
}

// The display unit a test sets, put back afterwards.
struct DisplayUnit
{
    // The old unit is saved in the initialiser list, before the body overwrites the global. Tests
    // declare this ahead of the dialog, so the dialog is destroyed first and lives its whole life
    // under one unit, also when an ASSERT leaves the loop early.
    explicit DisplayUnit(int unit) : saved(TempUnit) { TempUnit = unit; }
    ~DisplayUnit() { TempUnit = saved; }
    int saved;
};

// Notices shown through the program's tip dialog.
struct Tips
{
    // The constructor body runs after both members are built and the destructor body before they
    // go, so the program's pointer refers to a living dialog for as long as it is set.
    Tips() { setTipDialog(&tip); }
    ~Tips() { setTipDialog(nullptr); }
    DialogTip tip;
    // Must stay below tip, because members are built in declaration order and the spy connects to
    // tip.
    QSignalSpy spy{&tip, &DialogTip::signalShowTip};
    int parameterErrors() const
    {
        // Counts over the whole life of the object, since the spy is not cleared. Tests therefore
        // compare with a running total instead of expecting 1 each time.
        int n = 0;
        for (const QList<QVariant> &args : spy)
            n += args.at(0).toString() == QLatin1String("Parameter error");
        return n;
    }
};

// A kind-1 session on a simulator that keeps its configuration and streams its real-time
// records, so what a request changed comes back as the camera reports it.
struct StoreCamera : Kind1Session
{
    void startStore(const QStringList &extra = {})
    {
        // A fatal assertion inside start() only returns from start(), so the macro is needed to
        // stop here as well. For the same reason each test wraps its call of startStore() in it.
        ASSERT_NO_FATAL_FAILURE(start(QStringList{"--config-store", "--udp-realinfo", "1,0,0", "--udp-realinfo-count",
                                                  "100000000", "--udp-realinfo-rate", "50"} +
                                      extra));
        // info() starts from zeroes, so an emissivity above 0.9 shows that a record has arrived;
        // the store begins at 0.95. Dialogs opened after this point find real values to show.
        ASSERT_TRUE(waitFor([this] { return info().stMtPara.Emissivity > 0.9f; })) << "no real-time record";
    }
    MT_IMG_INFO info() const
    {
        // Zeroed first, so that nothing undefined is compared if the session has not filled the
        // structure yet.
        MT_IMG_INFO i{};
        session.GetImgInfo(&i);
        return i;
    }
    // Goes through the recording again at each call and counts from the start of the session.
    // Where the session sends the same code on its own, a test has to take the count beforehand
    // and compare with that.
    int requests(uint32_t code) const { return CamSim::commandRequests(rec, code).size(); }
};

// A session that never connects, holding a real-time record the test chose.
struct RecordSession
{
    // Feeds one hand-built record through the session's own parser, so the dialogs read it from
    // the session just as they would a camera's. With no connection behind it, the tests look at
    // the dialog's signals instead of at recorded requests.
    explicit RecordSession(const MT_IMG_INFO &info)
    {
        session.SetDecoder(&decoder);
        RealInfoPacket packet;
        packet.info = info;
        const QByteArray bytes = packet.build();
        session.buildMeasureObjects(4, bytes.constData(), bytes.size());
    }
    // Declared before the session, which holds a pointer to it: members are destroyed in reverse
    // order, so the session goes first.
    FakeSessionDecoder decoder;
    PyranoThread session;
};

} // namespace

// ---- measurement parameters ----

TEST(MeasurementParameters, RawRateSelectsItsListItem)
{
    const struct
    {
        // The record carries tenths of a frame per second: 5 is item "0.5" and 250 is item "25". A
        // value of 20 means 2 frames a second, which the list does not offer, so the expected text
        // is empty.
        uint32_t tenths;
        const char *item;
    } cases[] = {{5, "0.5"}, {10, "1"}, {250, "25"}, {20, ""}, {0, "0"}};
    for (const auto &c : cases) {
        MT_IMG_INFO info = RealInfoPacket::defaultInfo();
        info.OriTransRatex10 = c.tenths;
        RecordSession s(info);
        std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(s.session, false));
        auto *combo = child<QComboBox>(d.get(), "_comboBoxRawFPS");
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.item)) << c.tenths;
        // An empty text alone could also be an item without a label; the index must be negative
        // exactly when no item is expected.
        EXPECT_EQ(combo->currentIndex() < 0, *c.item == '\0') << c.tenths;
    }
}

// Temperatures are shown in the display unit, the compensation as a difference; typed
// values go back in Celsius.
TEST(MeasurementParameters, UnitsConvertBothWays)
{
    const struct
    {
        int unit;
        // 20 °C is 20 * 1.8 + 32 = 68.0 °F and 293.15 K, shown as 293.1. The compensation is a
        // difference, so it is scaled without the offset: 2.0 becomes 3.6 in Fahrenheit and stays
        // 2.0 in Kelvin.
        const char *refl, *revise, *symbol;
    } cases[] = {{0, "20.0", "2.0", "℃"}, {1, "68.0", "3.6", "℉"}, {2, "293.1", "2.0", "K"}};
    for (const auto &c : cases) {
        DisplayUnit unit(c.unit);
        MT_IMG_INFO info = RealInfoPacket::defaultInfo();
        info.stMtPara.BKTemper = 20.0f;
        info.ReviseTemper = 2.0f;
        // The record holds humidity as a whole percentage, the dialog shows a fraction: 60 is
        // "0.60".
        info.stMtPara.Hum = 60;
        RecordSession s(info);
        std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(s.session, false));
        EXPECT_EQ(text(d.get(), "_lineEditBackgroundTemperature"), QString::fromUtf8(c.refl)) << c.unit;
        EXPECT_EQ(text(d.get(), "_lineEditTempRevise"), QString::fromLatin1(c.revise)) << c.unit;
        EXPECT_EQ(text(d.get(), "_lineEditRelativeHumidity"), "0.60");
        EXPECT_EQ(child<QLabel>(d.get(), "_labelBackgroundTemperature_Unit")->text(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(child<QLabel>(d.get(), "_labelTempRevise_Unit")->text(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(child<QLabel>(d.get(), "_labelDistance_Unit")->text(), "m");

        QSignalSpy refl(d.get(), &DlgInfraredImageSetting::signalSetBKTemper);
        QSignalSpy revise(d.get(), &DlgInfraredImageSetting::signalSetTempRevise);
        // Nothing was typed, so what goes out is the displayed text converted back. This shows
        // that opening the dialog and pressing a button does not shift the camera's value by more
        // than the rounding of the display.
        child<QPushButton>(d.get(), "_btnBackgroundTemperature")->click();
        child<QPushButton>(d.get(), "_btnTempRevise")->click();
        ASSERT_EQ(refl.count(), 1);
        ASSERT_EQ(revise.count(), 1);
        // The tolerance covers the one decimal on display: 293.1 K goes back as 19.95 °C, which is
        // 0.05 away from the original 20.
        EXPECT_NEAR(refl.at(0).at(0).toFloat(), 20.0f, 0.06f) << c.unit;
        EXPECT_NEAR(revise.at(0).at(0).toFloat(), 2.0f, 0.02f) << c.unit;
    }
}

// Out of range or not a number: "Parameter error", nothing sent; a camera rate without an
// item does not stop Apply, which keeps the camera's rate.
TEST(MeasurementParameters, BadFieldsAreRefused)
{
    Tips tips;
    MT_IMG_INFO info = RealInfoPacket::defaultInfo();
    info.stMtPara.Emissivity = 0.95f;
    info.OriTransRatex10 = 20; // no item for 2 frames a second
    info.ftTransCoff = 1.0f;
    RecordSession s(info);
    std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(s.session, false));
    QSignalSpy apply(d.get(), &DlgInfraredImageSetting::signalOneClickSettingSetting);
    QSignalSpy hum(d.get(), &DlgInfraredImageSetting::signalSetHum);
    QSignalSpy emissivity(d.get(), &DlgInfraredImageSetting::signalSetEmissivity);

    // Apply has to succeed once with all fields as filled. Only then does a refusal further down
    // point to the one field that was changed.
    child<QPushButton>(d.get(), "_btnOneClickSetting")->click();
    ASSERT_EQ(apply.count(), 1);
    // Argument 5 is the raw rate in frames per second, here the record's 20 tenths, although the
    // list has no selection.
    EXPECT_FLOAT_EQ(apply.at(0).at(5).toFloat(), 2.0f);

    const struct
    {
        const char *edit, *value, *button;
        QSignalSpy *spy;
    } cases[] = {{"_lineEditRelativeHumidity", "9", "_btnRelativeHumidity", &hum},
                 {"_lineEditEmissivity", "5", "_btnEmissivity", &emissivity},
                 {"_lineEditEmissivity", "", "_btnEmissivity", &emissivity}};
    // Each case adds two errors, one from the field's own button and one from Apply, so the three
    // cases end at six while the apply count stays at 1.
    int errors = 0;
    for (const auto &c : cases) {
        const QString kept = text(d.get(), c.edit);
        setAndClick(d.get(), c.edit, QString::fromLatin1(c.value), c.button);
        EXPECT_EQ(c.spy->count(), 0) << c.edit << " " << c.value;
        EXPECT_EQ(tips.parameterErrors(), ++errors);
        child<QPushButton>(d.get(), "_btnOneClickSetting")->click();
        EXPECT_EQ(apply.count(), 1) << c.edit << " " << c.value;
        EXPECT_EQ(tips.parameterErrors(), ++errors);
        // Puts the good text back, since a bad value left behind would make Apply fail in the next
        // case whatever that case tests.
        child<QLineEdit>(d.get(), c.edit)->setText(kept);
    }
}

TEST(MeasurementParameters, EmbeddedPageAndRawStreamWindow)
{
    RecordSession s(RealInfoPacket::defaultInfo());
    // The stack is declared before the page on purpose. Embedding makes it the page's parent, and
    // a parent deletes its remaining children; this way the page is destroyed first and removes
    // itself from the stack. The two pairs below follow the same order.
    QStackedWidget stack;
    DlgInfraredImageSetting page;
    page.embedAsPage(&stack);
    EXPECT_EQ(page.parentWidget(), &stack);
    EXPECT_TRUE(child<QWidget>(&page, "_widgetTopContainer")->isHidden());
    EXPECT_TRUE(child<QWidget>(&page, "_widgetBottomContainer")->isHidden());
    EXPECT_EQ(page.layout()->contentsMargins(), QMargins(70, 0, 0, 0));

    // Passing true here, where the other tests pass false, disables the six buttons that send a
    // single measurement value. The raw rate, Reset and Apply buttons stay enabled.
    std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(s.session, true));
    for (const char *b : {"_btnEmissivity", "_btnBackgroundTemperature", "_btnDistance", "_btnTempRevise",
                          "_btnRelativeHumidity", "_btnTransmittance"})
        EXPECT_FALSE(child<QPushButton>(d.get(), b)->isEnabled()) << b;
    for (const char *b : {"_btnRawFPS", "_btnYes", "_btnOneClickSetting"})
        EXPECT_TRUE(child<QPushButton>(d.get(), b)->isEnabled()) << b;

    QStackedWidget imageStack;
    DlgIrImageConfig image;
    image.embedAsPage(&imageStack);
    EXPECT_EQ(image.parentWidget(), &imageStack);
    for (const char *w : {"_widgetTopContainer", "_widgetBottomContainer", "_line"})
        EXPECT_TRUE(child<QWidget>(&image, w)->isHidden()) << w;

    QStackedWidget videoStack;
    DlgInfraredVideoSetting video;
    video.EmbedInto(&videoStack);
    EXPECT_TRUE(child<QWidget>(&video, "_widgetTopContainer")->isHidden());
    EXPECT_TRUE(child<QWidget>(&video, "_line")->isHidden());
    EXPECT_EQ(video.layout()->contentsMargins(), QMargins(70, 10, 0, 0));
}

// Each field sent on its own, the dialog closed and opened again: it shows what the camera
// now holds.
TEST(MeasurementParameters, EveryFieldRoundTripsThroughTheCamera)
{
    StoreCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    const struct
    {
        // Values are written exactly as the dialog formats them, such as "0.820" with three
        // decimals and "0.70" with two, because the reopened dialog is compared with these same
        // strings.
        const char *edit, *value, *button;
        uint32_t code;
    } cases[] = {{"_lineEditEmissivity", "0.820", "_btnEmissivity", kEmissivity},
                 {"_lineEditBackgroundTemperature", "31.5", "_btnBackgroundTemperature", kReflTemp},
                 {"_lineEditDistance", "7.5", "_btnDistance", kDistance},
                 {"_lineEditRelativeHumidity", "0.70", "_btnRelativeHumidity", kHumidity},
                 {"_lineEditTempRevise", "-1.5", "_btnTempRevise", kRevise},
                 {"_lineEditTransmittance", "0.80", "_btnTransmittance", kTransmittance}};
    {
        // Lives in a scope of its own, so the dialog is gone before the second one opens, and what
        // that one shows cannot be left over from these widgets.
        std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(k.session, false));
        EXPECT_EQ(text(d.get(), "_lineEditEmissivity"), "0.950");
        EXPECT_EQ(text(d.get(), "_lineEditDistance"), "3.0");
        EXPECT_EQ(child<QComboBox>(d.get(), "_comboBoxRawFPS")->currentText(), "25");
        for (const auto &c : cases) {
            setAndClick(d.get(), c.edit, QString::fromLatin1(c.value), c.button);
            // Waiting for each request before the next click keeps the sends apart, so a missing
            // one is reported under the field that caused it.
            EXPECT_TRUE(waitFor([&] { return k.requests(c.code) == 1; })) << c.edit;
        }
    }
    // A request being recorded does not mean the session knows the new value; that comes back with
    // a later real-time record. Opened too soon, the second dialog would be filled with the old
    // numbers. Humidity 0.70 comes back as 70, and transmittance needs a tolerance because it is a
    // float.
    ASSERT_TRUE(waitFor([&] {
        const MT_IMG_INFO i = k.info();
        return std::fabs(i.ftTransCoff - 0.8f) < 1e-4f && i.stMtPara.Hum == 70;
    }));
    std::unique_ptr<DlgInfraredImageSetting> again(CameraSettingsDialogs::measurementParameters(k.session, false));
    for (const auto &c : cases)
        EXPECT_EQ(text(again.get(), c.edit), QString::fromLatin1(c.value)) << c.edit;
}

// Apply sends all parameters at once, then compensation, transmittance and humidity; Reset
// shows the camera's defaults once they are back.
TEST(MeasurementParameters, ApplyThenReset)
{
    StoreCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    std::unique_ptr<DlgInfraredImageSetting> d(CameraSettingsDialogs::measurementParameters(k.session, false));
    child<QLineEdit>(d.get(), "_lineEditRelativeHumidity")->setText("0.6");
    child<QLineEdit>(d.get(), "_lineEditDistance")->setText("2.5");
    child<QLineEdit>(d.get(), "_lineEditEmissivity")->setText("0.5");
    child<QLineEdit>(d.get(), "_lineEditTempRevise")->setText("1.0");
    child<QPushButton>(d.get(), "_btnOneClickSetting")->click();
    const QList<uint32_t> order{kAllParams, kRevise, kTransmittance, kHumidity};
    // The first wait only counts the four requests; their order is checked separately, so a wrong
    // order gives a readable difference instead of a timeout.
    ASSERT_TRUE(waitFor([&] { return sequence(k.rec, order).size() == 4; }));
    EXPECT_EQ(sequence(k.rec, order), order);
    const QByteArray all = payload(CamSim::commandRequests(k.rec, kAllParams).at(0));
    // The offsets below rest on this size. Humidity 0.6 travels as 60 in byte 3, emissivity as a
    // float at 12, and the distance of 2.5 m in tenths, 25, at 24.
    ASSERT_EQ(all.size(), 28);
    EXPECT_EQ(uint8_t(all[3]), 60);
    EXPECT_EQ(u32(all, 24), 25u);
    EXPECT_FLOAT_EQ(f32(all, 12), 0.5f);
    // Reset is pressed only after the camera reports the applied distance. Otherwise a record from
    // before Apply, still holding 3.0 m, could pass for the result of the reset.
    ASSERT_TRUE(waitFor([&] { return k.info().stMtPara.ObjDistX10 == 25; }));

    child<QPushButton>(d.get(), "_btnYes")->click();
    ASSERT_TRUE(waitFor([&] { return k.requests(0x2738) == 1; }));
    // The field still reads "2.5" as typed, so "3.0" can appear only once the dialog has been
    // refilled after the reset.
    EXPECT_TRUE(waitFor([&] { return text(d.get(), "_lineEditDistance") == "3.0"; }, 10000));
    EXPECT_EQ(text(d.get(), "_lineEditEmissivity"), "0.950");
    EXPECT_EQ(text(d.get(), "_lineEditRelativeHumidity"), "0.45");
}

// ---- image configuration ----

TEST(ImageConfig, CscFromTheCameraMovesSlidersAndSendsNothing)
{
    StoreCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(k.session));
    QSignalSpy csc(d.get(), &DlgIrImageConfig::signal_imgCscAttr);
    EXPECT_EQ(child<QLabel>(d.get(), "_labelIDE_Value")->text(), "5");
    // The codec values come in a reply that may arrive after the dialog has opened, so the slider
    // is waited for and not read at once.
    ASSERT_TRUE(waitFor([&] { return child<QSlider>(d.get(), "_horizontalSliderBrightness_Codec")->value() == 30; }));
    EXPECT_EQ(child<QSlider>(d.get(), "_horizontalSliderContrast_Codec")->value(), 70);
    EXPECT_EQ(child<QLabel>(d.get(), "_labelBrightnessValue_Codec")->text(), "30");
    EXPECT_EQ(child<QLabel>(d.get(), "_labelContrastValue_Codec")->text(), "70");
    // Moving a slider from code raises the same change signal as a drag. If the dialog passed that
    // on, opening it would write the camera's values back to it; both the signal and the recorded
    // requests are checked for this.
    EXPECT_EQ(csc.count(), 0);
    EXPECT_EQ(k.requests(kCsc), 0);
    EXPECT_EQ(k.requests(kImgMode), 0);

    // "Sky-land mode" is mode 2, sent as a 32-bit number.
    child<QComboBox>(d.get(), "_cbImageMode")->setCurrentIndex(2);
    ASSERT_TRUE(waitFor([&] { return k.requests(kImgMode) == 1; }));
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kImgMode).at(0)), QByteArray::fromHex("02000000"));
}

// The image mode list shows the camera's own mode, taken from its DSP configuration; a
// camera whose record holds no mode of the list leaves it without a choice. Showing the mode
// sends nothing back.
TEST(ImageConfig, ImageModeShowsTheCamerasMode)
{
    constexpr uint32_t kGetDsp = 0x2769;
    struct Case
    {
        const char *name;
        QStringList args;
        uint32_t recordMode; // the image mode word the camera's record carries
        int shown;           // the list's current index
        QString text;
    };
    // Without --dsp-image-mode the record is the simulator's distinct byte pattern.
    const uint32_t pattern = 27u | 34u << 8 | 41u << 16 | 48u << 24;
    // The list has four items, so modes 0 to 3 map to the same index. Mode 4 is the first one past
    // the end and must give -1 instead of being clamped to the last item; the simulator's pattern
    // is far outside the list as well.
    const QList<Case> cases{
        {"default", {"--dsp-image-mode", "0"}, 0, 0, "Default"},
        {"hdr", {"--dsp-image-mode", "1"}, 1, 1, "HDR"},
        {"sky-land", {"--dsp-image-mode", "2"}, 2, 2, "Sky-land mode"},
        {"normal", {"--dsp-image-mode", "3"}, 3, 3, "Normal mode"},
        {"out of range", {"--dsp-image-mode", "4"}, 4, -1, ""},
        {"no mode", {}, pattern, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Kind1Session k;
        ASSERT_NO_FATAL_FAILURE(k.start(QStringList{"--remote-config"} + c.args));
        std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(k.session));
        QSignalSpy mode(d.get(), &DlgIrImageConfig::singal_imgMode);
        auto *box = child<QComboBox>(d.get(), "_cbImageMode");
        EXPECT_EQ(box->count(), 4);
        HaiSiTcpThead *ch = k.session.GetHaiSiTcpThead();
        // First the record itself is checked in the session, then the list. A failure here lies in
        // the transfer, a failure further down in how the dialog shows the mode.
        ASSERT_TRUE(waitFor([&] { return DSP_CONFIG_PARA_IMAGE::of(ch->dspConfig()).imageMode == c.recordMode; }))
            << "no DSP record";
        ASSERT_TRUE(waitFor([&] { return box->currentIndex() == c.shown; }, 10000));
        d->slot_UpdateImageMode(); // once more, whatever the queued one did
        EXPECT_EQ(box->currentIndex(), c.shown);
        EXPECT_EQ(box->currentText(), c.text);
        // The dialog set its own list, possibly twice, and neither time may that count as a choice
        // by the operator.
        EXPECT_EQ(mode.count(), 0);
        EXPECT_EQ(CamSim::commandRequests(k.rec, kImgMode).size(), 0);
        // The session reads the record when it connects too.
        EXPECT_GE(CamSim::commandRequests(k.rec, kGetDsp).size(), 1);
    }
}

// A mode the operator picks is the one the dialog shows when it opens again.
TEST(ImageConfig, PickedImageModeIsShownNextTime)
{
    Kind1Session k;
    ASSERT_NO_FATAL_FAILURE(k.start({"--remote-config", "--dsp-image-mode", "1"}));
    {
        std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(k.session));
        auto *box = child<QComboBox>(d.get(), "_cbImageMode");
        ASSERT_TRUE(waitFor([&] { return box->currentIndex() == 1; }));
        // Changing the index from code counts as a pick and sends the mode, so the dialog has to
        // tell its own filling of the list apart from a later change.
        box->setCurrentIndex(3);
        ASSERT_TRUE(waitFor([&] { return CamSim::commandRequests(k.rec, kImgMode).size() == 1; }));
        EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kImgMode).at(0)), QByteArray::fromHex("03000000"));
    }
    std::unique_ptr<DlgIrImageConfig> again(CameraSettingsDialogs::imageConfig(k.session));
    auto *box = child<QComboBox>(again.get(), "_cbImageMode");
    EXPECT_TRUE(waitFor([&] { return box->currentIndex() == 3; }));
    EXPECT_EQ(box->currentText(), "Normal mode");
}

// The slider ends at 100 and clamps what it is given, while the label must show the camera's
// number: a brightness of 150 leaves the slider at 100 and the label at "150".
TEST(ImageConfig, RecordValueAboveTheSliderRangeKeepsItsLabel)
{
    Kind1Session k;
    // A record made by hand: tag at offset 0, brightness at 4, contrast at 8, the rest zero.
    QByteArray config(100, '\0');
    putU32(config, 0, 0x51525642); // the record tag
    putU32(config, 4, 150);
    putU32(config, 8, 20);
    ASSERT_NO_FATAL_FAILURE(k.start({"--reply-hex", "0x80000022=0x1108:" + QString::fromLatin1(config.toHex())}));
    std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(k.session));
    // The wait is on the label because the slider can never reach 150.
    ASSERT_TRUE(waitFor([&] { return child<QLabel>(d.get(), "_labelBrightnessValue_Codec")->text() == "150"; }));
    EXPECT_EQ(child<QSlider>(d.get(), "_horizontalSliderBrightness_Codec")->value(), 100);
    EXPECT_EQ(child<QLabel>(d.get(), "_labelContrastValue_Codec")->text(), "20");
}

// A drag sends its steps coalesced; the last value always reaches the camera and every
// emitted value is one request.
TEST(ImageConfig, CscDragEndsWithItsLastValueInTheCamera)
{
    StoreCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(k.session));
    auto *slider = child<QSlider>(d.get(), "_horizontalSliderBrightness_Codec");
    ASSERT_TRUE(waitFor([&] { return slider->value() == 30; }));
    QSignalSpy csc(d.get(), &DlgIrImageConfig::signal_imgCscAttr);
    // Marks the handle as held, so the value changes that follow arrive as they would during a
    // drag with the mouse.
    slider->setSliderDown(true);
    for (int v = 0; v <= 100; ++v) {
        slider->setValue(v);
        // Lets timers and queued calls run between the steps, so values can go out during the drag
        // and not just at its end.
        QCoreApplication::processEvents();
    }
    slider->setSliderDown(false);
    // How many of the 101 steps are emitted depends on timing, so only a lower bound holds. What
    // is fixed is the last emission: brightness 100 with the contrast still at the camera's 70.
    ASSERT_GE(csc.count(), 1);
    EXPECT_EQ(csc.last().at(0).toInt(), 100);
    EXPECT_EQ(csc.last().at(1).toInt(), 70);
    // The count is taken again at each poll, so a value emitted late is included on both sides.
    ASSERT_TRUE(waitFor([&] { return k.requests(kCsc) == csc.count(); }));
    const QByteArray last = payload(CamSim::commandRequests(k.rec, kCsc).last());
    EXPECT_EQ(last, QByteArray::fromHex("004664")); // stream 0, contrast 70, brightness 100
    // The camera's own record says so.
    k.session.GetHaiSiTcpThead()->Send_GetImageConfig();
    EXPECT_TRUE(waitFor([&] { return k.session.GetHaiSiTcpThead()->imageConfig().brightness() == 100; }));
}

// These controls act on the local decoder and not on the camera, so the effect is checked right
// after the click, without a wait.
TEST(ImageConfig, EnhancementReachesTheDecoder)
{
    RecordSession s(RealInfoPacket::defaultInfo());
    // Set before the dialog is made, because the check box takes its first state from the decoder.
    s.decoder.enhance = false;
    std::unique_ptr<DlgIrImageConfig> d(CameraSettingsDialogs::imageConfig(s.session));
    auto *box = child<QCheckBox>(d.get(), "_checkBoxUseHasiEnhance");
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(s.decoder.enhance.load());
    child<QSlider>(d.get(), "_horizontalSliderHaisiEnhanceCoeff")->setValue(77);
    EXPECT_EQ(s.decoder.enhanceCoeff.load(), 77);
}

// ---- video encoding ----

TEST(VideoSetting, FillsSilentlyThenSendsEachChange)
{
    StoreCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    // The session itself announces the raw rate when it connects; only the dialog's own
    // requests count here.
    const QList<uint32_t> changes{kProfile, kBitRate, kFrameRate, kRateMode};
    // Waits until the session's own request is in the recording. If it came later, it would be
    // counted as one sent by the dialog.
    ASSERT_TRUE(waitFor([&] { return k.requests(kRawRate) == 1; }));
    const int rawBefore = 1;
    {
        // Set up by hand, and its controls are changed straight away. Nothing is checked in this
        // block; the empty sequence expected further down covers these changes too.
        DlgInfraredVideoSetting early;
        early.SetHaiSiTcpThead(k.session.GetHaiSiTcpThead());
        early.SetPyranoThread(&k.session);
        // Before any record the controls send nothing.
        child<QComboBox>(&early, "_comboBoxVideoBitRateType")->setCurrentIndex(2);
        child<QComboBox>(&early, "_comboBoxMaxVideoBitRate")->setCurrentIndex(3);
    }
    std::unique_ptr<DlgInfraredVideoSetting> d(CameraSettingsDialogs::videoSetting(k.session));
    auto *fps = child<QComboBox>(d.get(), "_comboBoxVideoFrameRate");
    // The frame rate list gets its 25 entries from the camera's record, so its length tells that
    // the dialog has been filled.
    ASSERT_TRUE(waitFor([&] { return fps->count() == 25; }));
    EXPECT_EQ(fps->currentText(), "25");
    EXPECT_EQ(child<QComboBox>(d.get(), "_comboBoxMaxVideoBitRate")->currentText(), "2048");
    EXPECT_EQ(child<QComboBox>(d.get(), "_comboBoxVideoBitRateType")->currentIndex(), 1);
    EXPECT_EQ(text(d.get(), "_lineEditVideoResolution"), "640x480");
    EXPECT_EQ(text(d.get(), "_lineEditVideoStreamType"), "Main Stream");
    EXPECT_EQ(sequence(k.rec, changes), QList<uint32_t>{}); // filling sent nothing
    EXPECT_EQ(k.requests(kRawRate), rawBefore);

    child<QComboBox>(d.get(), "_comboBoxVideoBitRateType")->setCurrentIndex(2); // "Constant"
    child<QComboBox>(d.get(), "_comboBoxMaxVideoBitRate")->setCurrentText("4096");
    fps->setCurrentText("12");
    child<QComboBox>(d.get(), "_comboBoxVideoEncodePerformance")->setCurrentIndex(2);
    child<QComboBox>(d.get(), "_comboBoxRawFrameRate")->setCurrentText("9");
    // The four codes are counted together and the raw rate apart, because the session has already
    // sent one of those itself.
    ASSERT_TRUE(waitFor([&] { return sequence(k.rec, changes).size() == 4 && k.requests(kRawRate) == rawBefore + 1; }));
    // The length is given because the second byte is zero and would otherwise end the string.
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kRateMode).at(0)), QByteArray("f\x00", 2));
    // The rate picked as 4096 is not sent as such: the first byte 0x20 is 32, and 32 * 128 = 4096.
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kBitRate).at(0)), QByteArray::fromHex("2000"));
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kProfile).at(0)), QByteArray::fromHex("0200"));
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kFrameRate).at(0)), QByteArray::fromHex("0c"));
    // Takes the last request, since the first one with this code is the session's announcement.
    EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kRawRate).last()), QByteArray::fromHex("09"));
    d.reset();

    // Opened again, the dialog shows what the camera now reports.
    std::unique_ptr<DlgInfraredVideoSetting> again(CameraSettingsDialogs::videoSetting(k.session));
    auto *fps2 = child<QComboBox>(again.get(), "_comboBoxVideoFrameRate");
    // Both conditions are needed: the list may already be full from a record that still has the
    // old rate.
    ASSERT_TRUE(waitFor([&] { return fps2->count() == 25 && fps2->currentText() == "12"; }));
    EXPECT_TRUE(waitFor([&] { return child<QComboBox>(again.get(), "_comboBoxRawFrameRate")->currentText() == "9"; }));
    EXPECT_EQ(child<QComboBox>(again.get(), "_comboBoxMaxVideoBitRate")->currentText(), "4096");
    EXPECT_EQ(child<QComboBox>(again.get(), "_comboBoxVideoBitRateType")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(again.get(), "_comboBoxVideoEncodePerformance")->currentIndex(), 2);
    // Filling the second dialog sent nothing either, so the totals are the same as after the five
    // changes.
    EXPECT_EQ(sequence(k.rec, changes).size(), 4);
    EXPECT_EQ(k.requests(kRawRate), rawBefore + 1);
}

// A camera whose maximum frame rate is 10 gets the list 1..25, and its record keeps 10.
TEST(VideoSetting, MaxFrameRateIsClampedInTheDialogOnly)
{
    Kind1Session k;
    QByteArray info(1704, '\0');
    // Start of the first video block in the device record. The fields below are relative to it, so
    // the frame rate is at 744 + 32 = 776 and its maximum at 744 + 52 = 796.
    const int video0 = 744;
    putU32(info, 0, 0x51525642);
    putU32(info, video0 + 32, 8);   // FrameRate
    putU32(info, video0 + 40, 1024); // MaxBitRate
    info[video0 + 48] = 'c';
    putU32(info, video0 + 52, 10); // MaxFrameRate
    ASSERT_NO_FATAL_FAILURE(k.start({"--reply-hex", "0x8000000F=0x100F:" + QString::fromLatin1(info.toHex())}));
    std::unique_ptr<DlgInfraredVideoSetting> d(CameraSettingsDialogs::videoSetting(k.session));
    auto *fps = child<QComboBox>(d.get(), "_comboBoxVideoFrameRate");
    ASSERT_TRUE(waitFor([&] { return fps->count() == 25; }));
    EXPECT_EQ(fps->itemText(0), "1");
    EXPECT_EQ(fps->itemText(24), "25");
    EXPECT_EQ(fps->currentText(), "8");
    // The dialog may widen the limit for its list, but not in the structures it got from the
    // session: both copies there must still say 10.
    EXPECT_EQ(k.session.GetHaiSiTcpThead()->videoConfig().MaxFrameRate, 10u);
    EXPECT_EQ(k.session.GetHaiSiTcpThead()->deviceInfo().video(0).MaxFrameRate, 10u);
}

// Raw rate 50 goes to the raw-frame link of a camera with that stream, else to the channel.
TEST(VideoSetting, RawRateRoute)
{
    for (const bool capability : {true, false}) {
        StoreCamera k;
        ASSERT_NO_FATAL_FAILURE(
            k.startStore({"--device-info", capability ? "caps=0x04,rawFps=25" : "caps=0x00,rawFps=25"}));
        std::unique_ptr<DlgInfraredVideoSetting> d(CameraSettingsDialogs::videoSetting(k.session));
        auto *raw = child<QComboBox>(d.get(), "_comboBoxRawFrameRate");
        ASSERT_TRUE(waitFor([&] { return raw->currentText() == "25"; }));
        // Taken after the dialog has shown the camera's 25, so requests made while connecting and
        // filling are already behind this count.
        const int before = k.requests(kRawRate);
        raw->setCurrentText("50");
        if (capability) {
            // The link stores the rate at once, so no wait is needed. The channel's request count
            // must then stay as it was.
            EXPECT_EQ(k.session.rawFrameLink()->frameRate(), 50);
        } else {
            ASSERT_TRUE(waitFor([&] { return k.requests(kRawRate) == before + 1; }));
            EXPECT_EQ(payload(CamSim::commandRequests(k.rec, kRawRate).last()), QByteArray::fromHex("32"));
        }
        EXPECT_EQ(k.requests(kRawRate), capability ? before : before + 1);
    }
}

// ---- measurement alarm ----

TEST(MtAlarm, SaveConvertsAndRefusesBadBounds)
{
    Tips tips;
    const struct
    {
        int unit;
        // Bounds expected in Celsius for typed values of 80 and 20. In Fahrenheit they are (80 -
        // 32) / 1.8 = 26.67 and (20 - 32) / 1.8 = -6.67.
        float high, low;
    } cases[] = {{0, 80.0f, 20.0f}, {1, 26.67f, -6.67f}};
    for (const auto &c : cases) {
        DisplayUnit unit(c.unit);
        MtAlarmDialog api;
        api.SetTempUnit(0); // the camera works in Celsius
        DlgMtAlarm &d = *api.dialog();
        EXPECT_EQ(child<QLabel>(&d, "_labelTemperature_Unit_3")->text(), TempUnitSymbol(c.unit));
        QSignalSpy saved(&d, &DlgMtAlarm::signal_SetImgaeAlarm);
        // The chosen type decides which pair of edits Save reads: type 3 uses the fields ending in
        // _Inter, type 4 further down those ending in _Out.
        child<QComboBox>(&d, "_comboBoxMtAlarmTypes")->setCurrentIndex(3); // "Alarm Inside Range"
        child<QLineEdit>(&d, "_lineEdit_HighTemp_Inter")->setText("80");
        child<QLineEdit>(&d, "_lineEdit_LowTemp_Inter")->setText("20");
        child<QPushButton>(&d, "_btnSave")->click();
        ASSERT_EQ(saved.count(), 1);
        EXPECT_EQ(saved.at(0).at(0).toInt(), 3);
        EXPECT_NEAR(saved.at(0).at(1).toFloat(), c.high, 0.01f);
        EXPECT_NEAR(saved.at(0).at(2).toFloat(), c.low, 0.01f);
    }
    const struct
    {
        // Text that is no number, a high bound below the low one, and an empty field. Each must
        // give one notice and no signal.
        const char *high, *low;
    } bad[] = {{"abc", "20"}, {"20", "80"}, {"", "1"}};
    int errors = 0;
    for (const auto &b : bad) {
        DlgMtAlarm d;
        QSignalSpy saved(&d, &DlgMtAlarm::signal_SetImgaeAlarm);
        child<QComboBox>(&d, "_comboBoxMtAlarmTypes")->setCurrentIndex(4);
        child<QLineEdit>(&d, "_lineEdit_HighTempAlarm_Out")->setText(b.high);
        child<QLineEdit>(&d, "_lineEdit_LowTempAlarm_Out")->setText(b.low);
        child<QPushButton>(&d, "_btnSave")->click();
        EXPECT_EQ(saved.count(), 0) << b.high << " " << b.low;
        EXPECT_EQ(tips.parameterErrors(), ++errors);
    }
}

// Saved through the session, the camera holds the alarm; the next dialog opened by the
// session shows its mode and both bounds.
TEST(MtAlarm, RoundTripThroughTheSession)
{
    StoreCamera k;
    SessionAlarmPeers peers;
    peers.mtAlarmDialog = CameraSettingsDialogs::mtAlarmDialogMaker();
    // Set before the session starts, so the maker is in place by the time the slot asks for a
    // dialog.
    k.session.setAlarmPeers(peers);
    ASSERT_NO_FATAL_FAILURE(k.startStore());
    // Looks for the dialog among the visible top-level windows, so one that is closed but not yet
    // deleted is passed over. On a timeout it returns null, which the callers assert against.
    auto openDialog = [&]() -> DlgMtAlarm * {
        k.session.slot_ShowDlg_MtAlarm();
        DlgMtAlarm *d = nullptr;
        waitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *a = qobject_cast<DlgMtAlarm *>(w); a && a->isVisible())
                    d = a;
            return d != nullptr;
        });
        return d;
    };
    DlgMtAlarm *d = openDialog();
    ASSERT_NE(d, nullptr);
    // Follows the first dialog until it is deleted; the plain pointer must not be used after Save.
    const QPointer<DlgMtAlarm> closed(d);
    child<QComboBox>(d, "_comboBoxMtAlarmTypes")->setCurrentIndex(3);
    child<QLineEdit>(d, "_lineEdit_HighTemp_Inter")->setText("80");
    child<QLineEdit>(d, "_lineEdit_LowTemp_Inter")->setText("20");
    // The session sets an alarm of its own when it connects; it may reach the camera after
    // the first real-time record, so it is waited for and the dialog's is the last.
    ASSERT_TRUE(waitFor([&] { return k.requests(kImageAlarm) >= 1; }));
    const int before = k.requests(kImageAlarm);
    child<QPushButton>(d, "_btnSave")->click();
    ASSERT_TRUE(waitFor([&] { return k.requests(kImageAlarm) == before + 1; }));
    const QByteArray p = payload(CamSim::commandRequests(k.rec, kImageAlarm).last());
    // The number on the wire is not the list index: index 3 is sent as 2, and the camera's 2 has
    // to come back as index 3 when the dialog opens again.
    ASSERT_EQ(p.size(), 24);
    EXPECT_EQ(u32(p, 0), 2u);
    EXPECT_EQ(u32(p, 4), 0x30u);
    EXPECT_FLOAT_EQ(f32(p, 8), 80.0f);
    EXPECT_FLOAT_EQ(f32(p, 12), 20.0f);
    // The second dialog is filled from what the camera reports, so its record has to carry the new
    // alarm type first.
    ASSERT_TRUE(waitFor([&] { return k.info().AlarmType.enAlarmType == 2; }));
    // Closed by Save, the dialog goes with the session's hold on it.
    ASSERT_TRUE(waitFor([&] { return closed.isNull(); }));

    DlgMtAlarm *again = openDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(child<QComboBox>(again, "_comboBoxMtAlarmTypes")->currentIndex(), 3);
    EXPECT_EQ(text(again, "_lineEdit_HighTemp_Inter"), "80.0");
    EXPECT_EQ(text(again, "_lineEdit_LowTemp_Inter"), "20.0");
    child<QPushButton>(again, "_btnNo")->click();
}

// The action controls change their settings at once; Cancel keeps them, and the next save of
// the settings file carries them.
TEST(MtAlarm, ActionsChangeAtOnceAndSurviveCancel)
{
    TempAppDir app;
    // The settings are globals shared by all tests in the program, so each one this test depends
    // on gets a known start value.
    AutoPopUp = true;
    SoundAlarm = true;
    AutoCapture = true;
    AutoRecord = false;
    RecordDelayTime = 400; // out of range: clamped and stored
    {
        DlgMtAlarm d;
        // The clamp takes place in the constructor and is written back to the setting, without any
        // control being touched.
        EXPECT_EQ(RecordDelayTime, 255);
        // A click toggles: sound goes from true to false and recording from false to true.
        // Pressing Cancel afterwards must not undo either.
        child<QCheckBox>(&d, "_checkBoxSoundAlarm")->click();
        child<QCheckBox>(&d, "_checkBoxAutoRecord")->click();
        child<QSpinBox>(&d, "_spinBoxVideoDelayTime")->setValue(42);
        child<QPushButton>(&d, "_btnNo")->click();
    }
    EXPECT_FALSE(SoundAlarm);
    EXPECT_TRUE(AutoRecord);
    saveGuiSettings();
    // Reads the file with the external jq program, which must be on the path, so the check does
    // not depend on the program's own reader. AutoPopUp was not touched and must still be true.
    QProcess jq;
    jq.start("jq", {"-c", ".Alarm | [.SoundAlarm, .AutoRecord, .RecordDelayTime, .AutoPopUp]", app.file("gui.json")});
    ASSERT_TRUE(jq.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), "[false,true,42,true]");
}
