#include "RemoteConfigDspPages.h"

#include "LittleEndian.h"
#include "UiTextTable.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QVariant>

#include <cstring>

namespace {

// Each control keeps what the last load reported and what it then showed.
const char kReported[] = "dspReported";
const char kShown[] = "dspShown";

bool stillShown(const QWidget *w, const QVariant &now) { return w->property(kShown) == now; }

} // namespace

RemoteConfigDspPages::RemoteConfigDspPages(Ui::WidgetRemoteConfiguration *form) : ui(form) {}

QVector<QWidget *> RemoteConfigDspPages::applyButtons() const
{
    return {ui->_btnApplyDspGeneral, ui->_btnApplyDspImageSettings, ui->_btnFocusSettins, ui->_btnZoomSettins,
            ui->_btnGotoDspPreset,   ui->_btnSetDspPreset,          ui->_btnRemoveDspPreset, ui->_btnApplyGrayAlarm,
            ui->_brnApplyDspProtect, ui->_brnApplyCrossCursor};
}

void RemoteConfigDspPages::iniDspCtrls()
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("WidgetRemoteConfiguration", text); };
    ui->_labelLanguage->setText(UiTextTable::text(663)); // "Language"
    ui->_labelTempAccuracy->setText(UiTextTable::text(863)); // "Temp. Accuracy"
    ui->_labelTempGui->setText(UiTextTable::text(862)); // "Temp. Markers"
    ui->_labelImageMode->setText(UiTextTable::text(123)); // "Image mode"
    ui->_labelTimeDomainFilterValue->setText(UiTextTable::text(865)); // "Time Domain Filter Value"
    ui->_labelSpatialFilterValue->setText(UiTextTable::text(866)); // "Spatial Filter Value"
    ui->_labelIDE_Enhance->setText(UiTextTable::text(867)); // "IDE Enhance"
    ui->_labelImagePoloar->setText(UiTextTable::text(868)); // "Image Poloar"
    ui->_labelPseudoColor->setText(UiTextTable::text(221)); // "Color code index"
    ui->_labelZoomValue->setText(UiTextTable::text(869)); // "Zoom Value"
    ui->_labelGain->setText(UiTextTable::text(870)); // "Gain"
    ui->_labelBright->setText(UiTextTable::text(871)); // "Bright"
    ui->_labelImageMirroring->setText(UiTextTable::text(793)); // "Mirroring"

    const auto fill = [&tr](QComboBox *box, std::initializer_list<const char *> items) {
        for (const char *item : items)
            box->addItem(tr(item));
    };
    fill(ui->_cbTempGui, {"Visible", "Invisible"});
    fill(ui->_comboBoxImageMode, {"Default", "HDR", "Sky-land mode", "Normal mode"});
    fill(ui->_comboBoxImagePoloar, {"Black hot", "White hot"});
    fill(ui->_cbPseudoColor, {"Black hot", "White hot", "Iron oxide red", "Rainbow", "Lava", "Rainbow enhanced",
                              "Melted metal", "Blue-red", "Amber"});
    fill(ui->_cbImageMirroring, {"Closed", "Left And Right", "Up And Down", "Center"});
    for (QComboBox *box : {ui->_cbFocusSettinsPotentiometer, ui->_cbZoomSettinsPotentiometer, ui->_cbDspGrayAlarm,
                           ui->_cbDspAutoTracking, ui->_cbDspProtectHighTemp})
        fill(box, {"Disable", "Enable"});
    fill(ui->_cbDspPresetType, {"Zoom", "Focus", "Zoom & Focus", "Zoom completion -> Auto Focus"});
    fill(ui->_cbCrossCursor, {"Invisible", "Visible"});
    for (QComboBox *box : {ui->_cbFocusSettinsDirection, ui->_cbZoomSettinsDirection})
        fill(box, {"\u2190", "\u2192", "Unknown"});

    // Shown, never changed by the operator; their reported values still go back.
    ui->_comboBoxImagePoloar->setEnabled(false);
    ui->_cbFocusSettinsDirection->setEnabled(false);
    ui->_cbZoomSettinsDirection->setEnabled(false);
    ui->_spinBoxFocusSettinsPosition->setReadOnly(true);
    ui->_spinBoxZoomSettinsPosition->setReadOnly(true);

    // The form's defaults are not the camera's: nothing is applied before its record came.
    for (QWidget *button : applyButtons())
        button->setEnabled(false);
}

void RemoteConfigDspPages::showIndex(QComboBox *box, int reported)
{
    box->setCurrentIndex(reported >= 0 && reported < box->count() ? reported : -1);
    box->setProperty(kReported, reported);
    box->setProperty(kShown, box->currentIndex());
}

void RemoteConfigDspPages::showInt(QSpinBox *box, int reported)
{
    box->setValue(reported);
    box->setProperty(kReported, reported);
    box->setProperty(kShown, box->value());
}

void RemoteConfigDspPages::showFloat(QDoubleSpinBox *box, float reported)
{
    box->setValue(double(reported));
    box->setProperty(kReported, reported);
    box->setProperty(kShown, box->value());
}

int RemoteConfigDspPages::indexOf(QComboBox *box, int reportedFallback) const
{
    if (!m_hasRecord || stillShown(box, box->currentIndex()))
        return box->property(kReported).isValid() ? box->property(kReported).toInt() : reportedFallback;
    return box->currentIndex();
}

int RemoteConfigDspPages::intOf(QSpinBox *box, int reportedFallback) const
{
    if (!m_hasRecord || stillShown(box, box->value()))
        return box->property(kReported).isValid() ? box->property(kReported).toInt() : reportedFallback;
    return box->value();
}

float RemoteConfigDspPages::floatOf(QDoubleSpinBox *box, float reportedFallback) const
{
    if (!m_hasRecord || stillShown(box, box->value()))
        return box->property(kReported).isValid() ? box->property(kReported).toFloat() : reportedFallback;
    return float(box->value());
}

void RemoteConfigDspPages::load(const DSP_CONFIG_PARA &record)
{
    m_record = record;
    m_hasRecord = true;
    const uint8_t *b = record.bytes;
    showIndex(ui->_cbDspLanguage, int(LittleEndian::u32(b + 8)));
    showFloat(ui->_doubleSpinBoxDspTempAccuracy, LittleEndian::f32(b + 12));
    showIndex(ui->_cbTempGui, LittleEndian::u16(b + 16));

    const DSP_CONFIG_PARA_IMAGE image = DSP_CONFIG_PARA_IMAGE::of(record);
    showIndex(ui->_comboBoxImageMode, int(image.imageMode));
    showInt(ui->_spinBoxTimeDomainFilterValue, int(image.timeFilter));
    showInt(ui->_spinBoxSpatialFilterValue, int(image.spatialFilter));
    showInt(ui->_spinBoxIDE_Enhance, int(image.ideEnhance));
    showIndex(ui->_comboBoxImagePoloar, int(image.polarity));
    showIndex(ui->_cbPseudoColor, int(image.pseudoColor));
    showFloat(ui->_doubleSpinBoxZoomValue, image.zoom);
    showInt(ui->_spinBoxGain, image.gain);
    showInt(ui->_spinBoxBright, image.brightness);
    showIndex(ui->_cbImageMirroring, image.mirroring);

    const DSP_CONFIG_PARA_HT_ALARM alarm = DSP_CONFIG_PARA_HT_ALARM::of(record);
    showIndex(ui->_cbDspGrayAlarm, alarm.grayAlarm);
    showIndex(ui->_cbDspAutoTracking, alarm.autoTrack);
    showFloat(ui->_doubleSpinBoxDspAlarmValue, alarm.alarmValue);
    showInt(ui->_spinBoxCoefficient, int(alarm.coefficient));

    const DSP_CONFIG_PARA_FOCUS_LENS focus = DSP_CONFIG_PARA_FOCUS_LENS::of(record);
    showInt(ui->_spinBoxFocusSettinsFarLimit, focus.farLimit);
    showInt(ui->_spinBoxFocusSettinsNearLimit, focus.nearLimit);
    showInt(ui->_spinBoxFocusSettinsPosition, focus.position);
    showIndex(ui->_cbFocusSettinsPotentiometer, focus.potentiometer);
    showInt(ui->_spinBoxDefaultSpeed, int(focus.defaultSpeed));
    showIndex(ui->_cbFocusSettinsDirection, int(focus.direction));

    const DSP_CONFIG_PARA_ZOOM_LENS zoom = DSP_CONFIG_PARA_ZOOM_LENS::of(record);
    showInt(ui->_spinBoxZoomSettinsFarLimit, zoom.farLimit);
    showInt(ui->_spinBoxZoomSettinsNearLimit, zoom.nearLimit);
    showInt(ui->_spinBoxZoomSettinsPosition, zoom.position);
    showIndex(ui->_cbZoomSettinsPotentiometer, zoom.potentiometer);
    showIndex(ui->_cbZoomSettinsDirection, int(zoom.direction));

    const DSP_CONFIG_PARA_HT_PROTECT protect = DSP_CONFIG_PARA_HT_PROTECT::of(record);
    showIndex(ui->_cbDspProtectHighTemp, protect.enable);
    showInt(ui->_spinBoxDspProtectSensitivity, protect.sensitivity);
    showInt(ui->_spinBoxDspProtectContinueTime, protect.continueTime);
    showInt(ui->_spinBoxDspProtectPauseTime, protect.pauseTime);
    showInt(ui->_spinBoxDspProtectTime, protect.protectTime);

    const DSP_CONFIG_PARA_CROSS_INFO cross = DSP_CONFIG_PARA_CROSS_INFO::of(record);
    showIndex(ui->_cbCrossCursor, cross.enable);
    showInt(ui->_spinBoxCrossCursor_X, cross.x);
    showInt(ui->_spinBoxCrossCursor_Y, cross.y);
    ui->_checkBoxAutoSave->setChecked(cross.autoSave != 0);

    for (QWidget *button : applyButtons())
        button->setEnabled(true);
}

char RemoteConfigDspPages::language() const
{
    return char(indexOf(ui->_cbDspLanguage, int(LittleEndian::u32(m_record.bytes + 8))));
}

float RemoteConfigDspPages::accuracy() const
{
    return floatOf(ui->_doubleSpinBoxDspTempAccuracy, LittleEndian::f32(m_record.bytes + 12));
}

bool RemoteConfigDspPages::tempMarkersHidden() const { return ui->_cbTempGui->currentIndex() > 0; }

DSP_CONFIG_PARA_IMAGE RemoteConfigDspPages::image() const
{
    const DSP_CONFIG_PARA_IMAGE was = DSP_CONFIG_PARA_IMAGE::of(m_record);
    DSP_CONFIG_PARA_IMAGE p{};
    p.imageMode = uint32_t(indexOf(ui->_comboBoxImageMode, int(was.imageMode)));
    p.timeFilter = uint32_t(intOf(ui->_spinBoxTimeDomainFilterValue, int(was.timeFilter)));
    p.spatialFilter = uint32_t(intOf(ui->_spinBoxSpatialFilterValue, int(was.spatialFilter)));
    p.ideEnhance = uint32_t(intOf(ui->_spinBoxIDE_Enhance, int(was.ideEnhance)));
    p.polarity = uint32_t(indexOf(ui->_comboBoxImagePoloar, int(was.polarity)));
    p.pseudoColor = uint32_t(indexOf(ui->_cbPseudoColor, int(was.pseudoColor)));
    p.zoom = floatOf(ui->_doubleSpinBoxZoomValue, was.zoom);
    p.gain = uint16_t(intOf(ui->_spinBoxGain, was.gain));
    p.brightness = uint16_t(intOf(ui->_spinBoxBright, was.brightness));
    p.mirroring = uint16_t(indexOf(ui->_cbImageMirroring, was.mirroring));
    return p;
}

DSP_CONFIG_PARA_FOCUS_LENS RemoteConfigDspPages::focusLens() const
{
    const DSP_CONFIG_PARA_FOCUS_LENS was = DSP_CONFIG_PARA_FOCUS_LENS::of(m_record);
    DSP_CONFIG_PARA_FOCUS_LENS p{};
    p.farLimit = uint16_t(intOf(ui->_spinBoxFocusSettinsFarLimit, was.farLimit));
    p.nearLimit = uint16_t(intOf(ui->_spinBoxFocusSettinsNearLimit, was.nearLimit));
    p.position = was.position; // read-only: the camera's own
    p.potentiometer = uint16_t(indexOf(ui->_cbFocusSettinsPotentiometer, was.potentiometer));
    p.defaultSpeed = uint32_t(intOf(ui->_spinBoxDefaultSpeed, int(was.defaultSpeed)));
    p.direction = was.direction; // read-only
    return p;
}

DSP_CONFIG_PARA_ZOOM_LENS RemoteConfigDspPages::zoomLens() const
{
    const DSP_CONFIG_PARA_ZOOM_LENS was = DSP_CONFIG_PARA_ZOOM_LENS::of(m_record);
    DSP_CONFIG_PARA_ZOOM_LENS p{};
    p.farLimit = uint16_t(intOf(ui->_spinBoxZoomSettinsFarLimit, was.farLimit));
    p.nearLimit = uint16_t(intOf(ui->_spinBoxZoomSettinsNearLimit, was.nearLimit));
    p.position = was.position;
    p.potentiometer = uint16_t(indexOf(ui->_cbZoomSettinsPotentiometer, was.potentiometer));
    p.direction = was.direction;
    return p;
}

DSP_CONFIG_PARA_HT_ALARM RemoteConfigDspPages::htAlarm() const
{
    const DSP_CONFIG_PARA_HT_ALARM was = DSP_CONFIG_PARA_HT_ALARM::of(m_record);
    DSP_CONFIG_PARA_HT_ALARM p{};
    p.grayAlarm = uint16_t(indexOf(ui->_cbDspGrayAlarm, was.grayAlarm));
    p.autoTrack = uint16_t(indexOf(ui->_cbDspAutoTracking, was.autoTrack));
    p.alarmValue = floatOf(ui->_doubleSpinBoxDspAlarmValue, was.alarmValue);
    p.coefficient = uint32_t(intOf(ui->_spinBoxCoefficient, int(was.coefficient)));
    return p;
}

DSP_CONFIG_PARA_HT_PROTECT RemoteConfigDspPages::htProtect() const
{
    const DSP_CONFIG_PARA_HT_PROTECT was = DSP_CONFIG_PARA_HT_PROTECT::of(m_record);
    DSP_CONFIG_PARA_HT_PROTECT p{};
    p.enable = uint16_t(indexOf(ui->_cbDspProtectHighTemp, was.enable));
    p.sensitivity = uint16_t(intOf(ui->_spinBoxDspProtectSensitivity, was.sensitivity));
    p.continueTime = uint16_t(intOf(ui->_spinBoxDspProtectContinueTime, was.continueTime));
    p.pauseTime = uint16_t(intOf(ui->_spinBoxDspProtectPauseTime, was.pauseTime));
    p.protectTime = uint16_t(intOf(ui->_spinBoxDspProtectTime, was.protectTime));
    return p;
}

DSP_CONFIG_PARA_CROSS_INFO RemoteConfigDspPages::crossInfo() const
{
    const DSP_CONFIG_PARA_CROSS_INFO was = DSP_CONFIG_PARA_CROSS_INFO::of(m_record);
    DSP_CONFIG_PARA_CROSS_INFO p{};
    p.enable = uint16_t(indexOf(ui->_cbCrossCursor, was.enable));
    p.x = uint16_t(intOf(ui->_spinBoxCrossCursor_X, was.x));
    p.y = uint16_t(intOf(ui->_spinBoxCrossCursor_Y, was.y));
    p.autoSave = ui->_checkBoxAutoSave->isChecked() ? 1 : 0;
    return p;
}

DSP_CONFIG_PARA_MOTO_PRESET RemoteConfigDspPages::preset() const
{
    DSP_CONFIG_PARA_MOTO_PRESET p{};
    p.presetNum = uint16_t(ui->_spinBoxDspPreset->value());
    p.presetType = uint16_t(ui->_cbDspPresetType->currentIndex() < 0 ? 0 : ui->_cbDspPresetType->currentIndex());
    return p;
}
