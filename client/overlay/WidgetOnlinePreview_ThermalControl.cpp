/*
 * Turns clicks and picks on the panel into Qt signals and writes the camera's reported range,
 * lens, raw rate and image mode back into the same combo boxes. Writing an index runs the same
 * change handlers as an operator's pick, so the handlers that emit check m_updatingFromDevice
 * first. The range, lens and raw-rate handlers arm skip counters, which the update methods use up,
 * one differing report at a time. Isotherm and gray-stretch controls share
 * slot_ReadySendGuoLuDingzhi(), which sends their whole state.
 */
#include "WidgetOnlinePreview_ThermalControl.h"

#include "ui_WidgetOnlinePreview_ThermalControl.h"

#include "MtStallLensInfo.h"
#include "PushButtonToolTip.h"
#include "QComboBoxNoWheel.h"
#include "SaveLog.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSpinBox>

#include <cmath>

namespace {

// The texts need exactly one decimal, since setRawFps() formats the camera's value that way and
// finds its item by text: 80 tenths becomes "8.0", which would not match an item written "8".
const char *const kRawRates[] = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0",
                                 "8.0", "12.0", "18.0", "20.0", "22.0", "25.0", "50.0"};

// Image-mode items in combo order and the camera's code of each.
constexpr int kImageModeOfItem[] = {0, 3, 1}; // Smart, Linear, HDR

} // namespace

WidgetOnlinePreview_ThermalControl::WidgetOnlinePreview_ThermalControl(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_ThermalControl)
{
    // The dialog reports a cancel as an invalid colour, which is what the colour button's slot
    // tests for.
    m_chooseColour = [](const QColor &initial) {
        return QColorDialog::getColor(initial, nullptr, QString(), QColorDialog::ColorDialogOptions());
    };
    // The form connects the on_<object>_<signal> slots by name.
    ui->setupUi(this);
    ui->_widgetCruise->hide();

    // The slots are already connected here, so the first addItem() moves the index from -1 to 0
    // and runs the range handler, which leaves m_rangeSkipCount at 10.
    ui->_comboBoxMeasurementRange->addItem(QStringLiteral("-20~150 ℃"));
    ui->_comboBoxMeasurementRange->addItem(QStringLiteral("0~300 ℃"));
    ui->_comboBoxMeasurementRange->setCurrentIndex(0);
    ui->_comboBoxMeasurementRange->setItemText(0, rangeText(0, 150, -20, 0));
    ui->_comboBoxMeasurementRange->setItemText(1, rangeText(1, 300, 0, 0));
    updateRangeTexts(0);

    fillEmissivityList();

    // on__btnSendVideoFps_clicked() parses the item text back to a number, so the items must stay
    // plain integers. The last one, 25, is preselected.
    for (int fps = 5; fps <= 25; ++fps)
        ui->_comboBoxFrameRate->addItem(QString::number(fps));
    ui->_comboBoxFrameRate->setCurrentIndex(ui->_comboBoxFrameRate->count() - 1);
    for (int level = 1; level <= 5; ++level)
        ui->_comboBoxBitRateStalls->addItem(QString::number(level));
    // Index 1 is level 2, as the level sent is the index plus one.
    ui->_comboBoxBitRateStalls->setCurrentIndex(1);

    ui->_pushButtonAutoAdjustFocus->setToolTip(UiTextTable::text(88));  // "Auto-focus"
    ui->_pushButtonFocusFar->setToolTip(UiTextTable::text(257));        // "Focus Far"
    ui->_pushButtonFocusNear->setToolTip(UiTextTable::text(255));       // "Focus Near"
    ui->_pushButtonCalibrateCamera->setToolTip(UiTextTable::text(258)); // "Calibrate Thermal Imager"

    for (const char *rate : kRawRates)
        ui->_comboBoxRawRate->addItem(QLatin1String(rate));
    // The items must follow the order of kImageModeOfItem, which is indexed by combo position for
    // both sending and showing a mode.
    ui->_comboBoxImageMode->addItem(UiTextTable::text(938)); // "Smart"
    ui->_comboBoxImageMode->addItem(UiTextTable::text(756)); // "Linear"
    ui->_comboBoxImageMode->addItem(QStringLiteral("HDR"));
    ui->_comboBoxRawRate->setCurrentIndex(0);

    ui->_btnRemoteConfiguration->setToolTip(UiTextTable::text(259)); // "Remote Config."
    ui->_btnSendRawFps->setToolTip(UiTextTable::text(486));          // "Set FPS of Temp. data flow"
    ui->_btnSendVideoFps->setToolTip(UiTextTable::text(487));        // "Set FPS of Video data flow"
    ui->_btnConfigRange->setToolTip(UiTextTable::text(488));         // "Set Measuring range"
    ui->_btnSendBitRateStall->setToolTip(UiTextTable::text(489));    // "Set video coding rate level"
    ui->_btnSaveConfig->setToolTip(UiTextTable::text(490));          // "Save To Flash"
    ui->_btnSaveConfigFlash->setToolTip(UiTextTable::text(260));     // "Save Params After Power Off"

    m_isothermColor = QColor(0, 255, 0);
    showIsothermColour();

    // editingFinished comes on Enter or loss of focus, so a number typed digit by digit is sent
    // once and not after each key.
    connect(ui->_spinBoxMinGrayStretch, &QSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(ui->_spinBoxMaxGrayStretch, &QSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(ui->_doubleSpinBoxIsothermalDisplayMin, &QDoubleSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(ui->_doubleSpinBoxIsothermalDisplayMax, &QDoubleSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);

    // The style pass finds labels, check boxes and combos through findChildren(), so it has to run
    // after setupUi(); a widget created later would miss these styles.
    InitStyle();

    // Only the range selector and the three icon buttons are offered.
    QWidget *const hidden[] = {ui->_pushButtonAutoAdjustFocus,
                               ui->_pushButtonFocusFar,
                               ui->_pushButtonFocusNear,
                               ui->line,
                               ui->_widgetCruise,
                               ui->groupBoxCruise,
                               ui->_widgetLogFunction,
                               ui->_btnConfigRange,
                               ui->_labelFrameRate,
                               ui->widget_5,
                               ui->_labelImageMode,
                               ui->_widgetMeasurementRange_2,
                               ui->_labelLenType,
                               ui->_comboBoxLenType,
                               ui->_labelBitRateStalls,
                               ui->widget_2,
                               ui->_labelRawRate,
                               ui->widget_4,
                               ui->_widgetGuoluCustom,
                               ui->widget_3,
                               ui->_labelEmissivity,
                               ui->widget_7,
                               ui->widget_6};
    // Hidden controls stay in the form, so the update methods go on writing to them without
    // checking whether they are shown.
    for (QWidget *w : hidden)
        w->hide();
    // Filling the range and raw-rate lists above armed their counters with 10 and 3. Without this
    // reset, that many differing camera reports would be held back at the start.
    m_rangeSkipCount = m_rawRateSkipCount = m_lensSkipCount = 0;
    m_updatingFromDevice = false;
    initTexts();
}

WidgetOnlinePreview_ThermalControl::~WidgetOnlinePreview_ThermalControl()
{
    // Only the struct of widget pointers is freed here; the widgets themselves are children of
    // this panel and go with it.
    delete ui;
}

void WidgetOnlinePreview_ThermalControl::InitStyle()
{
    setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents{background-color:rgb(49,49,49);}"
                                 "QScrollArea{background-color:rgb(49,49,49);border:none;}"));
    const QString labelStyle =
        QStringLiteral("QWidget{color:rgb(255,255,255)}QWidget:disabled{color:rgb(128,128,128)}");
    for (QLabel *lb : findChildren<QLabel *>())
        lb->setStyleSheet(labelStyle);
    for (QCheckBox *cb : findChildren<QCheckBox *>())
        cb->setStyleSheet(labelStyle);

    const QString folder = QStringLiteral(":/Image/res/热像仪控制/");
    // The two-argument arg() fills %1 and %2 wherever they occur, so one folder and one name give
    // all three pictures. The files must end in _normal, _over and _down.
    auto icon = [&folder](QPushButton *b, const QString &name) {
        b->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1%2_normal.png);}"
                                        "QPushButton:hover{border-image:url(%1%2_over.png);}"
                                        "QPushButton:pressed{border-image:url(%1%2_down.png);}")
                             .arg(folder, name));
    };
    icon(ui->_pushButtonAutoAdjustFocus, QStringLiteral("自动聚焦"));
    icon(ui->_pushButtonFocusFar, QStringLiteral("聚焦远"));
    icon(ui->_pushButtonFocusNear, QStringLiteral("聚焦近"));
    icon(ui->_pushButtonCalibrateCamera, QStringLiteral("校准"));
    icon(ui->_btnRemoteConfiguration, QStringLiteral("远程配置"));
    icon(ui->_btnSaveConfigFlash, QStringLiteral("保存"));
    // Without the pictures the icon buttons still need to be seen and hit.
    for (QPushButton *b : {static_cast<QPushButton *>(ui->_pushButtonCalibrateCamera),
                           static_cast<QPushButton *>(ui->_btnRemoteConfiguration),
                           static_cast<QPushButton *>(ui->_btnSaveConfigFlash)})
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton{background-color:rgb(80,80,80);}"));

    const QString applyStyle = QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/云台控制/预置点调用_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/云台控制/预置点调用_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/云台控制/预置点调用_down.png);}");
    for (QPushButton *b : {ui->_btnConfigRange, ui->_btnSendVideoFps, ui->_btnSendBitRateStall, ui->_btnSendRawFps, ui->_btnSendEmissivity})
        b->setStyleSheet(applyStyle);

    const QString comboStyle = QStringLiteral(
        "QComboBox{color:rgb(255,255,255);background-color:rgb(60,60,60);"
        "border-image:url(:/Image/res/热像仪控制/combox_bg.png)}"
        "QComboBox::drop-down{border:24px;border-image:url(:/Image/res/热像仪控制/drop-down_normal.png)}"
        "QComboBox:disabled{color:rgb(128,128,128)}");
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setStyleSheet(comboStyle);

    const QString cruiseStyle = QStringLiteral("QPushButton{color:rgb(160,160,160);}QPushButton:checked{color:red;}");
    ui->_btnHotkey_Cruise1->setStyleSheet(cruiseStyle);
    ui->_btnHotkey_Cruise2->setStyleSheet(cruiseStyle);

    const QString spinStyle = QStringLiteral("color:white;background-color:rgb(49,49,49)");
    ui->_spinBoxMinGrayStretch->setStyleSheet(spinStyle);
    ui->_spinBoxMaxGrayStretch->setStyleSheet(spinStyle);
    ui->_doubleSpinBoxIsothermalDisplayMin->setStyleSheet(spinStyle);
    ui->_doubleSpinBoxIsothermalDisplayMax->setStyleSheet(spinStyle);
}

void WidgetOnlinePreview_ThermalControl::initTexts()
{
    ui->_labelMeasurementRange->setText(UiTextTable::text(473)); // "Measuring range"
    ui->_labelImageMode->setText(UiTextTable::text(123));        // "Image mode"
    ui->_labelBitRateStalls->setText(UiTextTable::text(121));    // "Bitrate level"
    ui->_labelRawRate->setText(UiTextTable::text(474));          // "Raw (FPS)"
    ui->_labelLenType->setText(UiTextTable::text(412));          // "Lens"
}

// Each item shows the whole table text and carries the number from its closing brackets as item
// data, so "Aluminum, polished (0.05)" holds 0.05.
void WidgetOnlinePreview_ThermalControl::fillEmissivityList()
{
    // The anchor at the end accepts only the last brackets, with blanks allowed after them, so
    // brackets inside a material name are passed over.
    static const QRegularExpression value(QStringLiteral("\\(([0-9.]+)\\)\\s*$"));
    // "Aluminum, polished (0.05)" to "Zinc, sheet (0.20)".
    for (int n = 491; n <= 565; ++n) {
        const QString text = UiTextTable::text(n);
        const QRegularExpressionMatch m = value.match(text);
        // A text without such a number still gets an item, with 0.0 as its data, which keeps the
        // item index equal to n - 491.
        ui->_comboBoxEmissivity->addItem(text, m.hasMatch() ? m.captured(1).toDouble() : 0.0);
    }
    ui->_comboBoxEmissivity->setCurrentIndex(0);
}

// The pixmap is a snapshot of m_isothermColor, so this must be called after each change of the
// colour or the label keeps showing the old one.
void WidgetOnlinePreview_ThermalControl::showIsothermColour()
{
    QPixmap swatch(60, 21);
    swatch.fill(m_isothermColor);
    ui->_labelIsothermal->setPixmap(swatch);
}

QString WidgetOnlinePreview_ThermalControl::rangeText(int range, float upper, float lower, int unit)
{
    // The check is made in Celsius, before conversion, so the display unit cannot affect it.
    // Bounds of 0 and 0 differ by less than 0.01 and become 0~300 for range 1 and -20~150 for
    // range 0.
    if (lower < -273.0f || upper > 10000.0f || std::fabs(lower - upper) < 0.01f) {
        lower = range == 1 ? 0.0f : -20.0f;
        upper = range == 1 ? 300.0f : 150.0f;
    }
    // The 'g' format drops trailing zeros, so 150.0 reads "150" while 37.5 stays "37.5".
    return QStringLiteral("%1~%2 %3")
        .arg(QString::number(double(CelsiusToUnit(lower, unit)), 'g', 6),
             QString::number(double(CelsiusToUnit(upper, unit)), 'g', 6), TempUnitSymbol(unit));
}

void WidgetOnlinePreview_ThermalControl::setConnected(bool) {}

// Afterwards the next differing camera report is taken at once, and the handlers emit again even
// if the updating flag was still set.
void WidgetOnlinePreview_ThermalControl::resetState()
{
    m_rangeSkipCount = m_rawRateSkipCount = m_lensSkipCount = 0;
    m_updatingFromDevice = false;
}

// setItemText() renames an item without moving the current index, so this sends no range command
// and leaves the range counter alone. The first two items go back to the built-in bounds until the
// camera's own are written again.
void WidgetOnlinePreview_ThermalControl::updateRangeTexts(int unit)
{
    if (ui->_comboBoxMeasurementRange->count() > 0)
        ui->_comboBoxMeasurementRange->setItemText(0, rangeText(0, 150, -20, unit));
    if (ui->_comboBoxMeasurementRange->count() > 1)
        ui->_comboBoxMeasurementRange->setItemText(1, rangeText(1, 300, 0, unit));
    // The next updateRangeList() with a lens count of 1 to 3 builds this list again.
    if (ui->_comboBoxLenType->count() > 0)
        ui->_comboBoxLenType->clear();
}

void WidgetOnlinePreview_ThermalControl::selectRangeIndex(int index)
{
    if (index >= ui->_comboBoxMeasurementRange->count() || index == ui->_comboBoxMeasurementRange->currentIndex())
        return;
    // While the counter is above zero, a differing index costs one count instead of moving the
    // selection. An index that agrees has returned above and costs nothing.
    if (m_rangeSkipCount < 1)
        ui->_comboBoxMeasurementRange->setCurrentIndex(index);
    else
        --m_rangeSkipCount;
}

// The item texts are brought up to date before the selection, because the last step compares and
// selects by text.
void WidgetOnlinePreview_ThermalControl::setDeviceRanges(int rangeCount, int rangeIndex, float aMin, float aMax,
                                                         float bMin, float bMax, int unit)
{
    QComboBox *combo = ui->_comboBoxMeasurementRange;
    const QString a = rangeText(0, aMax, aMin, unit);
    const QString b = rangeText(1, bMax, bMin, unit);
    if (combo->count() > 0 && combo->itemText(0) != a)
        combo->setItemText(0, a);
    if (combo->count() > 1 && combo->itemText(1) != b)
        combo->setItemText(1, b);
    selectRangeIndex(rangeIndex);
    // The camera's reported range wins here whatever the skip counter holds.
    if (rangeIndex >= 0 && rangeIndex < combo->count() && combo->currentText() != combo->itemText(rangeIndex))
        combo->setCurrentText(combo->itemText(rangeIndex));
    // With a single range there is nothing to choose, so the selector is locked.
    if (rangeCount == 1 && combo->isEnabled())
        combo->setEnabled(false);
}

// Call this with m_updatingFromDevice set: clear() and the first addItem() both move the current
// index, and the range handler would otherwise send those steps to the camera as commands.
void WidgetOnlinePreview_ThermalControl::updateRangeList(const MT_STALL_LENS_INFO &info, int unit)
{
    QComboBox *ranges = ui->_comboBoxMeasurementRange;
    const int rangeCount = info.StallNum;
    // A count outside 1 to 6 leaves the range list as it was. The lens list below differs: a count
    // outside 1 to 3 empties it.
    if (rangeCount >= 1 && rangeCount <= 6) {
        if (ranges->count() != rangeCount) {
            ranges->clear();
            for (int i = 0; i < rangeCount; ++i)
                ranges->addItem(QStringLiteral("unknown"));
        }
        for (int i = 0; i < rangeCount; ++i) {
            // The bounds arrive in tenths of a degree: 1500 and -200 become 150 and -20. The
            // position i also picks the default bounds if the pair is implausible.
            const QString text = rangeText(i, info.StallMaxX10[i] / 10.0f, info.StallMinX10[i] / 10.0f, unit);
            if (ranges->itemText(i) != text)
                ranges->setItemText(i, text);
        }
        if (ranges->currentIndex() != int(info.StallNo)) {
            // After the operator picks item 1 the counter is 10, so ten calls reporting item 0
            // only count down and the eleventh moves the selection back. A reported index past the
            // end of the list selects nothing.
            if (m_rangeSkipCount < 1)
                ranges->setCurrentIndex(info.StallNo < rangeCount ? int(info.StallNo) : -1);
            else
                --m_rangeSkipCount;
        }
    }

    QComboBox *lenses = ui->_comboBoxLenType;
    const int lensCount = info.LensNum;
    if (lensCount >= 1 && lensCount <= 3) {
        // Rebuilding runs the lens handler too, but that one only arms m_lensSkipCount and emits
        // nothing.
        if (lenses->count() != lensCount) {
            lenses->clear();
            for (int i = 0; i < lensCount; ++i)
                lenses->addItem(QStringLiteral("unknown"));
        }
        for (int i = 0; i < lensCount; ++i) {
            const QString name = info.lensName(i);
            if (lenses->itemText(i) != name)
                lenses->setItemText(i, name);
        }
        if (lenses->currentIndex() != int(info.LensNo)) {
            if (m_lensSkipCount < 1)
                lenses->setCurrentIndex(info.LensNo < lensCount ? int(info.LensNo) : -1);
            else
                --m_lensSkipCount;
        }
    } else if (lenses->count() > 0) {
        lenses->clear();
    }
}

void WidgetOnlinePreview_ThermalControl::setRawFps(int tenths)
{
    // 250 tenths becomes "25.0" and finds that item. A rate without an item, such as 70, leaves a
    // non-editable combo unchanged.
    const QString text = QString::number(tenths / 10.0, 'f', 1);
    if (ui->_comboBoxRawRate->currentText() == text)
        return;
    if (m_rawRateSkipCount < 1)
        ui->_comboBoxRawRate->setCurrentText(text);
    else
        --m_rawRateSkipCount;
}

// Looks the camera's code up in kImageModeOfItem: 3 gives item 1 and 1 gives item 2, while an
// unlisted code gives -1 and clears the selection. No skip counter is used, so the reported mode
// shows at once.
void WidgetOnlinePreview_ThermalControl::setImageMode(int mode)
{
    int item = -1;
    for (int i = 0; i < 3; ++i)
        if (kImageModeOfItem[i] == mode)
            item = i;
    if (ui->_comboBoxImageMode->currentIndex() != item)
        ui->_comboBoxImageMode->setCurrentIndex(item);
}

// Lets a caller bring the panel up without overriding setPanelHidden(true).
void WidgetOnlinePreview_ThermalControl::showIfNotHidden()
{
    if (!m_hiddenByUser)
        show();
}

void WidgetOnlinePreview_ThermalControl::resizeEvent(QResizeEvent *event)
{
    ui->scrollArea->move(0, 0);
    // setFixedSize() pins the scroll area to one size, so it has to be renewed at each resize of
    // the panel.
    ui->scrollArea->setFixedSize(event->size());
    QWidget::resizeEvent(event);
}

void WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi()
{
    // Red sits in the lowest byte and blue in the third: the default green (0, 255, 0) gives
    // 0x00FF00 and pure red gives 0x0000FF.
    const uint colour = uint(m_isothermColor.red()) | uint(m_isothermColor.green()) << 8 |
                        uint(m_isothermColor.blue()) << 16;
    // The gray pair goes out minimum first, but the isotherm pair maximum first. The mask keeps
    // the low eight bits, which is what a uchar holds.
    emit signal_GuoLuDingzhi(ui->_checkBoxIsothermalDisplay->isChecked() ? 1 : 0,
                             ui->_checkBoxGrayStrecth->isChecked() ? 1 : 0, uchar(ui->_spinBoxMinGrayStretch->value() & 0xFF),
                             uchar(ui->_spinBoxMaxGrayStretch->value() & 0xFF), colour,
                             float(ui->_doubleSpinBoxIsothermalDisplayMax->value()),
                             float(ui->_doubleSpinBoxIsothermalDisplayMin->value()));
}

// The pressed and released slots do the focus work.
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_clicked() {}
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_clicked() {}
// Pressing emits a start signal and releasing a stop signal shared by both directions, so the
// focus can be driven for as long as the button is held.
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_pressed() { emit signal_FocusNear(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_released() { emit signal_FocusStop(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_pressed() { emit signal_FocusFar(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_released() { emit signal_FocusStop(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonAutoAdjustFocus_clicked() { emit signal_FocusAuto(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonCalibrateCamera_clicked() { emit signal_CalibrateCamera(); }
void WidgetOnlinePreview_ThermalControl::on__btnRemoteConfiguration_clicked() { emit signal_RemoteConfiguration(); }
void WidgetOnlinePreview_ThermalControl::on__btnSynchronize_clicked() { emit signal_debugSynchronize(); }
void WidgetOnlinePreview_ThermalControl::on__btnSaveConfig_clicked() { emit signal_SaveConfig(); }
// Both save buttons end in the same signal, so a receiver cannot tell which was pressed.
void WidgetOnlinePreview_ThermalControl::on__btnSaveConfigFlash_clicked() { emit signal_SaveConfig(); }

void WidgetOnlinePreview_ThermalControl::on__btnSendVideoFps_clicked()
{
    bool ok = false;
    const int fps = ui->_comboBoxFrameRate->currentText().toInt(&ok, 10);
    // A text that is not a whole number goes out as 0.
    emit signal_sendVideoFps(ok ? fps : 0);
}

void WidgetOnlinePreview_ThermalControl::on__btnSendBitRateStall_clicked()
{
    // Index 1 sends level 2, and an empty selection (-1) sends 0.
    emit signal_sendBitRateStall(ui->_comboBoxBitRateStalls->currentIndex() + 1);
}

void WidgetOnlinePreview_ThermalControl::on__btnSendRawFps_clicked()
{
    emit signal_sendRawFps(ui->_comboBoxRawRate->currentText().toFloat());
}

void WidgetOnlinePreview_ThermalControl::on__btnConfigRange_clicked()
{
    // Sends the shown range even when the index has not changed, a case in which the change
    // handler does not run.
    emit signal_SetStallIndex(ui->_comboBoxMeasurementRange->currentIndex());
}

void WidgetOnlinePreview_ThermalControl::on__checkBoxSpecialDebug_clicked()
{
    emit signal_startSpecialDebug(ui->_checkBoxSpecialDebug->isChecked());
}

// The click has already toggled the key, so isChecked() gives the new state. Only one path can
// stay lit, as switching one on unchecks the other.
void WidgetOnlinePreview_ThermalControl::cruiseClicked(int path, QPushButton *key, QPushButton *other)
{
    const bool on = key->isChecked();
    // setChecked() raises no clicked signal, so the other key's slot does not run and no stop goes
    // out for its path.
    if (on)
        other->setChecked(false);
    emit signal_DoCruise(path, on);
    if (!on)
        emit signal_StopAll_GuiDao();
}

void WidgetOnlinePreview_ThermalControl::on__btnHotkey_Cruise1_clicked()
{
    cruiseClicked(0, ui->_btnHotkey_Cruise1, ui->_btnHotkey_Cruise2);
}

void WidgetOnlinePreview_ThermalControl::on__btnHotkey_Cruise2_clicked()
{
    cruiseClicked(1, ui->_btnHotkey_Cruise2, ui->_btnHotkey_Cruise1);
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxMeasurementRange_currentIndexChanged(int index)
{
    // The counter is armed before the flag is checked, so an index moved by a refresh arms it too.
    // The raw-rate handler returns first and counts only changes made outside a refresh.
    m_rangeSkipCount = 10;
    if (!m_updatingFromDevice)
        emit signal_SetStallIndex(index);
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxRawRate_currentIndexChanged(int)
{
    if (m_updatingFromDevice)
        return;
    m_rawRateSkipCount = 3;
    emit signal_sendRawFps(ui->_comboBoxRawRate->currentText().toFloat());
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxImageMode_currentIndexChanged(int index)
{
    // Index -1 arrives when setImageMode() clears the selection; the bounds also keep the lookup
    // inside the three table entries.
    if (m_updatingFromDevice || index < 0 || index > 2)
        return;
    emit signal_SetImageMode(kImageModeOfItem[index]);
}

// A lens pick sends no command; the counter only holds the shown choice against the next ten
// differing reports.
void WidgetOnlinePreview_ThermalControl::on__comboBoxLenType_currentIndexChanged(int) { m_lensSkipCount = 10; }

void WidgetOnlinePreview_ThermalControl::on__checkBoxGrayStrecth_clicked(bool checked)
{
    // setChecked() raises no clicked signal, so the other slot stays quiet and the single send
    // below carries both final states.
    if (checked)
        ui->_checkBoxIsothermalDisplay->setChecked(false);
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__checkBoxIsothermalDisplay_clicked(bool checked)
{
    // Mirrors the gray-stretch slot: after a click at most one of the two is on, and both may be
    // off.
    if (checked)
        ui->_checkBoxGrayStrecth->setChecked(false);
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__pushButtonSelectIsothermalColor_clicked()
{
    // An empty chooser gives an invalid colour and so counts as a cancel: the old colour stays and
    // nothing is sent.
    const QColor chosen = m_chooseColour ? m_chooseColour(m_isothermColor) : QColor();
    if (!chosen.isValid())
        return;
    // The colour is stored first because both the swatch and the sent state read m_isothermColor.
    m_isothermColor = chosen;
    showIsothermColour();
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__btnOpenLogDir_clicked() { SaveLog::instance()->OpenExplore(); }
