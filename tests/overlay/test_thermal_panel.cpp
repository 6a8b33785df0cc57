// The thermal control panel driven as the live-view controller drives it at each refresh,
// and the operator's picks.
#include "MtStallLensInfo.h"
#include "ProgramSettings.h"
#include "PtzControlFake.h"
#include "WidgetOnlinePreview_ThermalControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Panel = WidgetOnlinePreview_ThermalControl;

// Builds a camera record byte by byte: four counts and indexes, six lower limits from byte 4, six
// upper limits from byte 16, then three names of 16 bytes from byte 28. Limits are in tenths of a
// degree, so range 2 has 0 and 3500, shown as 0~350. All six ranges are filled whatever rangeCount
// says.
MT_STALL_LENS_INFO stallInfo(int rangeCount, int current, int lensCount = 0, int lens = 0)
{
    uint8_t bytes[MT_STALL_LENS_INFO::kSize] = {};
    bytes[0] = uint8_t(lensCount);
    bytes[1] = uint8_t(lens);
    bytes[2] = uint8_t(rangeCount);
    bytes[3] = uint8_t(current);
    for (int i = 0; i < 6; ++i) {
        const int16_t lo = int16_t(-200 + 100 * i), hi = int16_t(1500 + 1000 * i);
        // Low byte first. Going through uint16_t keeps the bits of negative limits: -200 is 0xFF38
        // and is stored as 38 FF.
        bytes[4 + 2 * i] = uint8_t(uint16_t(lo) & 0xFF);
        bytes[5 + 2 * i] = uint8_t(uint16_t(lo) >> 8);
        bytes[16 + 2 * i] = uint8_t(uint16_t(hi) & 0xFF);
        bytes[17 + 2 * i] = uint8_t(uint16_t(hi) >> 8);
    }
    const char *names[3] = {"25mm", "广角镜头", "0123456789abcdefXYZ"};
    // Shorter names end at the zeros the array was filled with. The third is longer than its field
    // and is cut to 16 bytes, leaving no terminator.
    for (int i = 0; i < 3; ++i)
        std::memcpy(bytes + 28 + 16 * i, names[i], std::min<size_t>(16, std::strlen(names[i])));
    return MT_STALL_LENS_INFO::fromBytes(bytes);
}

class ThermalPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before the panel is built, so settings changed by an earlier test cannot
        // reach it.
        resetProgramSettings();
        panel = std::make_unique<Panel>();
        range = panel->findChild<QComboBox *>("_comboBoxMeasurementRange");
        rawRate = panel->findChild<QComboBox *>("_comboBoxRawRate");
        imageMode = panel->findChild<QComboBox *>("_comboBoxImageMode");
        lens = panel->findChild<QComboBox *>("_comboBoxLenType");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // four pointers without checking them.
        ASSERT_TRUE(range && rawRate && imageMode && lens);
    }

    // One refresh of the range-and-lens path, as the controller frames it.
    void refresh(const MT_STALL_LENS_INFO &info)
    {
        // While the flag is set, changes to the lists count as the camera's and are not sent back
        // as operator picks.
        panel->setUpdatingFromDevice(true);
        panel->updateRangeList(info, 0);
        panel->setUpdatingFromDevice(false);
    }

    // Owns the panel and, through it, the combo boxes; the raw pointers below are valid only as
    // long as it is.
    std::unique_ptr<Panel> panel;
    QComboBox *range = nullptr;
    QComboBox *rawRate = nullptr;
    QComboBox *imageMode = nullptr;
    QComboBox *lens = nullptr;
};

TEST_F(ThermalPanel, ConstructionFillsTheListsAndShowsOnlyTheRangeAndThreeButtons)
{
    EXPECT_EQ(range->count(), 2);
    EXPECT_EQ(range->itemText(0), QStringLiteral("-20~150 ℃"));
    EXPECT_EQ(range->itemText(1), QStringLiteral("0~300 ℃"));
    EXPECT_EQ(rawRate->count(), 14);
    EXPECT_EQ(rawRate->currentText(), QStringLiteral("0.0"));
    EXPECT_EQ(panel->findChild<QComboBox *>("_comboBoxFrameRate")->currentText(), QStringLiteral("25"));
    EXPECT_EQ(panel->findChild<QComboBox *>("_comboBoxBitRateStalls")->currentText(), QStringLiteral("2"));
    auto *emissivity = panel->findChild<QComboBox *>("_comboBoxEmissivity");
    ASSERT_EQ(emissivity->count(), 75);
    EXPECT_EQ(emissivity->itemText(0), QStringLiteral("Aluminum, polished (0.05)"));
    // The item data carries the emissivity as a number, so it need not be parsed out of the text.
    EXPECT_DOUBLE_EQ(emissivity->itemData(0).toDouble(), 0.05);
    EXPECT_EQ(emissivity->itemText(74), QStringLiteral("Zinc, sheet (0.20)"));
    EXPECT_DOUBLE_EQ(emissivity->itemData(74).toDouble(), 0.20);
    // isHidden tells whether a child was itself hidden, so it works although the panel is never
    // shown here; isVisible would be false for all of them.
    for (const char *shown : {"_pushButtonCalibrateCamera", "_btnRemoteConfiguration", "_btnSaveConfigFlash",
                              "_comboBoxMeasurementRange", "_labelMeasurementRange"})
        EXPECT_FALSE(panel->findChild<QWidget *>(shown)->isHidden()) << shown;
    for (const char *hidden : {"_pushButtonAutoAdjustFocus", "_pushButtonFocusFar", "_pushButtonFocusNear",
                               "_widgetCruise", "_btnConfigRange", "widget_5", "_labelImageMode", "_comboBoxLenType",
                               "widget_2", "widget_4", "_widgetGuoluCustom", "widget_3", "widget_7", "widget_6"})
        EXPECT_TRUE(panel->findChild<QWidget *>(hidden)->isHidden()) << hidden;
}

// Valid limits are converted to the unit: -20 and 150 become -4 and 302 in Fahrenheit. An upper
// limit of 20000, a lower one of -300 or a lower one above the upper makes the text fall back to a
// default, 0~300 for range 1 and -20~150 for range 3. The unknown unit 9 is shown as Celsius.
TEST_F(ThermalPanel, RangeTextsShowTheNumbersInTheUnitTheirSymbolNames)
{
    const struct
    {
        int range;
        float upper, lower;
        int unit;
        const char *text;
    } cases[] = {
        {0, 150, -20, 0, "-20~150 ℃"},   {1, 300, 0, 0, "0~300 ℃"},   {0, 150, -20, 1, "-4~302 ℉"},
        {1, 300, 0, 1, "32~572 ℉"},      {0, 150, -20, 2, "253.15~423.15 K"}, {2, 12.5f, -5, 0, "-5~12.5 ℃"},
        {1, 20000, 0, 0, "0~300 ℃"},     {3, 100, -300, 0, "-20~150 ℃"}, {1, 50, 50.005f, 0, "0~300 ℃"},
        {0, 150, -20, 9, "-20~150 ℃"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Panel::rangeText(c.range, c.upper, c.lower, c.unit), QString::fromUtf8(c.text)) << c.text;
    panel->updateRangeTexts(1);
    EXPECT_EQ(range->itemText(0), QStringLiteral("-4~302 ℉"));
    EXPECT_EQ(range->itemText(1), QStringLiteral("32~572 ℉"));
}

// The first refresh grows the list from two to three entries, and that rebuild starts a hold: ten
// refreshes leave index 0 although the camera reports 2, and the eleventh selects it. None of this
// may emit signal_SetStallIndex, or the camera's own state would be sent back to it.
TEST_F(ThermalPanel, RebuiltRangeListFollowsTheCameraAtTheEleventhRefreshSilently)
{
    QSignalSpy stall(panel.get(), &Panel::signal_SetStallIndex);
    const MT_STALL_LENS_INFO info = stallInfo(3, 2);
    for (int refreshNo = 1; refreshNo <= 10; ++refreshNo) {
        refresh(info);
        ASSERT_EQ(range->count(), 3);
        EXPECT_EQ(range->currentIndex(), 0) << refreshNo;
    }
    refresh(info);
    EXPECT_EQ(range->currentIndex(), 2);
    EXPECT_EQ(range->itemText(0), QStringLiteral("-20~150 ℃"));
    EXPECT_EQ(range->itemText(2), QStringLiteral("0~350 ℃"));
    EXPECT_EQ(stall.count(), 0);
}

TEST_F(ThermalPanel, OperatorRangePickIsSentOnceAndHeldForTenRefreshes)
{
    QSignalSpy stall(panel.get(), &Panel::signal_SetStallIndex);
    const MT_STALL_LENS_INFO info = stallInfo(3, 0);
    // Eleven refreshes use up the hold that follows the rebuild, so the ten counted below belong
    // to the pick alone.
    for (int i = 0; i < 11; ++i)
        refresh(info);
    ASSERT_EQ(range->currentIndex(), 0);
    ASSERT_EQ(stall.count(), 0);

    // Made outside the updating flag, so the panel takes it for an operator's pick and sends it.
    range->setCurrentIndex(1); // the operator
    ASSERT_EQ(stall.count(), 1);
    EXPECT_EQ(stall.at(0).at(0).toInt(), 1);
    for (int i = 0; i < 10; ++i) {
        refresh(info);
        EXPECT_EQ(range->currentIndex(), 1) << i;
    }
    // The camera still reports range 0, so once the hold is over the list returns to it, without
    // sending anything.
    refresh(info);
    EXPECT_EQ(range->currentIndex(), 0);
    EXPECT_EQ(stall.count(), 1);
}

// Unlike updateRangeList, setDeviceRanges does not hold an operator's pick: the reported range is
// selected at the first call. With a single range there is nothing to choose, so the box is
// disabled, but its second entry stays in the list with its old text.
TEST_F(ThermalPanel, ImageInformationPathSelectsTheReportedRangeAndLocksASingleRange)
{
    QSignalSpy stall(panel.get(), &Panel::signal_SetStallIndex);
    range->setCurrentIndex(1); // operator pick
    ASSERT_EQ(stall.count(), 1);
    panel->setUpdatingFromDevice(true);
    panel->setDeviceRanges(2, 0, -20, 150, 0, 300, 0);
    panel->setUpdatingFromDevice(false);
    EXPECT_EQ(range->currentIndex(), 0); // the reported range wins on this path
    EXPECT_EQ(stall.count(), 1);
    EXPECT_TRUE(range->isEnabled());

    panel->setUpdatingFromDevice(true);
    panel->setDeviceRanges(1, 0, -10, 120, 0, 0, 0);
    panel->setDeviceRanges(1, 5, -10, 120, 0, 0, 0); // beyond the list: ignored
    panel->setUpdatingFromDevice(false);
    EXPECT_EQ(range->itemText(0), QStringLiteral("-10~120 ℃"));
    EXPECT_EQ(range->itemText(1), QStringLiteral("0~300 ℃"));
    EXPECT_EQ(range->currentIndex(), 0);
    EXPECT_FALSE(range->isEnabled());
}

// The record has room for three names, so a lens count of 4 is not believed and the list is
// emptied rather than filled in part.
TEST_F(ThermalPanel, LensListFromTheRangeAndLensPart)
{
    refresh(stallInfo(2, 0, 3, 1));
    ASSERT_EQ(lens->count(), 3);
    EXPECT_EQ(lens->itemText(0), QStringLiteral("25mm"));
    EXPECT_EQ(lens->itemText(1), QStringLiteral("广角镜头"));
    EXPECT_EQ(lens->itemText(2), QStringLiteral("0123456789abcdef")); // all 16 bytes, no terminator
    refresh(stallInfo(2, 0, 4, 0));
    EXPECT_EQ(lens->count(), 0);
    // A range count outside 1..6 leaves the range list alone.
    refresh(stallInfo(7, 0));
    EXPECT_EQ(range->count(), 2);
}

// The camera reports tenths, so 250 selects 25.0. A pick of 8.0 is sent once and survives three
// refreshes; the fourth brings back the camera's rate.
TEST_F(ThermalPanel, RawRatePickIsSentAndHeldForThreeRefreshes)
{
    QSignalSpy raw(panel.get(), &Panel::signal_sendRawFps);
    auto refreshRate = [this](int tenths) {
        panel->setUpdatingFromDevice(true);
        panel->setRawFps(tenths);
        panel->setUpdatingFromDevice(false);
    };
    refreshRate(250);
    EXPECT_EQ(rawRate->currentText(), QStringLiteral("25.0"));
    EXPECT_EQ(raw.count(), 0);

    rawRate->setCurrentText(QStringLiteral("8.0")); // the operator
    ASSERT_EQ(raw.count(), 1);
    EXPECT_FLOAT_EQ(raw.at(0).at(0).toFloat(), 8.0f);
    for (int i = 0; i < 3; ++i) {
        refreshRate(250);
        EXPECT_EQ(rawRate->currentText(), QStringLiteral("8.0")) << i;
    }
    refreshRate(250);
    EXPECT_EQ(rawRate->currentText(), QStringLiteral("25.0"));
    // 75 would be 7.5, which the list lacks, so the selection stays as it was.
    refreshRate(75); // not in the list
    EXPECT_EQ(rawRate->currentText(), QStringLiteral("25.0"));
    EXPECT_EQ(raw.count(), 1);
}

// Camera numbers and list positions differ: camera mode 1 is item 2 and mode 3 is item 1. Modes
// without an item, such as 2 and 7, clear the selection. Both directions must be changed together.
TEST_F(ThermalPanel, ImageModesBothWays)
{
    QSignalSpy mode(panel.get(), &Panel::signal_SetImageMode);
    const struct
    {
        int camera;
        int item;
    } cases[] = {{0, 0}, {1, 2}, {3, 1}, {2, -1}, {0, 0}, {7, -1}};
    for (const auto &c : cases) {
        panel->setUpdatingFromDevice(true);
        panel->setImageMode(c.camera);
        panel->setUpdatingFromDevice(false);
        EXPECT_EQ(imageMode->currentIndex(), c.item) << c.camera;
    }
    EXPECT_EQ(mode.count(), 0);
    // The last camera mode left no selection, so choosing item 0 is a real change; a combo box
    // already at 0 would emit nothing.
    for (int item : {0, 1, 2}) {
        imageMode->setCurrentIndex(item);
    }
    ASSERT_EQ(mode.count(), 3);
    EXPECT_EQ(mode.at(0).at(0).toInt(), 0);
    EXPECT_EQ(mode.at(1).at(0).toInt(), 3);
    EXPECT_EQ(mode.at(2).at(0).toInt(), 1);
}

// Each click sends exactly once, even the second, which checks one box and unchecks the other.
// Setting values from code sends nothing, so four clicks make four signals.
TEST_F(ThermalPanel, GrayStretchAndIsothermExcludeEachOtherAndAlwaysSend)
{
    QSignalSpy boiler(panel.get(), &Panel::signal_GuoLuDingzhi);
    auto *gray = panel->findChild<QCheckBox *>("_checkBoxGrayStrecth");
    auto *iso = panel->findChild<QCheckBox *>("_checkBoxIsothermalDisplay");
    panel->findChild<QSpinBox *>("_spinBoxMinGrayStretch")->setValue(12);
    panel->findChild<QDoubleSpinBox *>("_doubleSpinBoxIsothermalDisplayMax")->setValue(80.5);
    iso->click();
    EXPECT_TRUE(iso->isChecked());
    gray->click();
    EXPECT_TRUE(gray->isChecked());
    EXPECT_FALSE(iso->isChecked());
    iso->click();
    EXPECT_FALSE(gray->isChecked());
    iso->click(); // both off: still sent
    ASSERT_EQ(boiler.count(), 4);
    const QList<QVariant> last = boiler.at(3);
    EXPECT_EQ(last.at(0).value<uchar>(), 0);
    EXPECT_EQ(last.at(1).value<uchar>(), 0);
    // Taken after the gray click: isothermal flag 0, gray flag 1, gray limits 12 and 255, the
    // colour, then the isothermal maximum before its minimum.
    const QList<QVariant> second = boiler.at(1);
    EXPECT_EQ(second.at(0).value<uchar>(), 0);
    EXPECT_EQ(second.at(1).value<uchar>(), 1);
    EXPECT_EQ(second.at(2).value<uchar>(), 12);
    EXPECT_EQ(second.at(3).value<uchar>(), 255);
    EXPECT_EQ(second.at(4).toUInt(), 0x00FF00u);
    EXPECT_FLOAT_EQ(second.at(5).toFloat(), 80.5f);
    EXPECT_FLOAT_EQ(second.at(6).toFloat(), 0.0f);

    // Emitted by hand, since setValue does not raise editingFinished; the end of an edit sends the
    // settings as well.
    emit panel->findChild<QSpinBox *>("_spinBoxMaxGrayStretch")->editingFinished();
    EXPECT_EQ(boiler.count(), 5);
}

TEST_F(ThermalPanel, IsothermColourCancelledChangesNothing)
{
    QSignalSpy boiler(panel.get(), &Panel::signal_GuoLuDingzhi);
    auto *pick = panel->findChild<QPushButton *>("_pushButtonSelectIsothermalColor");
    // An invalid colour is what a cancelled choice returns; it must neither replace the default
    // green nor send.
    panel->setColourChooser([](const QColor &) { return QColor(); });
    pick->click();
    EXPECT_EQ(boiler.count(), 0);
    EXPECT_EQ(panel->isothermColor(), QColor(0, 255, 0));
    panel->setColourChooser([](const QColor &) { return QColor(1, 2, 3); });
    pick->click();
    ASSERT_EQ(boiler.count(), 1);
    // Red is in the lowest byte: 1, 2, 3 gives 3 * 65536 + 2 * 256 + 1, the reverse of the usual
    // RGB order.
    EXPECT_EQ(boiler.at(0).at(4).toUInt(), 0x030201u);
    EXPECT_EQ(panel->findChild<QLabel *>("_labelIsothermal")->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(1, 2, 3));
}

TEST_F(ThermalPanel, CruiseHotKeySendsTheCruiseThenStopsAll)
{
    // Wired as the side panel area wires the PTZ panel.
    PtzControlFake ptz;
    // Both objects live in one thread, so the slots run during the emit and the recorded calls
    // show the order of the signals. The buttons count from 1, the cruises from 0.
    QObject::connect(panel.get(), &Panel::signal_DoCruise, &ptz, &PtzControlFake::slot_DoCruise);
    QObject::connect(panel.get(), &Panel::signal_StopAll_GuiDao, &ptz, &PtzControlFake::slot_StopAll_GuiDao);
    panel->findChild<QPushButton *>("_btnHotkey_Cruise1")->click();
    panel->findChild<QPushButton *>("_btnHotkey_Cruise2")->click();
    EXPECT_EQ(ptz.calls, QStringList({"DoCruise 0 0", "StopAll_GuiDao", "DoCruise 1 0", "StopAll_GuiDao"}));
}

TEST_F(ThermalPanel, ButtonsEmitTheirSignals)
{
    QSignalSpy calibrate(panel.get(), &Panel::signal_CalibrateCamera);
    QSignalSpy remote(panel.get(), &Panel::signal_RemoteConfiguration);
    QSignalSpy save(panel.get(), &Panel::signal_SaveConfig);
    QSignalSpy focus(panel.get(), &Panel::signal_FocusNear);
    QSignalSpy stop(panel.get(), &Panel::signal_FocusStop);
    QSignalSpy fps(panel.get(), &Panel::signal_sendVideoFps);
    QSignalSpy bitrate(panel.get(), &Panel::signal_sendBitRateStall);
    QSignalSpy stall(panel.get(), &Panel::signal_SetStallIndex);
    panel->findChild<QPushButton *>("_pushButtonCalibrateCamera")->click();
    panel->findChild<QPushButton *>("_btnRemoteConfiguration")->click();
    panel->findChild<QPushButton *>("_btnSaveConfigFlash")->click();
    panel->findChild<QPushButton *>("_btnSaveConfig")->click();
    // A click is a press and a release: the press starts the focus, the release stops it.
    panel->findChild<QPushButton *>("_pushButtonFocusNear")->click(); // press, release
    auto *frameRate = panel->findChild<QComboBox *>("_comboBoxFrameRate");
    panel->findChild<QPushButton *>("_btnSendVideoFps")->click();
    // Text that is no whole number is still sent, as 0.
    frameRate->setEditText(QStringLiteral("12x"));
    panel->findChild<QPushButton *>("_btnSendVideoFps")->click();
    panel->findChild<QPushButton *>("_btnSendBitRateStall")->click();
    // Sends the selected range again without a change of selection; the button is hidden, but
    // click works all the same.
    panel->findChild<QPushButton *>("_btnConfigRange")->click();
    EXPECT_EQ(calibrate.count(), 1);
    EXPECT_EQ(remote.count(), 1);
    EXPECT_EQ(save.count(), 2);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(stop.count(), 1);
    ASSERT_EQ(fps.count(), 2);
    EXPECT_EQ(fps.at(0).at(0).toInt(), 25);
    EXPECT_EQ(fps.at(1).at(0).toInt(), 0);
    ASSERT_EQ(bitrate.count(), 1);
    EXPECT_EQ(bitrate.at(0).at(0).toInt(), 2);
    ASSERT_EQ(stall.count(), 1);
    EXPECT_EQ(stall.at(0).at(0).toInt(), 0);
}

// showIfNotHidden goes by the flag from setPanelHidden, not by the widget's current state, so the
// first call leaves the panel hidden and the second shows it.
TEST_F(ThermalPanel, HiddenByTheOperatorStaysHidden)
{
    panel->hide();
    panel->setPanelHidden(true);
    panel->showIfNotHidden();
    EXPECT_TRUE(panel->isHidden());
    panel->setPanelHidden(false);
    panel->showIfNotHidden();
    EXPECT_FALSE(panel->isHidden());
    panel->setUpdatingFromDevice(true);
    // The reset must also end an update in progress, or later picks would be taken for the
    // camera's and not sent.
    panel->resetState();
    EXPECT_FALSE(panel->isUpdatingFromDevice());
}

TEST(MtStallLensInfoRecord, BytesRoundTripLittleEndian)
{
    uint8_t bytes[MT_STALL_LENS_INFO::kSize];
    // The pattern gives neighbouring bytes different values, so swapped or shifted fields show up.
    // Bytes 26 and 27 are 185 and 192, which make -16199, so the sign is tested too.
    for (size_t i = 0; i < sizeof(bytes); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    const MT_STALL_LENS_INFO r = MT_STALL_LENS_INFO::fromBytes(bytes);
    EXPECT_EQ(r.StallNum, bytes[2]);
    EXPECT_EQ(r.StallMinX10[0], int16_t(bytes[4] | bytes[5] << 8));
    EXPECT_EQ(r.StallMaxX10[5], int16_t(bytes[26] | bytes[27] << 8));
    uint8_t out[MT_STALL_LENS_INFO::kSize] = {};
    r.toBytes(out);
    EXPECT_EQ(std::memcmp(out, bytes, sizeof(bytes)), 0);
    EXPECT_EQ(r.lensName(3), QString());
}

} // namespace
