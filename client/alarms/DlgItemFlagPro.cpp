#include "DlgItemFlagPro.h"

#include "AlarmsResources.h"
#include "CommonResources.h"
#include "DebugExeParams.h"
#include "DlgSaveAs2Report.h"
#include "EmissivityRange.h"
#include "FramelessHelper.h"
#include "ProgramSettings.h"
#include "SessionAlarmPeers.h"
#include "TempUnits.h"
#include "UiTextTable.h"
#include "ui_DlgItemFlagPro.h"

#include <QColorDialog>
#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QSoundEffect>
#include <QStyle>
#include <QUrl>

namespace {

bool readNumber(const QLineEdit *field, double &value)
{
    bool ok = false;
    value = field->text().trimmed().toDouble(&ok);
    return ok && qIsFinite(value);
}

double numberOr0(const QLineEdit *field)
{
    double v = 0;
    return readNumber(field, v) ? v : 0.0;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Feet back to metres; the display helper only goes the other way.
double distanceToMetres(double shown, int distanceUnit)
{
    return distanceUnit == 1 ? shown / 3.28 : shown;
}

} // namespace

DlgItemFlagPro::DlgItemFlagPro(QWidget *parent) : QDialog(parent), ui(new Ui::DlgItemFlagPro)
{
    initCommonResources();
    initAlarmsResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    SetColor(QColor(255, 255, 255, 255));
    InitTempCombo(3);

    ui->_cbAlarm->addItems({UiTextTable::text(162),   // "Disabled"
                            UiTextTable::text(163),   // "Alarm Above Threshold"
                            UiTextTable::text(164),   // "Alarm Below Threshold"
                            UiTextTable::text(165),   // "Alarm Inside Range"
                            UiTextTable::text(166)}); // "Alarm Outside Range"
    ui->_cbAlarm->setCurrentIndex(0);
    ui->stackedWidget->setCurrentIndex(0);

    ui->_listWidgetSelection->addItems({UiTextTable::text(141),   // "Display"
                                        UiTextTable::text(147),   // "Local param"
                                        UiTextTable::text(148)}); // "Alarm"
    ui->_listWidgetSelection->setCurrentRow(0);

    loadUnifiedAlarm();

    ui->_lineEditAlarmPath_Capture->setText(readTextSetting(alarmCaptureDir));
    ui->_lineEditAlarmPath_Sound->setText(alarmSoundFileSetting());
    QSoundEffect *sound = sharedAlarmSound();
    if (sound && sound->status() != QSoundEffect::Ready && sound->status() != QSoundEffect::Loading)
        sound->setSource(QUrl::fromLocalFile(alarmSoundFileSetting()));

    ui->_labelDistance_Unit->setText(GetDistanceUnitSymbol());
    SetTempUnit(GetTempUnit());

    applyStyle();
    attachStandardFramelessHelper(this, 28);

    ui->_lineEditAlarmPath_Sound->setEnabled(false);
    ui->_btnSelectAlarmPath_Sound->setEnabled(false);
    ui->_checkBoxLocalParameters->hide();
    ui->_lineEditAlarmPath_Sound->hide();
    ui->_btnSelectAlarmPath_Sound->hide();
    ui->_lineEditAlarmPath_Capture->hide();
    ui->_btnSelectAlarmPath_Capture->hide();
    ui->_labelInputError->clear();
    ui->_labelInputError->setMinimumWidth(260);

    applyTexts();
}

DlgItemFlagPro::~DlgItemFlagPro()
{
    delete ui;
}

void DlgItemFlagPro::loadUnifiedAlarm()
{
    ui->_checkBoxAutoPopUp->setChecked(EnablePopup);
    ui->_checkBoxSoundAlarm->setChecked(EnableAlarmSound);
    ui->_checkBoxAutoCapture->setChecked(EnableImageCapture);
    ui->_checkBoxAutoRecord->setChecked(EnableImageRecord);
    // A setting outside a box's range is clamped by the box, and the value-changed slot
    // (already connected) writes the clamped value back to the setting.
    ui->_spinBoxCaptureIntervals->setValue(AlarmCaptureTime);
    ui->_spinBoxVideoDelayTime->setValue(RecordDelayTime);
}

void DlgItemFlagPro::applyStyle()
{
    for (QWidget *w : {ui->_widgetTopContainer, ui->_widgetMainContainer, ui->_widgetBottomContainer})
        w->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTopContainer{background:rgb(40,40,40);border-image:url(:/Image/res/系统配置/顶部导航栏.png);}"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color:white;font:11pt \"Microsoft YaHei\";"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}"));
    ui->_widgetMainContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetMainContainer{background-color:rgb(80,80,80);}"
        "QWidget{color:white;}"
        "QGroupBox{border:1px solid rgb(113,117,123);margin-top:10px;padding-top:6px;}"
        "QGroupBox::title{subcontrol-origin:margin;left:8px;padding:0 3px;}"
        "QListWidget{background:rgb(62,62,62);border:1px solid rgb(113,117,123);}"
        "QListWidget::item{height:28px;}"
        "QListWidget::item:selected{background:rgb(34,92,156);}"
        "QLineEdit{color:black;background:white;}"
        "QLineEdit[refused=\"true\"]{border:2px solid rgb(230,40,40);}"
        "QSpinBox{color:black;background:white;}"
        "QPushButton{color:white;border:1px solid rgb(113,117,123);background:rgb(70,70,70);}"));
    const QString combo = QStringLiteral(
        "QComboBox{color:white;border-image:url(:/Image/res/云台控制/组合框_Button-normal 66x26.png);padding-left:4px;padding-right:24px;}"
        "QComboBox::drop-down{width:24px;border:none;"
        "border-image:url(:/Image/res/云台控制/组合框箭头_Button-normal 24x26.png);}"
        "QComboBox::down-arrow{image:none;}"
        "QComboBox QAbstractItemView{color:white;background:rgb(62,62,62);selection-background-color:rgb(34,92,156);}");
    ui->_cbTemperature->setStyleSheet(combo);
    ui->_cbAlarm->setStyleSheet(combo);
    ui->_line->setStyleSheet(QStringLiteral("background-color:rgb(113,117,123);"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetBottomContainer{background-color:rgb(80,80,80);}"
        "QLabel{color:rgb(255,120,120);}"));
    const QString buttons = QStringLiteral(
        "QPushButton{color:white;font-family:\"Microsoft YaHei\";border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}");
    ui->_btnSave->setStyleSheet(buttons);
    ui->_btnCancel->setStyleSheet(buttons);
}

void DlgItemFlagPro::applyTexts()
{
    ui->groupBoxDisplay->setTitle(UiTextTable::text(141));                   // "Display"
    ui->labelTemp->setText(UiTextTable::text(142));                          // "Temp.:"
    ui->labelColor->setText(UiTextTable::text(143));                         // "Color:"
    ui->_checkBoxHighTempIndication->setText(UiTextTable::text(144));        // "High temp. indication"
    ui->_checkBoxLowTempIndication->setText(UiTextTable::text(145));         // "Low temp. indication"
    ui->labelEmissivity->setText(UiTextTable::text(109));                    // "Emissivity:"
    ui->labelBkTemp->setText(UiTextTable::text(110));                        // "Refl. Temp."
    ui->labelDistance->setText(UiTextTable::text(111));                      // "Distance:"
    ui->_checkBoxLocalParameters->setText(UiTextTable::text(147));           // "Local param"
    ui->groupBoxAlarm->setTitle(UiTextTable::text(148));                     // "Alarm"
    ui->labelAlarmDisabled->setText(UiTextTable::text(149));                 // "Alarm disabled"
    ui->labelHighTempAlarmValue->setText(UiTextTable::text(150));            // "High temp. alarm value"
    ui->labelLowTempAlarmValue->setText(UiTextTable::text(151));             // "Low temp. alarm value"
    ui->labelUpperBoundWithinScope->setText(UiTextTable::text(152));         // "Upper bound within scope"
    ui->labelLowerBoundWithinScope->setText(UiTextTable::text(153));         // "Lower bound within scope"
    ui->labelLowerBoundOutOfScope->setText(UiTextTable::text(154));          // "Lower bound out of scope"
    ui->labelUpperBoundOutOfScope->setText(UiTextTable::text(155));          // "Upper bound out of scope"
    ui->labelHigherThanAvg->setText(UiTextTable::text(156));                 // "Higher than avg.: "
    ui->labelLowerThanAvg->setText(UiTextTable::text(157));                  // "Lower than avg.: "
    ui->groupBoxUnifiedAlarm->setTitle(UiTextTable::text(158));              // "Unified alarm:"
    ui->_checkBoxAutoPopUp->setText(UiTextTable::text(159));                 // "Pop-out window alarm "
    ui->_checkBoxSoundAlarm->setText(UiTextTable::text(160));                // "Voice alarm"
    ui->_checkBoxAutoCapture->setText(UiTextTable::text(91));                // "Auto capture"
    ui->_checkBoxAutoRecord->setText(UiTextTable::text(161));                // "Auto. Recording"
    ui->_btnSave->setText(UiTextTable::text(65));                            // "Save"
    ui->_btnCancel->setText(UiTextTable::text(36));                          // "Cancel"
}

void DlgItemFlagPro::InitTempCombo(int kind)
{
    ui->_cbTemperature->clear();
    if (kind == 1) {
        ui->_cbTemperature->addItem(UiTextTable::text(169)); // "Point temperature"
        ui->_cbTemperature->setEnabled(false);
    } else {
        ui->_cbTemperature->addItems({UiTextTable::text(170),   // "Max. value"
                                      UiTextTable::text(171),   // "Min. value"
                                      UiTextTable::text(172),   // "Average value"
                                      UiTextTable::text(173)}); // "Max-Min"
        ui->_cbTemperature->setEnabled(true);
    }
    ui->_cbTemperature->setCurrentIndex(0);
}

void DlgItemFlagPro::SetItemType(int kind)
{
    m_itemType = kind;
    if (kind != 1)
        return;
    ui->_listWidgetSelection->setCurrentRow(0);
    delete ui->_listWidgetSelection->takeItem(2);
    ui->_checkBoxHighTempIndication->hide();
    ui->_checkBoxLowTempIndication->hide();
}

void DlgItemFlagPro::SetTitle(const QString &name)
{
    ui->_labelTitle->setText(name + UiTextTable::text(174)); // "Attribute"
}

void DlgItemFlagPro::SetAlarm(const MtAlarmInfo &alarm)
{
    const int unit = GetTempUnit();
    const auto show = [unit](QLineEdit *field, float celsius) {
        field->setText(fixed(CelsiusToUnit(celsius, unit), 1));
    };
    switch (alarm.enAlarmType) {
    case 0:
        ui->_cbAlarm->setCurrentIndex(1);
        show(ui->_lineEditAlarmAbove, alarm.HighTemper);
        break;
    case 1:
        ui->_cbAlarm->setCurrentIndex(2);
        show(ui->_lineEditAlarmBelow, alarm.LowTemper);
        break;
    case 2:
        ui->_cbAlarm->setCurrentIndex(3);
        show(ui->_lineEditAlarmInside_Above, alarm.HighTemper);
        show(ui->_lineEditAlarmInside_Below, alarm.LowTemper);
        break;
    case 3:
        ui->_cbAlarm->setCurrentIndex(4);
        show(ui->_lineEditAlarmOutside_Above, alarm.HighTemper);
        show(ui->_lineEditAlarmOutside_Below, alarm.LowTemper);
        break;
    default:
        ui->_cbAlarm->setCurrentIndex(0);
        break;
    }
}

void DlgItemFlagPro::SetLocalParameters(int emissX1000, float bkTemper, int objDistX10)
{
    ui->_lineEditEmissivity->setText(fixed(quint16(emissX1000) / 1000.0, 3));
    ui->_lineEditReflectiveTemperature->setText(fixed(CelsiusToUnit(bkTemper, GetTempUnit()), 1));
    const float metres = float(quint32(objDistX10) / 10.0);
    ui->_lineEditDistance->setText(fixed(MetreToDistanceUnit(metres, GetDistanceUnit()), 1));
}

void DlgItemFlagPro::GetLocalParameters(qint16 &emissX1000, float &bkTemper, quint32 &objDistX10) const
{
    emissX1000 = qint16(int(numberOr0(ui->_lineEditEmissivity) * 1000.0 + 0.5));
    bkTemper = fieldCelsius(ui->_lineEditReflectiveTemperature);
    const double metres = distanceToMetres(numberOr0(ui->_lineEditDistance), GetDistanceUnit());
    objDistX10 = quint32(qint64(metres * 10.0 + 0.5));
}

void DlgItemFlagPro::GetLocalParameters(float &emissivity, float &bkTemper, float &distance) const
{
    qint16 e = 0;
    quint32 d = 0;
    GetLocalParameters(e, bkTemper, d);
    emissivity = float(e / 1000.0);
    distance = float(d / 10.0);
}

void DlgItemFlagPro::SetTempDisplayIndex(int index)
{
    ui->_cbTemperature->setCurrentIndex(index);
}

int DlgItemFlagPro::GetTempDisplayIndex() const
{
    return ui->_cbTemperature->currentIndex();
}

void DlgItemFlagPro::SetColor(const QColor &color)
{
    m_color = color;
    showColor();
}

void DlgItemFlagPro::showColor()
{
    QPixmap swatch(60, 21);
    swatch.fill(m_color);
    ui->_labelColor->setPixmap(swatch);
}

QColor DlgItemFlagPro::GetColor() const
{
    return m_color;
}

void DlgItemFlagPro::HideTempIndication()
{
    ui->_checkBoxHighTempIndication->hide();
    ui->_checkBoxLowTempIndication->hide();
}

void DlgItemFlagPro::SetTempIndication(bool high, bool low)
{
    ui->_checkBoxHighTempIndication->setChecked(high);
    ui->_checkBoxLowTempIndication->setChecked(low);
}

bool DlgItemFlagPro::IsHighTempIndication() const
{
    return ui->_checkBoxHighTempIndication->isChecked();
}

bool DlgItemFlagPro::IsLowTempIndication() const
{
    return ui->_checkBoxLowTempIndication->isChecked();
}

void DlgItemFlagPro::SetTempUnit(int unit)
{
    const QString &symbol = TempUnitSymbol(unit);
    ui->_labelReflectiveTemperature_Unit->setText(symbol);
    for (QLabel *l : {ui->_labelTemperature_Unit_1, ui->_labelTemperature_Unit_2, ui->_labelTemperature_Unit_3,
                      ui->_labelTemperature_Unit_4, ui->_labelTemperature_Unit_5, ui->_labelTemperature_Unit_6,
                      ui->_labelTemperature_Unit_7, ui->_labelTemperature_Unit_8})
        l->setText(symbol);
}

int DlgItemFlagPro::GetAlarmMode() const
{
    return ui->_cbAlarm->currentIndex();
}

float DlgItemFlagPro::fieldCelsius(const QLineEdit *field) const
{
    return UnitToCelsius(float(numberOr0(field)), GetTempUnit());
}

float DlgItemFlagPro::GetAlarmValue() const
{
    switch (GetAlarmMode()) {
    case 1: return fieldCelsius(ui->_lineEditAlarmAbove);
    case 2: return fieldCelsius(ui->_lineEditAlarmBelow);
    default: return 0.0f;
    }
}

float DlgItemFlagPro::GetAlarmUpperBound() const
{
    switch (GetAlarmMode()) {
    case 1: return fieldCelsius(ui->_lineEditAlarmAbove);
    case 2: return fieldCelsius(ui->_lineEditAlarmBelow);
    case 3: return fieldCelsius(ui->_lineEditAlarmInside_Above);
    case 4: return fieldCelsius(ui->_lineEditAlarmOutside_Above);
    default: return 0.0f;
    }
}

float DlgItemFlagPro::GetAlarmLowerBound() const
{
    switch (GetAlarmMode()) {
    case 1: return fieldCelsius(ui->_lineEditAlarmAbove);
    case 2: return fieldCelsius(ui->_lineEditAlarmBelow);
    case 3: return fieldCelsius(ui->_lineEditAlarmInside_Below);
    case 4: return fieldCelsius(ui->_lineEditAlarmOutside_Below);
    default: return 0.0f;
    }
}

QString DlgItemFlagPro::GetAlarmSoundPath() const
{
    return alarmSoundFileSetting();
}

void DlgItemFlagPro::open(std::function<void(bool accepted)> finished)
{
    disconnect(this, &QDialog::finished, this, nullptr);
    connect(this, &QDialog::finished, this,
            [finished = std::move(finished)](int result) { finished(result == QDialog::Accepted); });
    // Modal for the whole program, as the items' dialog always was, without a nested loop.
    setWindowModality(Qt::ApplicationModal);
    setResult(0);
    show();
}

QList<QLineEdit *> DlgItemFlagPro::usedThresholdFields() const
{
    switch (GetAlarmMode()) {
    case 1: return {ui->_lineEditAlarmAbove};
    case 2: return {ui->_lineEditAlarmBelow};
    case 3: return {ui->_lineEditAlarmInside_Above, ui->_lineEditAlarmInside_Below};
    case 4: return {ui->_lineEditAlarmOutside_Below, ui->_lineEditAlarmOutside_Above};
    default: return {};
    }
}

QLineEdit *DlgItemFlagPro::firstBadField(QLabel **label) const
{
    double v = 0;
    if (!readNumber(ui->_lineEditEmissivity, v) || !EmissivityInRange(v)) {
        *label = ui->labelEmissivity;
        return ui->_lineEditEmissivity;
    }
    if (!readNumber(ui->_lineEditReflectiveTemperature, v)) {
        *label = ui->labelBkTemp;
        return ui->_lineEditReflectiveTemperature;
    }
    if (!readNumber(ui->_lineEditDistance, v) || v < 0) {
        *label = ui->labelDistance;
        return ui->_lineEditDistance;
    }
    const QList<QLineEdit *> used = usedThresholdFields();
    for (QLineEdit *field : used) {
        if (!readNumber(field, v)) {
            // The label sits left of its field in the same grid row.
            const auto *grid = qobject_cast<QGridLayout *>(field->parentWidget()->layout());
            int row = 0, col = 0, rs = 0, cs = 0;
            *label = nullptr;
            if (grid) {
                grid->getItemPosition(grid->indexOf(field), &row, &col, &rs, &cs);
                if (QLayoutItem *it = grid->itemAtPosition(row, 0))
                    *label = qobject_cast<QLabel *>(it->widget());
            }
            return field;
        }
    }
    return nullptr;
}

void DlgItemFlagPro::on__btnSave_clicked()
{
    // Unreadable or impossible values are refused here rather than sent to the camera as 0.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e->property("refused").toBool()) {
            e->setProperty("refused", false);
            e->style()->unpolish(e);
            e->style()->polish(e);
        }
    }
    QLabel *label = nullptr;
    QLineEdit *bad = firstBadField(&label);
    if (!bad) {
        m_refusedField.clear();
        ui->_labelInputError->clear();
    ui->_labelInputError->setMinimumWidth(260);
        accept();
        return;
    }
    m_refusedField = bad->objectName();
    QString name = label ? label->text().trimmed() : QString();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    ui->_labelInputError->setText(UiTextTable::text(708) + QStringLiteral(": ") + name); // "Parameter error"
    bad->setProperty("refused", true);
    bad->style()->unpolish(bad);
    bad->style()->polish(bad);
    // Show the page that holds the field.
    for (int row = 0; row < ui->stackedWidget_2->count(); ++row)
        if (ui->stackedWidget_2->widget(row)->isAncestorOf(bad) && row < ui->_listWidgetSelection->count())
            ui->_listWidgetSelection->setCurrentRow(row);
    bad->setFocus();
    bad->selectAll();
    qWarning().noquote() << "Item properties: refused" << bad->objectName() << "text" << bad->text();
}

void DlgItemFlagPro::on__btnClose_clicked()
{
    reject();
}

void DlgItemFlagPro::on__btnCancel_clicked()
{
    reject();
}

void DlgItemFlagPro::on__btnSelectColor_clicked()
{
    // The choosers run without a nested event loop and go with this dialog: the item can
    // take this dialog away (its window refreshes) while one is open.
    auto *chooser = new QColorDialog(m_color, this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setWindowTitle(QString());
    connect(chooser, &QColorDialog::colorSelected, this, [this](const QColor &chosen) {
        if (chosen.isValid())
            SetColor(chosen);
    });
    chooser->open();
}

void DlgItemFlagPro::on__btnSelectAlarmPath_Capture_clicked()
{
    auto *chooser = new DlgSaveAs2Report(this);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->SetSaveType(5);
    connect(chooser, &QDialog::accepted, this, [this, chooser] {
        const QString folder = chooser->GetSaveDir(); // ends with "/" already
        // Session threads name alarm pictures in the published folder.
        writeTextSetting(alarmCaptureDir, folder);
        ProgramSettings::publish();
        ui->_lineEditAlarmPath_Capture->setText(folder);
    });
    chooser->open();
}

void DlgItemFlagPro::on__checkBoxHighTempIndication_clicked() {}
void DlgItemFlagPro::on__checkBoxLowTempIndication_clicked() {}

void DlgItemFlagPro::on__btnSelectAlarmPath_Sound_clicked()
{
    auto *chooser = new QFileDialog(this, UiTextTable::text(175), // "Choose alarm video file"
                                    QStringLiteral("."), tr("WAV Files(*.wav )"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    connect(chooser, &QFileDialog::fileSelected, this, [](const QString &file) {
        if (file.isEmpty())
            return;
        alarmSoundFileSetting() = file;
        if (QSoundEffect *sound = sharedAlarmSound()) {
            if (sound->isPlaying())
                sound->stop();
            sound->setSource(QUrl::fromLocalFile(file));
        }
    });
    chooser->open();
}

void DlgItemFlagPro::on__checkBoxAutoCapture_clicked()
{
    EnableImageCapture = ui->_checkBoxAutoCapture->isChecked();
    ProgramSettings::publish();
}

void DlgItemFlagPro::on__checkBoxSoundAlarm_clicked()
{
    EnableAlarmSound = ui->_checkBoxSoundAlarm->isChecked();
    ProgramSettings::publish();
}

void DlgItemFlagPro::on__checkBoxAutoRecord_clicked()
{
    EnableImageRecord = ui->_checkBoxAutoRecord->isChecked();
    ProgramSettings::publish();
}

void DlgItemFlagPro::on__checkBoxAutoPopUp_clicked()
{
    EnablePopup = ui->_checkBoxAutoPopUp->isChecked();
    ProgramSettings::publish();
}

void DlgItemFlagPro::on__spinBoxCaptureIntervals_valueChanged(int value)
{
    AlarmCaptureTime = value;
    ProgramSettings::publish();
}

void DlgItemFlagPro::on__spinBoxVideoDelayTime_valueChanged(int value)
{
    RecordDelayTime = value;
    ProgramSettings::publish();
}
