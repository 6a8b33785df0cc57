/*
 * Shows a camera's measurement parameters and turns button clicks into signals that
 * ConnectPyranoThread has wired to the session. Values travel in two directions: slot_data2Gui
 * reads the session's image record, converts it to the display unit and fills the fields; the
 * click handlers check a field with readField, convert temperatures back to Celsius and emit.
 * Single buttons send one value, Apply sends all seven or nothing. Call ConnectPyranoThread before
 * the dialog is used, as without it the signals reach no session.
 */
#include "DlgInfraredImageSetting.h"
#include "ui_DlgInfraredImageSetting.h"

#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "CameraCommands.h"
#include "MeasurementReader.h"
#include "SessionSettings.h"
#include "SettingsDialogStyle.h"
#include "TempUnits.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"

#include <QDoubleValidator>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The limits serve twice, in the validator while the user types and in readField when a value is
// sent; the decimals matter to the validator alone.
struct FieldRange
{
    double low, high;
    int decimals;
};
// Ranges of the fields in the unit they are shown in.
constexpr FieldRange kEmissivity{0, 1, 3};
constexpr FieldRange kTransmittance{0, 1, 2};
constexpr FieldRange kReflTemp{-273.1, 10000, 1};
constexpr FieldRange kHumidity{0, 1, 2};
constexpr FieldRange kDistance{0, 65536, 1};
constexpr FieldRange kRevise{-273.1, 273, 1};

// Each text must be spelled exactly as rawRateText spells the same rate, because slot_data2Gui
// selects the item by comparing texts.
const char *const kRawRates[] = {"0", "0.1", "0.3", "0.5", "1", "3", "5", "10", "15", "20", "25"};

void parameterError()
{
    showTip(UiTextTable::text(708)); // "Parameter error"
}

} // namespace

// A single value shared by all dialogs of the process; writing through the returned reference
// changes the delay for later resets.
int &DlgInfraredImageSetting::resetRefreshMs()
{
    static int ms = 500;
    return ms;
}

// Whole rates lose the decimal so that they match the list: 250 tenths give "25", 5 tenths give
// "0.5".
QString DlgInfraredImageSetting::rawRateText(uint32_t tenths)
{
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QString::number(double(tenths) / 10.0, 'f', 1);
}

DlgInfraredImageSetting::DlgInfraredImageSetting(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgInfraredImageSetting)
{
    // setupUi also connects the click slots by name: "on_" plus the widget name "_btnDistance"
    // plus "_clicked" gives on__btnDistance_clicked. Renaming a widget or a slot alone breaks the
    // button without a compile error.
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    for (const char *rate : kRawRates)
        ui->_comboBoxRawFPS->addItem(QString::fromLatin1(rate));
    ui->_comboBoxRawFPS->setCurrentIndex(0);
    // Distances are metres whatever the display unit; the label says what is in the field.
    ui->_labelDistance_Unit->setText(QStringLiteral("m"));
    const struct
    {
        QLineEdit *edit;
        FieldRange range;
    } fields[] = {{ui->_lineEditEmissivity, kEmissivity},     {ui->_lineEditTransmittance, kTransmittance},
                  {ui->_lineEditBackgroundTemperature, kReflTemp}, {ui->_lineEditRelativeHumidity, kHumidity},
                  {ui->_lineEditDistance, kDistance},         {ui->_lineEditTempRevise, kRevise}};
    for (const auto &f : fields) {
        // A validator still lets unfinished input stand, such as an empty field or a lone minus
        // sign, so readField checks the range again before sending.
        auto *v = new QDoubleValidator(f.range.low, f.range.high, f.range.decimals, this);
        v->setNotation(QDoubleValidator::StandardNotation);
        f.edit->setValidator(v);
    }
    applyStyle();
    applyTexts();
}

DlgInfraredImageSetting::~DlgInfraredImageSetting() { delete ui; }

void DlgInfraredImageSetting::applyStyle()
{
    using namespace SettingsDialogStyle;
    // The selector with the object name keeps the background on the container itself; a bare rule
    // would spread to its child widgets.
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral("QWidget#_widgetTopContainer{") + titleStrip() +
                                           QStringLiteral("}"));
    ui->_labelTitle->setStyleSheet(title());
    ui->_btnClose->setStyleSheet(closeButton());
    ui->_widgetContainerInput->setStyleSheet(
        QStringLiteral("QWidget#_widgetContainerInput{background:rgb(49,49,49);}QLabel{") + label() +
        QStringLiteral("}QGroupBox{border:none;}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("QWidget#_widgetBottomContainer{background:rgb(80,80,80);}"));
    for (QPushButton *b : {ui->_btnYes, ui->_btnOneClickSetting, ui->_btnNo})
        b->setStyleSheet(textButton());
    for (QPushButton *b : {ui->_btnEmissivity, ui->_btnBackgroundTemperature, ui->_btnDistance, ui->_btnTempRevise,
                           ui->_btnRelativeHumidity, ui->_btnTransmittance, ui->_btnRawFPS})
        b->setStyleSheet(sendButton());
    ui->_comboBoxRawFPS->setStyleSheet(QStringLiteral("QComboBox{color:rgb(255,255,255);background:rgb(72,72,73);}"));
}

void DlgInfraredImageSetting::applyTexts()
{
    using UiTextTable::text;
    ui->_labelTitle->setText(text(108));                  // "Parameters Settings"
    ui->_labelEmissivity->setText(text(109));             // "Emissivity:"
    ui->_labelBackgroundTemperature->setText(text(110));  // "Refl. Temp."
    ui->_labelDistance->setText(text(111));               // "Distance:"
    ui->_labelTempRevise->setText(text(112));             // "Modified Temp."
    ui->_labelRelativeHumidity->setText(text(113));       // "Relative Humidity"
    ui->_labelRawFPS->setText(text(114));                 // "Temp. data flow (FPS)"
    ui->_labelTransmittance->setText(text(115));          // "Transmittance"
    ui->_btnYes->setText(text(116));                      // "Reset"
    ui->_btnOneClickSetting->setText(text(118));          // "Apply"
    ui->_btnNo->setText(text(36));                        // "Cancel"
}

// Every change goes to the session as it is made; the connections end with the session.
void DlgInfraredImageSetting::ConnectPyranoThread(CameraSession *session)
{
    // Each call with a session adds a full set of connections, so calling it twice for the same
    // session would send every change twice. SetPyranoThread changes the binding without
    // connecting.
    m_session = session;
    if (!session)
        return;
    using D = DlgInfraredImageSetting;
    // This object is the context of the connections below. The lambdas hold plain pointers into
    // the session, which stay usable because Qt drops the connections when the context object is
    // destroyed; it also runs the lambdas in that object's thread.
    QObject *const s = session->sessionObject();
    // The sink is asked at every command: the session's device kind may change meanwhile.
    auto cmd = [session] { return &session->commands(); };
    // Unlike the command sink, the settings object is looked up once and that pointer is used for
    // all later changes.
    SessionSettings *const settings = &session->settings();
    connect(this, &D::signalSetTempRevise, s, [cmd](float v) { cmd()->setTempRevise(v); });
    connect(this, &D::signalSetEmissivity, s, [cmd](float v) { cmd()->setEmissivity(v); });
    connect(this, &D::signalSetBKTemper, s, [cmd](float v) { cmd()->setReflTemp(v); });
    connect(this, &D::siginalSetDistance, s, [settings](float metres) { settings->setDistanceMetres(metres); });
    connect(this, &D::signalSetHum, s, [settings](float fraction) { settings->setHumidityFraction(fraction); });
    connect(this, &D::signalSendRawFps, s, [cmd](float fps) { cmd()->setRawFps(fps); });
    connect(this, &D::signalSetMtResetAllParameter, s, [cmd] { cmd()->resetMeasurement(); });
    connect(this, &D::signalSetOpticalTransmittance, s, [cmd](float v) { cmd()->setOpticalTransmittance(v); });
    // All seven values are floats, so swapped arguments would still compile. The order here has to
    // follow the signal's declaration and the emit in on__btnOneClickSetting_clicked.
    connect(this, &D::signalOneClickSettingSetting, s,
            [settings](float emissivity, float reflTemp, float distance, float revise, float humidity, float rawFps,
                       float transmittance) {
                settings->setAllMeasurementValues(emissivity, reflTemp, distance, revise, humidity, rawFps,
                                                  transmittance);
            });
    // Filling the fields sends nothing back, as sending hangs on button clicks and not on text
    // changes.
    slot_data2Gui();
}

void DlgInfraredImageSetting::SetControlsEnabled(bool enabled)
{
    for (QPushButton *b : {ui->_btnEmissivity, ui->_btnBackgroundTemperature, ui->_btnDistance, ui->_btnTempRevise,
                           ui->_btnRelativeHumidity, ui->_btnTransmittance})
        b->setEnabled(enabled);
}

// Setting a parent turns the top-level window into a child widget, so the title and bottom strips
// are hidden. It does not add the page to the stack; that remains for the caller.
void DlgInfraredImageSetting::embedAsPage(QStackedWidget *stack)
{
    setParent(stack);
    ui->_widgetTopContainer->hide();
    ui->_widgetBottomContainer->hide();
    ui->_verticalLayoutMain->setContentsMargins(70, 0, 0, 0);
}

// The constructor removes the system frame and with it the title bar, so dragging the window
// depends on this helper.
void DlgInfraredImageSetting::activateFramelessHelper()
{
    auto *helper = new FramelessHelper(this);
    helper->activateOn(this);
    helper->setTitleHeight(28);
    helper->setMovable(true);
    helper->setResizable(false);
    helper->setRubberBandOnMove(false);
    helper->setRubberBandOnResize(false);
}

// Runs on binding, after a reset and whenever the slot is called; it overwrites text the user has
// typed but not yet sent. Without a session the fields keep their contents.
void DlgInfraredImageSetting::slot_data2Gui()
{
    if (!m_session)
        return;
    // Zero-initialised, so whatever imageInfo leaves unset is shown as 0.
    MT_IMG_INFO info{};
    m_session->measurements().imageInfo(&info);
    const int unit = GetTempUnit();
    const MtMeasureParams &p = info.stMtPara;
    ui->_lineEditEmissivity->setText(QString::number(double(p.Emissivity), 'f', 3));
    ui->_lineEditBackgroundTemperature->setText(QString::number(double(CelsiusToUnit(p.BKTemper, unit)), 'f', 1));
    // The record stores the distance in tenths of a metre and the humidity in percent: 25 shows as
    // "2.5" and 60 as "0.60".
    ui->_lineEditDistance->setText(QString::number(double(p.ObjDistX10) / 10.0, 'f', 1));
    ui->_lineEditRelativeHumidity->setText(QString::number(double(p.Hum) / 100.0, 'f', 2));
    // A difference converts without the offset of the scale: 2 °C is a difference of 3.6 °F but a
    // temperature of 35.6 °F. The compensation therefore uses the difference conversion here and
    // on sending, the reflected temperature the absolute one.
    ui->_lineEditTempRevise->setText(QString::number(double(CelsiusDiffToUnit(info.ReviseTemper, unit)), 'f', 1));
    ui->_lineEditTransmittance->setText(QString::number(double(info.ftTransCoff), 'f', 2));
    m_cameraRawRateX10 = info.OriTransRatex10;
    // findText gives -1 for a rate the list lacks, which clears the selection. A camera rate of 20
    // tenths becomes "2", has no item and leaves the box empty; rawRateForApply then falls back on
    // the rate kept above.
    ui->_comboBoxRawFPS->setCurrentIndex(ui->_comboBoxRawFPS->findText(rawRateText(info.OriTransRatex10)));
    // The values are in the program's display unit, and the labels say so.
    ui->_labelBackgroundTemperature_Unit->setText(TempUnitSymbol(unit));
    ui->_labelTempRevise_Unit->setText(TempUnitSymbol(unit));
}

bool DlgInfraredImageSetting::readField(QLineEdit *edit, double low, double high, float *value) const
{
    bool ok = false;
    const double v = edit->text().toDouble(&ok);
    if (!ok || v < low || v > high) {
        parameterError();
        return false;
    }
    *value = float(v);
    return true;
}

void DlgInfraredImageSetting::on__btnClose_clicked() { reject(); }
void DlgInfraredImageSetting::on__btnNo_clicked() { reject(); }

void DlgInfraredImageSetting::on__btnEmissivity_clicked()
{
    float v = 0;
    if (readField(ui->_lineEditEmissivity, kEmissivity.low, kEmissivity.high, &v))
        emit signalSetEmissivity(v);
}

void DlgInfraredImageSetting::on__btnBackgroundTemperature_clicked()
{
    float v = 0;
    // The range applies to the number as typed; conversion to Celsius comes after the check.
    if (readField(ui->_lineEditBackgroundTemperature, kReflTemp.low, kReflTemp.high, &v))
        emit signalSetBKTemper(UnitToCelsius(v, GetTempUnit()));
}

void DlgInfraredImageSetting::on__btnDistance_clicked()
{
    float v = 0;
    if (readField(ui->_lineEditDistance, kDistance.low, kDistance.high, &v))
        emit siginalSetDistance(v);
}

void DlgInfraredImageSetting::on__btnRelativeHumidity_clicked()
{
    float v = 0;
    if (readField(ui->_lineEditRelativeHumidity, kHumidity.low, kHumidity.high, &v))
        emit signalSetHum(v);
}

void DlgInfraredImageSetting::on__btnTempRevise_clicked()
{
    float v = 0;
    if (readField(ui->_lineEditTempRevise, kRevise.low, kRevise.high, &v))
        emit signalSetTempRevise(UnitDiffToCelsius(v, GetTempUnit()));
}

void DlgInfraredImageSetting::on__btnTransmittance_clicked()
{
    float v = 0;
    if (readField(ui->_lineEditTransmittance, kTransmittance.low, kTransmittance.high, &v))
        emit signalSetOpticalTransmittance(v);
}

void DlgInfraredImageSetting::on__btnRawFPS_clicked()
{
    emit signalSendRawFps(ui->_comboBoxRawFPS->currentText().toFloat());
}

// A camera rate the list has no item for stays what it is.
float DlgInfraredImageSetting::rawRateForApply(bool *ok) const
{
    if (ui->_comboBoxRawFPS->currentIndex() < 0) {
        *ok = true;
        // Back from tenths to frames per second: a stored 20 is returned as 2.0.
        return float(m_cameraRawRateX10) / 10.0f;
    }
    return ui->_comboBoxRawFPS->currentText().toFloat(ok);
}

void DlgInfraredImageSetting::on__btnOneClickSetting_clicked()
{
    float revise = 0, emissivity = 0, refl = 0, humidity = 0, transmittance = 0, distance = 0;
    // Evaluation stops at the first bad field, so the user sees one error message and not one per
    // field. Nothing has been emitted by then, which keeps Apply from sending part of the values.
    if (!readField(ui->_lineEditTempRevise, kRevise.low, kRevise.high, &revise) ||
        !readField(ui->_lineEditEmissivity, kEmissivity.low, kEmissivity.high, &emissivity) ||
        !readField(ui->_lineEditBackgroundTemperature, kReflTemp.low, kReflTemp.high, &refl) ||
        !readField(ui->_lineEditRelativeHumidity, kHumidity.low, kHumidity.high, &humidity))
        return;
    bool rawOk = false;
    const float rawFps = rawRateForApply(&rawOk);
    if (!rawOk) {
        parameterError();
        return;
    }
    if (!readField(ui->_lineEditTransmittance, kTransmittance.low, kTransmittance.high, &transmittance) ||
        !readField(ui->_lineEditDistance, kDistance.low, kDistance.high, &distance))
        return;
    const int unit = GetTempUnit();
    // The fields are read in a different order from the one they are sent in; the order here must
    // be the signal's. Only the two temperatures need converting.
    emit signalOneClickSettingSetting(emissivity, UnitToCelsius(refl, unit), distance, UnitDiffToCelsius(revise, unit),
                                      humidity, rawFps, transmittance);
}

void DlgInfraredImageSetting::on__btnYes_clicked()
{
    emit signalSetMtResetAllParameter();
    // The delay gives the session's record time to take in the reset before it is read again. With
    // this dialog as context, the timer's call is dropped if the dialog is destroyed first.
    QTimer::singleShot(resetRefreshMs(), this, &DlgInfraredImageSetting::slot_data2Gui);
}
