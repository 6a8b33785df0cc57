/*
 * Fills a property panel with measurement, alarm, task, parameter and note tables and a group of
 * settings for alarm levels and a reference source. Data comes in through the update methods,
 * which are made for repeated calls: they reuse table cells and show or hide tables as needed.
 * Operator input goes out either by slots that write program-wide settings, some followed by
 * ProgramSettings::publish(), or by signals. Both temperature updates end in updateAlarmTable, so
 * alarms are drawn from the same object lists. m_referenceSent remembers the last reference
 * temperature, to hold back repeated sends.
 */
#include "WidgetOnlinePreview_ProArea.h"
#include "ui_WidgetOnlinePreview_ProArea.h"

#include "ComboBoxStyle.h"
#include "DialogSetup.h"
#include "MtObjectCount.h"
#include "MtRecords.h"
#include "OwnedDialog.h"
#include "ProgramSettings.h"
#include "TableItemValueEdit.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>
#include <QTableWidget>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Table heights are worked out as rows times this value, so ten parameter rows make 220 pixels.
// Each table must use it as its section size or the sum no longer fits.
constexpr int kRowHeight = 22;
// Type 4 marks an object without an alarm; types 0 to 3 are the ones alarmCondition() can put into
// words.
constexpr int kNoAlarm = 4;

// Byte 193 of the image information: the camera measures against a reference source;
// byte 194: face detection is supported.
constexpr int kReferenceSourceByte = 193 - 191;
constexpr int kFaceDetectByte = 194 - 191;
// Stops the build if the structure's layout moves, because both indexes would then read different
// bytes.
static_assert(offsetof(MT_IMG_INFO, reserved1) == 191, "reserved bytes of MT_IMG_INFO start at 191");

// One path for all panels in the program: the path field's slot writes it and exportPath() returns
// it.
QString program_export_path;

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

// Takes Celsius, the unit of the measurement data, and converts it to the display unit just before
// formatting. With Celsius displayed, 36.56 reads "36.6".
QString temperatureText(float celsius) { return fixed(double(CelsiusToUnit(celsius, GetTempUnit())), 1); }

// Red is in the lowest byte, then green, then blue, as chooseLevelColour() stores it: 33023 = 255
// + 256 * 128 gives red 255, green 128, blue 0.
QColor settingColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString colourStyle(const QColor &c)
{
    return QStringLiteral("background-color:rgb(%1,%2,%3);").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

WidgetOnlinePreview_ProArea::WidgetOnlinePreview_ProArea(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_ProArea)
{
    // The form connects its controls to the on_<object>_<signal> slots by name.
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->scrollAreaWidgetContents->setWindowFlags(ui->scrollAreaWidgetContents->windowFlags() | Qt::FramelessWindowHint);

    // The leading tab separates this caption from the object name put in front of it, as in "Sp1"
    // and the type. The next two captions stand alone, so there the tab indents them under that
    // name.
    m_alarmTypeCaption = QLatin1Char('\t') + UiTextTable::text(462);  // "type"
    m_alarmRangeCaption = QLatin1Char('\t') + UiTextTable::text(463); // "Range"
    m_alarmStateCaption = QLatin1Char('\t') + UiTextTable::text(148); // "Alarm"
    // The keys are the enAlarmType values, numbered as in alarmCondition(). updateAlarmTable()
    // looks the texts up by type, and value() returns an empty string for other numbers.
    m_alarmTypeTexts.insert(0, UiTextTable::text(178));               // "High Temp. Alarm"
    m_alarmTypeTexts.insert(1, UiTextTable::text(464));               // "Alarm Below"
    m_alarmTypeTexts.insert(2, UiTextTable::text(165));               // "Alarm Inside Range"
    m_alarmTypeTexts.insert(3, UiTextTable::text(166));               // "Alarm Outside Range"
    // Both placeholders must be set before iniTableNotes(), whose first row already uses them.
    m_labelPlaceholder = UiTextTable::text(270);                      // "Label"
    m_valuePlaceholder = UiTextTable::text(271);                      // "Value"

    iniTableTemperature();
    iniTablePalette();
    ui->_tablePalette->hide();
    ui->_labePalette->hide();
    iniTableAlarm();
    iniTableParameter();
    iniTableNotes();
    iniTableTask();
    initStyleSheets();

    ui->_labelNotes->hide();
    ui->_tableNotes->hide();
    ui->_checkBoxReferenceSource->hide();
    ui->_widgetExport->hide();
    ui->_widgetPseudoColor->hide();
    // Nothing records yet: only "Start recording" shows until the first refresh.
    setRecordingState(false);
    loadSettings();
    retranslateTexts();
    // Counts the starting value as already sent, so that leaving the field without a change sends
    // nothing to the camera.
    m_referenceSent = ui->_doubleSpinBoxReferenceSource->value();
}

WidgetOnlinePreview_ProArea::~WidgetOnlinePreview_ProArea() { delete ui; }

QString WidgetOnlinePreview_ProArea::exportPath() { return program_export_path; }

// ---------------------------------------------------------------------------------------------
// Style sheets, settings and texts

void WidgetOnlinePreview_ProArea::initStyleSheets()
{
    // The #name selector limits the rule to this one widget; without it the child widgets would
    // take on the background too.
    ui->scrollAreaWidgetContents->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaWidgetContents{background-color:rgb(49,49,49)}"));
    const QString scrollFolder = QStringLiteral(":/Image/res/设备列表/");
    ui->scrollArea->setStyleSheet(
        QStringLiteral("QScrollArea{background:transparent;border:none;}"
                       "QScrollBar:vertical{width:20px;border:4px solid grey;"
                       "border-image:url(%1滑块轨道_底图.png);}"
                       "QScrollBar::handle:vertical{min-height:15px;border-radius:4px;"
                       "border-image:url(%1滚轮 中间.png);background:rgb(110,110,110);}"
                       "QScrollBar::add-line:vertical{height:12px;background:rgb(43,43,43);"
                       "border-image:url(%1下箭头.png);}"
                       "QScrollBar::sub-line:vertical{height:12px;background:rgb(43,43,43);"
                       "border-image:url(%1上箭头.png);}"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}")
            .arg(scrollFolder));

    // The first placeholder is the selector and the second any extra rules. An empty second one
    // gives the common look.
    const QString tableStyle =
        QStringLiteral("%1{color:rgb(255,255,255);gridline-color:rgb(111,111,111);"
                       "selection-background-color:rgb(128,128,128);background-color:rgb(43,43,43);%2}");
    ui->_tableTemperature->setStyleSheet(tableStyle.arg(QStringLiteral("QTableView#_tableTemperature"), QString()));
    ui->_tablePalette->setStyleSheet(
        tableStyle.arg(QStringLiteral("QTableView#_tablePalette"), QStringLiteral("selection-color:white;")));
    ui->_tableAlarm->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableAlarm"), QString()));
    ui->_tableTask->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableTask"), QString()));
    ui->_tableParameter->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableParameter"), QString()));
    ui->_tableNotes->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableNotes"), QString()));

    ui->_widgetToolBar->setStyleSheet(
        QStringLiteral("QWidget#_widgetToolBar{background-color:rgb(60,60,60);"
                       "border-image: url(:/Image/res/在线预览 属性区/标题栏249x28.png);}"));
    const QString captionStyle = QStringLiteral("QLabel{ font-size:17px;color:rgb(200,200,200);}");
    for (QLabel *l : {ui->_labelTemperature, ui->_labePalette, ui->_labelAlarm, ui->_labelTask, ui->_labelParameter, ui->_labelNotes})
        l->setStyleSheet(captionStyle);
    ui->_labelDeiveName->setStyleSheet(QStringLiteral("QLabel{color:rgb(255,255,255);font-size: 16px;}"));
    ui->_widgetHumanBody->setStyleSheet(
        QStringLiteral("QWidget#_widgetHumanBody{color:rgb(255,255,255);background-color:rgb(43,43,43);}"));

    // The one placeholder is the text colour: white for the ordinary buttons, red for the button
    // that stops a recording.
    const QString buttonStyle = QStringLiteral(
        "QPushButton{color:rgb(%1);background-color:rgb(80,80,80);border:none;padding:3px;}"
        "QPushButton:hover{border-image:url(:/Image/res/用户管理/Button_over中段.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/用户管理/Button_down中部.png);}"
        "QPushButton:disabled{color:rgb(128,128,128);}");
    for (QPushButton *b : {ui->_btnEnableReferenceSource, ui->_btnDisableReferenceSource, ui->_btnCorrectPos,
                           ui->_btnCaptureAllImage, ui->_btnRecordVideo, ui->_btnChannelTemperatureMeasurement, ui->_btnSetup})
        b->setStyleSheet(buttonStyle.arg(QStringLiteral("255,255,255")));
    ui->_btnStopRecordVideo->setStyleSheet(buttonStyle.arg(QStringLiteral("255,0,0")));
    ui->_btnHideBodyTempConfig->setStyleSheet(
        QStringLiteral("QPushButton{color:rgb(255,255,255);background-color:rgb(70,70,70);border:none;"
                       "border-image:url(:/Image/res/用户管理/Button_over中段.png);}"
                       "QPushButton:hover,QPushButton:pressed{"
                       "border-image:url(:/Image/res/用户管理/Button_down中部.png);}"));

    const QString white = QStringLiteral("color:rgb(255,255,255);");
    for (QWidget *w : {static_cast<QWidget *>(ui->_checkBoxReferenceSource), static_cast<QWidget *>(ui->_labelReferenceSource),
                       static_cast<QWidget *>(ui->_labelAbnormallyHighTemperature),
                       static_cast<QWidget *>(ui->_checkBoxCaptureAllImage), static_cast<QWidget *>(ui->_checkBoxSoundAlarm),
                       static_cast<QWidget *>(ui->_checkBoxIOAlarm), static_cast<QWidget *>(ui->_labelFirstAlarm),
                       static_cast<QWidget *>(ui->_labelSecondAlarm), static_cast<QWidget *>(ui->_labelThreeAlarm),
                       static_cast<QWidget *>(ui->_labelTemperatureSensor)})
        w->setStyleSheet(white);
    ui->_lineOne->setStyleSheet(QStringLiteral("background-color:rgb(120,120,120);"));
    ui->_lineTwo->setStyleSheet(QStringLiteral("background-color:rgb(120,120,120);"));

    ui->_lineEditTemperatureSensingTemperature->setStyleSheet(
        QStringLiteral("QLineEdit{color:rgb(0,0,0);}QLineEdit:disabled{color:rgb(128,128,128);}"));
    ui->_checkBoxheating->setStyleSheet(
        QStringLiteral("QCheckBox{color:rgb(255,255,255);}QCheckBox:disabled{color:rgb(128,128,128);}"));
    ui->_doubleSpinBoxReferenceSource->setStyleSheet(
        QStringLiteral("QDoubleSpinBox{color:rgb(0,0,0);}QDoubleSpinBox:disabled{color:rgb(128,128,128);}"));
    ui->_cbIoDelay->setStyleSheet(comboBoxStyleSheet());
}

void WidgetOnlinePreview_ProArea::loadSettings()
{
    // The by-name connections already exist, so a clamped value is written back.
    ui->_doubleAbnormallyHighTemperature->setValue(AbnormalTemp);
    // setValue() emits valueChanged() when the value differs from the one shown, so the slots of
    // the spin boxes run during loading.
    ui->_spinBoxScreenshotInterval->setValue(ScreenshotInterval);
    // setChecked() does not emit clicked(), so loading the check boxes does not run their slots
    // and publishes nothing.
    ui->_checkBoxCaptureAllImage->setChecked(EnableCaptureAlarm);
    ui->_checkBoxSoundAlarm->setChecked(SoundAlarm);
    ui->_checkBoxIOAlarm->setChecked(EnableIOAlarm);
    ui->_cbIoDelay->setCurrentIndex(nIoDelayIndex);
    ui->_doubleSpinBoxFirstAlarm->setValue(FirstTemp);
    ui->_doubleSpinBoxSecondAlarm->setValue(SecondTemp);
    // If this changes the box, its slot emits sigSetBodyHighTemp and publishes the settings.
    // During construction nobody outside can be connected to that signal yet.
    ui->_doubleSpinBoxThreeAlarm->setValue(HighTemp);

    const QString comboStyle = QStringLiteral(
        "QComboBox{color:rgb(255,255,255);background-color:rgb(60,60,60);"
        "border-image:url(:/Image/res/热像仪控制/combox_bg.png)}"
        "QComboBox::drop-down{border:24px;border-image:url(:/Image/res/热像仪控制/drop-down_normal.png)}");
    // The entries are appended, so a second run of this method would list the three levels twice.
    for (QComboBox *c : {ui->_cbCaptureAlarmType, ui->_cbVoiceAlarmType, ui->_cbIOAlarmType}) {
        // Adding the first entry to an empty combo box moves its index from -1 to 0 and emits
        // currentIndexChanged(). Unblocked, that would overwrite the stored level with 0 before it
        // is applied below.
        c->blockSignals(true);
        c->addItem(UiTextTable::text(956)); // "Level 1"
        c->addItem(UiTextTable::text(957)); // "Level 2"
        c->addItem(UiTextTable::text(958)); // "Level 3"
        c->blockSignals(false);
        c->setStyleSheet(comboStyle);
    }
    // Signals are on again here, and each slot stores the index it has just been given, so the
    // settings keep their values.
    ui->_cbCaptureAlarmType->setCurrentIndex(CbCaptureAlarmType);
    ui->_cbVoiceAlarmType->setCurrentIndex(CbVoiceAlarmType);
    ui->_cbIOAlarmType->setCurrentIndex(CbIOAlarmType);

    ui->_btnColorFirstAlarm->setStyleSheet(colourStyle(settingColour(ColorFirstAlarm)));
    ui->_btnColorSecondAlarm->setStyleSheet(colourStyle(settingColour(ColorSecondAlarm)));
    ui->_btnColorThreeAlarm->setStyleSheet(colourStyle(settingColour(ColorThreeAlarm)));

    ui->_labelTemperatureSensor->hide();
    ui->_lineEditTemperatureSensingTemperature->hide();
    ui->_checkBoxheating->hide();
}

void WidgetOnlinePreview_ProArea::retranslateTexts()
{
    // This caption and the alarm caption last until updateTemperatureCaptions() replaces them with
    // ones that carry the display unit.
    ui->_labelTemperature->setText(UiTextTable::text(459)); // "Measurements ℃"
    ui->_labelAlarm->setText(UiTextTable::text(148));       // "Alarm"
    ui->_labelTask->setText(UiTextTable::text(87));         // "Task"
    ui->_labelParameter->setText(UiTextTable::text(460));   // "Parametes"
    ui->_labelNotes->setText(UiTextTable::text(461));       // "Snapshot text remark"
    ui->_labelAbnormallyHighTemperature->setText(UiTextTable::text(963)); // "No Alarm"
    ui->_labelReferenceSource->setText(UiTextTable::text(965));           // "Blackbody"
    ui->_btnEnableReferenceSource->setText(UiTextTable::text(966));       // "Enable Blackbody"
    ui->_btnDisableReferenceSource->setText(UiTextTable::text(967));      // "Disble Blackbody"
    ui->_btnCorrectPos->setText(UiTextTable::text(968) + QStringLiteral("(Sp1,Sp2)")); // "Position Calib."
    ui->_labelFirstAlarm->setText(UiTextTable::text(969));  // "Level 1 Alarm"
    ui->_labelSecondAlarm->setText(UiTextTable::text(970)); // "Level 2 Alarm"
    ui->_labelThreeAlarm->setText(UiTextTable::text(971));  // "Level 3 Alarm"
    ui->_checkBoxCaptureAllImage->setText(UiTextTable::text(972)); // "Capture"
    ui->_checkBoxSoundAlarm->setText(UiTextTable::text(973));      // "Sound"
    ui->_btnCaptureAllImage->setText(UiTextTable::text(974));      // "Capture"
    ui->_checkBoxIOAlarm->setText(UiTextTable::text(990));         // "Alarm IO"
    ui->_btnRecordVideo->setText(UiTextTable::text(285));          // "Start recording"
    ui->_btnStopRecordVideo->setText(UiTextTable::text(286));      // "Stop recording"
    ui->_btnChannelTemperatureMeasurement->setText(UiTextTable::text(975)); // "ROI"
    ui->_labelTemperatureSensor->setText(UiTextTable::text(978));           // "Temp. Sensor"
    ui->_checkBoxheating->setText(UiTextTable::text(979));                  // "Heat"

    // Surrounds the number in the interval box: 5 reads "/5 S" in English and Russian, "隔 5 秒" in
    // Chinese and plain "5" otherwise. The last branch clears both parts so that nothing remains
    // from an earlier language.
    if (s_LanguageType == Lan_English || s_LanguageType == Lan_Russian) {
        ui->_spinBoxScreenshotInterval->setPrefix(QStringLiteral("/"));
        ui->_spinBoxScreenshotInterval->setSuffix(QStringLiteral(" S"));
    } else if (s_LanguageType == Lan_Chinese) {
        ui->_spinBoxScreenshotInterval->setPrefix(QStringLiteral("隔 "));
        ui->_spinBoxScreenshotInterval->setSuffix(QStringLiteral(" 秒"));
    } else {
        ui->_spinBoxScreenshotInterval->setPrefix(QString());
        ui->_spinBoxScreenshotInterval->setSuffix(QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Tables

void WidgetOnlinePreview_ProArea::commonTableSetup(QTableWidget *table)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    // Three rows are a starting size; setRows() adapts the table to the data at each update.
    table->setRowCount(3);
    table->setColumnCount(2);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // setRows() derives the table's fixed height from this same row height.
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->horizontalHeader()->setDefaultSectionSize(150);
    // The value column takes whatever width is left, so the table fills its place at any panel
    // width.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFixedHeight(3 * kRowHeight);
}

void WidgetOnlinePreview_ProArea::iniTableTemperature()
{
    commonTableSetup(ui->_tableTemperature);
    // Caption and table are switched as a pair, here and in the update methods, so that no heading
    // stands over an absent table. They stay hidden until an update has rows to show.
    ui->_labelTemperature->hide();
    ui->_tableTemperature->hide();
}

void WidgetOnlinePreview_ProArea::iniTableAlarm()
{
    commonTableSetup(ui->_tableAlarm);
    ui->_labelAlarm->hide();
    ui->_tableAlarm->hide();
}

void WidgetOnlinePreview_ProArea::iniTableTask()
{
    commonTableSetup(ui->_tableTask);
    ui->_labelTask->hide();
    ui->_tableTask->hide();
}

void WidgetOnlinePreview_ProArea::iniTablePalette()
{
    QTableWidget *t = ui->_tablePalette;
    t->setRowCount(2);
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    // Any edit trigger opens a cell, but the captions get no item flags below, so just the values
    // in column 1 can be changed.
    t->setEditTriggers(QAbstractItemView::AllEditTriggers);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->horizontalHeader()->setDefaultSectionSize(150);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setFixedHeight(2 * kRowHeight);
    const QString captions[2] = {UiTextTable::text(903), UiTextTable::text(904)}; // "Upper limit", "Lower limit"
    for (int row = 0; row < 2; ++row) {
        auto *caption = new QTableWidgetItem(captions[row]);
        caption->setFlags(Qt::NoItemFlags);
        t->setItem(row, 0, caption);
        auto *value = new QTableWidgetItem(QStringLiteral("0.0"));
        value->setBackground(Qt::black);
        value->setForeground(Qt::white);
        t->setItem(row, 1, value);
    }
}

void WidgetOnlinePreview_ProArea::iniTableParameter()
{
    // The order is fixed by updateParameterTable(), which addresses rows by number: 5 and 8 get
    // the temperature symbol, 6 the distance suffix, and its value array follows the same ten
    // rows.
    m_parameterNames = QStringList{
        UiTextTable::text(983), // "Face detect"
        UiTextTable::text(209), // "Data Serial Number"
        UiTextTable::text(465), // "Resolution"
        UiTextTable::text(466), // "Max Markers"
        UiTextTable::text(205), // "Emissivity"
        UiTextTable::text(110), // "Refl. Temp."
        UiTextTable::text(207), // "Distance"
        UiTextTable::text(113), // "Relative Humidity"
        UiTextTable::text(421), // "Modified Temp."
        UiTextTable::text(115), // "Transmittance"
    };
    // Needs one entry for each name above, as the loop below reads both lists with the same index.
    m_parameterStartValues = QStringList{UiTextTable::text(985), // "Not supported"
                              QStringLiteral("0"),     QStringLiteral("0x0"), QStringLiteral("0,0,0"),
                              QStringLiteral("0.0"),   QStringLiteral("0.0"), QStringLiteral("0.0"),
                              QStringLiteral("0.0"),   QStringLiteral("0.0"), QStringLiteral("Off")};
    QTableWidget *t = ui->_tableParameter;
    t->setRowCount(m_parameterNames.size());
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->horizontalHeader()->setDefaultSectionSize(90);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setFixedHeight(m_parameterNames.size() * kRowHeight);
    for (int row = 0; row < m_parameterNames.size(); ++row) {
        t->setItem(row, 0, new QTableWidgetItem(m_parameterNames.at(row)));
        t->setItem(row, 1, new QTableWidgetItem(m_parameterStartValues.at(row)));
    }
}

void WidgetOnlinePreview_ProArea::iniTableNotes()
{
    QTableWidget *t = ui->_tableNotes;
    // Starts with no rows because insertNoteRow() inserts a row rather than filling one, and sets
    // the table height itself.
    t->setRowCount(0);
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->horizontalHeader()->setDefaultSectionSize(150);
    t->horizontalHeader()->setStretchLastSection(true);
    insertNoteRow(0);
}

// A row equal to the current row count appends at the end; a smaller one pushes the rows below it
// down. The height is set anew each time, because the table does not grow by itself.
void WidgetOnlinePreview_ProArea::insertNoteRow(int row)
{
    QTableWidget *t = ui->_tableNotes;
    t->insertRow(row);
    auto *label = new TableItemValueEdit;
    label->setButtonsLocked(true);
    label->setPlaceholderText(m_labelPlaceholder);
    auto *value = new TableItemValueEdit;
    value->setButtonsLocked(false);
    value->setPlaceholderText(m_valuePlaceholder);
    // Only the value editor is connected, so a request to add or remove a line arrives with the
    // widget from column 1, the column noteRowOf() searches.
    connect(value, &TableItemValueEdit::AddLine, this, &WidgetOnlinePreview_ProArea::AddLineNotes);
    connect(value, &TableItemValueEdit::SubLine, this, &WidgetOnlinePreview_ProArea::SubLineNotes);
    // From here on the table owns the editors and disposes of them with their row.
    t->setCellWidget(row, 0, label);
    t->setCellWidget(row, 1, value);
    t->setFixedHeight(t->rowCount() * kRowHeight);
}

// Looks for the widget itself, because row numbers shift whenever a line is added or removed and
// an editor cannot know its current one. Returns -1 for a widget that is not in the table; callers
// then do nothing.
int WidgetOnlinePreview_ProArea::noteRowOf(QWidget *cell) const
{
    for (int row = 0; row < ui->_tableNotes->rowCount(); ++row)
        if (ui->_tableNotes->cellWidget(row, 1) == cell)
            return row;
    return -1;
}

void WidgetOnlinePreview_ProArea::AddLineNotes(QWidget *cell)
{
    const int row = noteRowOf(cell);
    if (row < 0)
        return;
    // The new line goes directly below the sender: adding from row 1 of three creates a new row 2,
    // and the former row 2 becomes row 3.
    insertNoteRow(row + 1);
    if (auto *added = qobject_cast<TableItemValueEdit *>(ui->_tableNotes->cellWidget(row + 1, 1)))
        added->setButtonsVisible(false);
    if (auto *sender = qobject_cast<TableItemValueEdit *>(cell))
        sender->setButtonsVisible(true);
}

void WidgetOnlinePreview_ProArea::SubLineNotes(QWidget *cell)
{
    // The last line cannot be removed, so there is still an editor from which lines can be added.
    if (ui->_tableNotes->rowCount() <= 1)
        return;
    const int row = noteRowOf(cell);
    if (row < 0)
        return;
    // The table gets rid of the row's editors, including the one that sent the signal, so cell
    // must not be used after this.
    ui->_tableNotes->removeRow(row);
    ui->_tableNotes->setFixedHeight(ui->_tableNotes->rowCount() * kRowHeight);
    // The same index now means the line that was below the removed one. If the bottom line went,
    // there is no such line and no buttons are switched on.
    if (row < ui->_tableNotes->rowCount())
        if (auto *next = qobject_cast<TableItemValueEdit *>(ui->_tableNotes->cellWidget(row, 1)))
            next->setButtonsVisible(true);
}

void WidgetOnlinePreview_ProArea::on__tableParameter_cellChanged(int, int) {}
void WidgetOnlinePreview_ProArea::on__tablePalette_cellChanged(int, int) {}

// An unchanged row count leaves the rows alone, so a refresh does not disturb items or selection.
// Rows cut off lose their items, and added rows have none until setCell() creates them.
void WidgetOnlinePreview_ProArea::setRows(QTableWidget *table, int rows)
{
    if (table->rowCount() != rows)
        table->setRowCount(rows);
    table->setFixedHeight(rows * kRowHeight);
}

// Changes the text of the existing item, so its colours and flags survive a refresh, and creates
// an item where the cell is still empty. The table owns the new item.
void WidgetOnlinePreview_ProArea::setCell(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = table->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

// Does not grow the table: a row beyond the count is dropped and reported as false. The update
// methods therefore call setRows() first, with a count that must match the rows they go on to
// write.
bool WidgetOnlinePreview_ProArea::writeRow(QTableWidget *table, int row, const QString &caption, const QString &value)
{
    if (row >= table->rowCount())
        return false;
    setCell(table, row, 0, caption);
    setCell(table, row, 1, value);
    return true;
}

void WidgetOnlinePreview_ProArea::setDeviceName(const QString &name)
{
    if (ui->_labelDeiveName->text() != name)
        ui->_labelDeiveName->setText(name);
}

// Lets the camera's reference reading drive the spin box. With the flag byte at 0 the box belongs
// to the operator and is enabled again; otherwise it is locked and follows the mean of sensor
// values 3 and 4.
void WidgetOnlinePreview_ProArea::adjustReferenceSource(const MT_IMG_INFO &info)
{
    QDoubleSpinBox *spin = ui->_doubleSpinBoxReferenceSource;
    if (info.reserved1[kReferenceSourceByte] == 0) {
        spin->setEnabled(true);
        return;
    }
    spin->setEnabled(false);
    // The comparison below works in rounded tenths. With 35.1 shown, a mean of 35.14 gives 351 on
    // both sides and nothing is sent, while 35.16 gives 352 and is sent.
    const double mean = (double(info.SensorTemper[3]) + double(info.SensorTemper[4])) / 2.0;
    // The camera's own reference temperature is switched on once per change of the shown
    // value; an unchanged reading sends nothing.
    if (std::lround(mean * 10.0) == std::lround(spin->value() * 10.0))
        return;
    {
        // Blocked so that a value set by the program is not announced as a change made by the
        // operator.
        const QSignalBlocker block(spin);
        spin->setValue(mean);
    }
    // Read back from the box, which rounds to its decimals and clamps to its range, so that the
    // value remembered and sent is the one on screen.
    m_referenceSent = spin->value();
    emit sig_EnableReferenceSource(true, spin->value());
}

void WidgetOnlinePreview_ProArea::updateParameterTable(const MT_IMG_INFO &info, const MtObjectCount &counts, int)
{
    // Comes before the row check, so the reference source is followed whatever state the table is
    // in.
    adjustReferenceSource(info);
    QTableWidget *t = ui->_tableParameter;
    if (t->rowCount() < m_parameterNames.size())
        return;

    const QString symbol = GetTempUnitSymbol();
    // The captions change with the unit alone, so they are rewritten when the symbol differs from
    // the remembered one and not at each refresh. The distance suffix below works the same way.
    if (symbol != m_parameterUnitSymbol) {
        setCell(t, 5, 0, m_parameterNames.at(5) + symbol);
        setCell(t, 8, 0, m_parameterNames.at(8) + symbol);
        m_parameterUnitSymbol = symbol;
    }
    const QString suffix = GetDistanceUnitSuffix();
    if (suffix != m_parameterDistanceSuffix) {
        setCell(t, 6, 0, m_parameterNames.at(6) + suffix);
        m_parameterDistanceSuffix = suffix;
    }

    const MtXY resolution = info.stResolution[RESOLUTION_TYPE_DIGITAL];
    // One text per row, in the order of m_parameterNames. ObjDistX10 holds tenths of a metre, so
    // 25 means 2.5 m, and a Hum of 60 shows as 0.60. ReviseTemper is a difference and needs its
    // own conversion: a correction of 1 °C is 1.8 °F, whereas a temperature of 1 °C is 33.8 °F.
    const QString values[10] = {
        info.reserved1[kFaceDetectByte] != 0 ? UiTextTable::text(984)  // "Supported"
                                             : UiTextTable::text(985), // "Not supported"
        QString::number(info.InstrumentID),
        QStringLiteral("%1x%2").arg(resolution.x).arg(resolution.y),
        QStringLiteral("%1,%2,%3").arg(counts.points).arg(counts.lines).arg(counts.rects),
        fixed(double(info.stMtPara.Emissivity), 3),
        temperatureText(info.stMtPara.BKTemper),
        fixed(double(MetreToDistanceUnit(info.stMtPara.ObjDistX10 / 10.0f, GetDistanceUnit())), 1),
        fixed(info.stMtPara.Hum / 100.0, 2),
        fixed(double(CelsiusDiffToUnit(info.ReviseTemper, GetTempUnit())), 1),
        fixed(double(info.ftTransCoff), 2),
    };
    // The check at the top ensures that the table has a row for each name, so the ten rows exist;
    // a cell without an item is passed over.
    for (int row = 0; row < 10; ++row)
        if (t->item(row, 1))
            setCell(t, row, 1, values[row]);
    if (ui->_labelParameter->isHidden())
        ui->_labelParameter->show();
    if (t->isHidden())
        t->show();
}

// The cells and the remembered unit texts stay as they are, so the next updateParameterTable() can
// show the table again without rebuilding it.
void WidgetOnlinePreview_ProArea::hideParameterTable()
{
    if (!ui->_labelParameter->isHidden())
        ui->_labelParameter->hide();
    if (!ui->_tableParameter->isHidden())
        ui->_tableParameter->hide();
}

void WidgetOnlinePreview_ProArea::updateTemperatureCaptions()
{
    // The values are in the display unit, so the captions carry its symbol.
    const QString symbol = GetTempUnitSymbol();
    ui->_labelTemperature->setText(UiTextTable::text(467) + QLatin1Char(' ') + symbol); // "Measurements"
    ui->_labelAlarm->setText(UiTextTable::text(148) + QStringLiteral("  ") + symbol);   // "Alarm"
}

// Lists measured objects with one row per spot and three per line or box, for maximum, minimum and
// average: 2 spots, 1 line and 1 box make 2 + 3 + 3 = 8 rows. With no objects the table is hidden,
// yet the alarm table is still updated, so that it empties as well.
void WidgetOnlinePreview_ProArea::updateTemperatureTable(const PointInfoList &spots, const LineInfoList &lines,
                                                         const RectInfoList &boxes, int)
{
    updateTemperatureCaptions();
    if (spots.isEmpty() && lines.isEmpty() && boxes.isEmpty()) {
        ui->_labelTemperature->hide();
        ui->_tableTemperature->hide();
    } else {
        QTableWidget *t = ui->_tableTemperature;
        setRows(t, spots.size() + 3 * lines.size() + 3 * boxes.size());
        ui->_labelTemperature->show();
        t->show();
        int row = 0;
        const QString minCaption = QStringLiteral("\tMin");
        const QString avgCaption = QStringLiteral("\tAvg");
        // Indexes count from 0 and captions from 1, so index 0 reads "Sp1".
        for (const PointInfo &p : spots)
            writeRow(t, row++, QStringLiteral("Sp%1").arg(p.index + 1), temperatureText(p.spot.Temper));
        for (const LineInfo &l : lines) {
            writeRow(t, row++, QStringLiteral("Li%1\tMax").arg(l.index + 1), temperatureText(l.line.MaxTemper));
            writeRow(t, row++, minCaption, temperatureText(l.line.MinTemper));
            writeRow(t, row++, avgCaption, temperatureText(l.line.AvgTemper));
        }
        for (const RectInfo &b : boxes) {
            writeRow(t, row++, QStringLiteral("Bx%1\tMax").arg(b.index + 1), temperatureText(b.box.MaxTemper));
            writeRow(t, row++, minCaption, temperatureText(b.box.MinTemper));
            writeRow(t, row++, avgCaption, temperatureText(b.box.AvgTemper));
        }
    }
    // Without image information there are no rows for a picture-wide alarm.
    updateAlarmTable(nullptr, spots, lines, boxes);
}

// Starts with a row for the maximum of the whole picture, so there is something to show even
// without objects and the table is not hidden here. Lines and boxes give their maximum alone: 2
// spots, 1 line and 1 box make 1 + 2 + 1 + 1 = 5 rows.
void WidgetOnlinePreview_ProArea::updateTemperatureTableGlobal(const MT_IMG_INFO &info, const PointInfoList &spots,
                                                               const LineInfoList &lines, const RectInfoList &boxes,
                                                               int)
{
    updateTemperatureCaptions();
    QTableWidget *t = ui->_tableTemperature;
    setRows(t, 1 + spots.size() + lines.size() + boxes.size());
    ui->_labelTemperature->show();
    t->show();
    const bool russian = s_LanguageType == Lan_Russian;
    int row = 0;
    writeRow(t, row++, russian ? QStringLiteral("Максимум") : QStringLiteral("Global\tMax"),
             temperatureText(info.MaxTemper));
    for (const PointInfo &p : spots) {
        QString caption = QStringLiteral("Sp%1").arg(p.index + 1);
        // Matches the spot with index 16, as captions count from 1; it gets a name in place of its
        // number.
        if (caption == QLatin1String("Sp17")) // the reference-source spot
            caption = russian ? QStringLiteral("АЧТ") : UiTextTable::text(965); // "Blackbody"
        writeRow(t, row++, caption, temperatureText(p.spot.Temper));
    }
    for (const LineInfo &l : lines)
        writeRow(t, row++, QStringLiteral("Li%1\tMax").arg(l.index + 1), temperatureText(l.line.MaxTemper));
    for (const RectInfo &b : boxes)
        writeRow(t, row++, QStringLiteral("Bx%1\tMax").arg(b.index + 1), temperatureText(b.box.MaxTemper));
    updateAlarmTable(&info, spots, lines, boxes);
}

// Writes the alarm range as a formula in the display unit. With limits of 20 and 37.5, type 0
// reads "X>37.5", type 1 "X<20.0", type 2 "20.0<X<37.5" and type 3 "X<20.0, X>37.5". Other types
// give an empty text.
QString WidgetOnlinePreview_ProArea::alarmCondition(const MtAlarmInfo &alarm) const
{
    const int unit = GetTempUnit();
    const QString high = QString::asprintf("%.1f", double(CelsiusToUnit(alarm.HighTemper, unit)));
    const QString low = QString::asprintf("%.1f", double(CelsiusToUnit(alarm.LowTemper, unit)));
    switch (alarm.enAlarmType) {
    case 0:
        return QStringLiteral("X>") + high;
    case 1:
        return QStringLiteral("X<") + low;
    case 2:
        return low + QStringLiteral("<X<") + high;
    case 3:
        return QStringLiteral("X<") + low + QStringLiteral(", X>") + high;
    default:
        return QString();
    }
}

// Collects the objects that have an alarm before touching the table, because the row count is
// known only after the others have been left out. info may be null, which means no picture-wide
// rows.
void WidgetOnlinePreview_ProArea::updateAlarmTable(const MT_IMG_INFO *info, const PointInfoList &spots,
                                                   const LineInfoList &lines, const RectInfoList &boxes)
{
    // Pairs a caption with a copy of the alarm data, so that spots, lines and boxes can share one
    // writing loop.
    struct Entry
    {
        QString name;
        MtAlarmInfo alarm;
    };
    QVector<Entry> entries;
    for (const PointInfo &p : spots)
        if (p.spot.AlarmType.enAlarmType != kNoAlarm)
            entries.push_back({QStringLiteral("Sp%1").arg(p.index + 1), p.spot.AlarmType});
    for (const LineInfo &l : lines)
        if (l.line.AlarmType.enAlarmType != kNoAlarm)
            entries.push_back({QStringLiteral("Li%1").arg(l.index + 1), l.line.AlarmType});
    for (const RectInfo &b : boxes)
        if (b.box.AlarmType.enAlarmType != kNoAlarm)
            entries.push_back({QStringLiteral("Bx%1").arg(b.index + 1), b.box.AlarmType});
    // The pointer is tested first, as it may be null. Of the picture-wide alarms just type 0, the
    // high-temperature alarm, gets rows.
    const bool imageRows = info && info->AlarmType.enAlarmType == 0;

    // Two rows for the picture and three for each object: a picture alarm and two objects make 2 +
    // 6 = 8.
    const int rows = (imageRows ? 2 : 0) + 3 * entries.size();
    QTableWidget *t = ui->_tableAlarm;
    // Hiding is enough here: the old rows stay in the hidden table and are resized and overwritten
    // before it is shown again.
    if (rows == 0) {
        ui->_labelAlarm->hide();
        t->hide();
        return;
    }
    setRows(t, rows);
    int row = 0;
    if (imageRows) {
        writeRow(t, row++, QStringLiteral("Global\t %1").arg(UiTextTable::text(462)), // "type"
                 UiTextTable::text(178));                                           // "High Temp. Alarm"
        // Formatted with %g below, which drops trailing zeros: a limit of 38 reads ">38" and 37.5
        // reads ">37.5".
        const double high = double(CelsiusToUnit(info->AlarmType.HighTemper, GetTempUnit()));
        writeRow(t, row++, QStringLiteral("\t %1").arg(UiTextTable::text(463)), // "Range"
                 QLatin1Char('>') + QString::asprintf("%g", high));
    }
    for (const Entry &e : entries) {
        writeRow(t, row++, e.name + m_alarmTypeCaption, m_alarmTypeTexts.value(int(e.alarm.enAlarmType)));
        writeRow(t, row++, m_alarmRangeCaption, alarmCondition(e.alarm));
        // The lowest bit of the flag alone decides between "Yes" and "No"; other bits are ignored.
        writeRow(t, row++, m_alarmStateCaption,
                 (e.alarm.AlarmlFlag & 1u) ? UiTextTable::text(190)   // "Yes"
                                           : UiTextTable::text(191)); // "No"
    }
    ui->_labelAlarm->show();
    t->show();
}

void WidgetOnlinePreview_ProArea::updateTaskTable(const WindowStatus &status)
{
    const bool anyEvent = status.motionDetection || status.regionalInvasion || status.crossBorder;
    // Path 0 is a valid tour; a negative number means that none is running.
    const bool cruise = status.cruisePath >= 0;
    // Each condition counts as 0 or 1, and the three events share one row. Recording, motion and a
    // tour make 1 + 0 + 1 + 1 = 3. The conditions must match the writes below, or a row would keep
    // old text or be dropped.
    const int rows = int(status.recording) + int(status.seqRecording) + int(anyEvent) + int(cruise);
    QTableWidget *t = ui->_tableTask;
    if (rows == 0) {
        ui->_labelTask->hide();
        t->hide();
        return;
    }
    setRows(t, rows);
    const QString turnOn = UiTextTable::text(469); // "Turn on"
    int row = 0;
    if (status.recording)
        writeRow(t, row++, UiTextTable::text(468), turnOn); // "Recording"
    if (status.seqRecording)
        writeRow(t, row++, UiTextTable::text(470), turnOn); // "Sequenxe"
    if (anyEvent) {
        // If several events are set at once, motion comes before invasion and invasion before
        // border crossing.
        const QString event = status.motionDetection    ? UiTextTable::text(77)  // "Motion Detection"
                              : status.regionalInvasion ? UiTextTable::text(78)  // "Regional Invasion"
                                                        : UiTextTable::text(79); // "Cross-border Alarm"
        writeRow(t, row++, event, turnOn);
    }
    // Paths count from 0 but are shown from 1, so path 2 appears with the number 3.
    if (cruise)
        writeRow(t, row++, UiTextTable::text(457) + QStringLiteral(" %1").arg(status.cruisePath + 1), turnOn); // "Tour"
    ui->_labelTask->show();
    t->show();
}

void WidgetOnlinePreview_ProArea::hideTaskTable()
{
    ui->_labelTask->hide();
    ui->_tableTask->hide();
}

void WidgetOnlinePreview_ProArea::setActiveDevice(const QString &) {}

void WidgetOnlinePreview_ProArea::hideNotesTable()
{
    if (!ui->_labelNotes->isHidden())
        ui->_labelNotes->hide();
    if (!ui->_tableNotes->isHidden())
        ui->_tableNotes->hide();
}

// ---------------------------------------------------------------------------------------------
// Settings group

void WidgetOnlinePreview_ProArea::setReferenceSourceTemp(float celsius)
{
    // Takes over a value from outside without sending it back. Blocking the box and updating
    // m_referenceSent ensure that a later editingFinished finds nothing new.
    QDoubleSpinBox *spin = ui->_doubleSpinBoxReferenceSource;
    // An exact comparison: a float such as 35.1 widens to a double slightly different from 35.1
    // and gets past it. That does no harm, as setting the same value again changes nothing on
    // screen.
    if (spin->value() == double(celsius))
        return;
    const QSignalBlocker block(spin);
    spin->setValue(double(celsius));
    m_referenceSent = spin->value();
}

// One of the two buttons is shown at a time, so they also tell the operator which state applies.
void WidgetOnlinePreview_ProArea::setRecordingState(bool recording)
{
    ui->_btnStopRecordVideo->setVisible(recording);
    ui->_btnRecordVideo->setVisible(!recording);
}

// Disabling the container disables all controls inside it.
void WidgetOnlinePreview_ProArea::setHumanBodyEnabled(bool enabled) { ui->_widgetHumanBody->setEnabled(enabled); }

void WidgetOnlinePreview_ProArea::on__checkBoxReferenceSource_clicked(bool checked)
{
    emit sig_EnableReferenceSource(checked, ui->_doubleSpinBoxReferenceSource->value());
}

// Stepping the field sends nothing: each send switches the reference source on and saves
// the camera's parameters to flash, so it goes out once the operator has finished editing.
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxReferenceSource_valueChanged(double) {}

// Qt emits this on Enter and again when the field loses the focus. The second time the value
// equals m_referenceSent, so one edit leads to one send.
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxReferenceSource_editingFinished()
{
    const double value = ui->_doubleSpinBoxReferenceSource->value();
    if (value == m_referenceSent)
        return;
    // Stored before the signal goes out: if a receiver opens a window and the field loses the
    // focus, the nested call finds the value already noted.
    m_referenceSent = value;
    emit sig_EnableReferenceSource(true, value);
}

// An explicit request, so it is sent even when the value has not changed. Noting the value keeps
// the field from sending it once more.
void WidgetOnlinePreview_ProArea::on__btnEnableReferenceSource_clicked()
{
    m_referenceSent = ui->_doubleSpinBoxReferenceSource->value();
    emit sig_EnableReferenceSource(true, m_referenceSent);
}

// m_referenceSent is left alone, so finishing an edit with the same value does not switch the
// source on again.
void WidgetOnlinePreview_ProArea::on__btnDisableReferenceSource_clicked()
{
    emit sig_EnableReferenceSource(false, ui->_doubleSpinBoxReferenceSource->value());
}

void WidgetOnlinePreview_ProArea::on__doubleAbnormallyHighTemperature_valueChanged(double value)
{
    AbnormalTemp = value;
}

void WidgetOnlinePreview_ProArea::on__btnCorrectPos_clicked() { emit sigCorrectPos(); }
void WidgetOnlinePreview_ProArea::on__btnCaptureAllImage_clicked() { emit sigCaptureAllImage(); }
void WidgetOnlinePreview_ProArea::on__spinBoxScreenshotInterval_valueChanged(int value) { ScreenshotInterval = value; }
void WidgetOnlinePreview_ProArea::on__checkBoxCaptureAllImage_clicked(bool checked) { EnableCaptureAlarm = checked; }
// The sound and I/O check boxes, the I/O delay and the third alarm level publish the settings as
// soon as they change; the other setting slots here just store the value.
void WidgetOnlinePreview_ProArea::on__checkBoxSoundAlarm_clicked(bool checked)
{
    SoundAlarm = checked;
    ProgramSettings::publish();
}

// Applies a chosen colour to the stored setting and to the button together. If m_chooseColour is
// set, it supplies the colour and no dialog is created; otherwise the dialog's colorSelected
// signal runs the same apply step.
void WidgetOnlinePreview_ProArea::chooseLevelColour(QPushButton *button, int32_t &setting)
{
    // `setting` is a program-wide value; the button is this panel's own.
    int32_t *const stored = &setting;
    // Captures copies of two pointers, so it stays usable after this method has returned. An
    // invalid colour, which stands for a cancelled choice in Qt, leaves setting and button as they
    // were. The colour is packed the way settingColour() unpacks it.
    auto apply = [button, stored](const QColor &chosen) {
        if (!chosen.isValid())
            return;
        *stored = int32_t(chosen.red() + 256 * chosen.green() + 65536 * chosen.blue());
        button->setStyleSheet(colourStyle(chosen));
    };
    if (m_chooseColour) {
        apply(m_chooseColour(settingColour(setting), this));
        return;
    }
    auto *dialog = new QColorDialog(settingColour(setting));
    // Passing this as the context ends the connection with the panel, so the button pointer is not
    // used once the panel is gone.
    connect(dialog, &QColorDialog::colorSelected, this, apply);
    openOwnedDialog(dialog, this);
}

void WidgetOnlinePreview_ProArea::on__btnColorFirstAlarm_clicked()
{
    chooseLevelColour(ui->_btnColorFirstAlarm, ColorFirstAlarm);
}

void WidgetOnlinePreview_ProArea::on__btnColorSecondAlarm_clicked()
{
    chooseLevelColour(ui->_btnColorSecondAlarm, ColorSecondAlarm);
}

void WidgetOnlinePreview_ProArea::on__btnColorThreeAlarm_clicked()
{
    chooseLevelColour(ui->_btnColorThreeAlarm, ColorThreeAlarm);
}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxFirstAlarm_valueChanged(double)
{
    FirstTemp = ui->_doubleSpinBoxFirstAlarm->value();
}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxSecondAlarm_valueChanged(double)
{
    SecondTemp = ui->_doubleSpinBoxSecondAlarm->value();
}

// The signal goes out before HighTemp is stored, so a directly connected receiver should use the
// argument and not the setting. Publishing comes last, when the new value is in place.
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxThreeAlarm_valueChanged(double value)
{
    emit sigSetBodyHighTemp(value);
    HighTemp = ui->_doubleSpinBoxThreeAlarm->value();
    ProgramSettings::publish();
}

void WidgetOnlinePreview_ProArea::on__cbCaptureAlarmType_currentIndexChanged(int index) { CbCaptureAlarmType = index; }
void WidgetOnlinePreview_ProArea::on__cbVoiceAlarmType_currentIndexChanged(int index) { CbVoiceAlarmType = index; }

void WidgetOnlinePreview_ProArea::on__btnChannelTemperatureMeasurement_clicked()
{
    emit sigChannelTemperatureMeasurement();
}

void WidgetOnlinePreview_ProArea::on__checkBoxheating_clicked(bool checked) { emit sigSetHeating(checked); }
// Starting and stopping send the same signal and leave the buttons as they are. The display
// changes when setRecordingState() is called with the new state.
void WidgetOnlinePreview_ProArea::on__btnRecordVideo_clicked() { emit sigRecordVideo(); }
void WidgetOnlinePreview_ProArea::on__btnStopRecordVideo_clicked() { emit sigRecordVideo(); }
void WidgetOnlinePreview_ProArea::on__checkBoxIOAlarm_clicked(bool checked)
{
    EnableIOAlarm = checked;
    ProgramSettings::publish();
}
void WidgetOnlinePreview_ProArea::on__cbIOAlarmType_currentIndexChanged(int index) { CbIOAlarmType = index; }
void WidgetOnlinePreview_ProArea::on__cbIoDelay_currentIndexChanged(int index)
{
    nIoDelayIndex = index;
    ProgramSettings::publish();
}

// The arrow tells what the next click does: ▼ unfolds the group and ▲ folds it.
void WidgetOnlinePreview_ProArea::on__btnHideBodyTempConfig_clicked()
{
    if (!ui->_widgetHumanBody->isHidden()) {
        ui->_widgetHumanBody->hide();
        ui->_btnHideBodyTempConfig->setText(QStringLiteral("▼"));
    } else {
        ui->_widgetHumanBody->show();
        ui->_btnHideBodyTempConfig->setText(QStringLiteral("▲"));
    }
}

// A callback in m_runSetup takes the place of the dialog, as m_chooseColour and m_chooseFile do
// for theirs.
void WidgetOnlinePreview_ProArea::on__btnSetup_clicked()
{
    if (m_runSetup) {
        m_runSetup();
        return;
    }
    openOwnedDialog(new DialogSetup, this);
}

// Sends the position in the location list, which is -1 when nothing is selected.
void WidgetOnlinePreview_ProArea::on__btnExportCSV_clicked() { emit signal_ExportCSV(ui->_cbLocation->currentIndex()); }

// Runs for typed text and for setText() alike, so the file choice below reaches the export path by
// this route.
void WidgetOnlinePreview_ProArea::on__lineEditCsvPath_textChanged(const QString &text) { program_export_path = text; }

void WidgetOnlinePreview_ProArea::on__btnSelectExportPath_clicked()
{
    // An empty path means that nothing was chosen and keeps the current one. Setting the field is
    // enough, as its textChanged slot stores the path.
    auto apply = [this](const QString &path) {
        if (!path.isEmpty())
            ui->_lineEditCsvPath->setText(path);
    };
    if (m_chooseFile) {
        apply(m_chooseFile(this));
        return;
    }
    auto *dialog = new QFileDialog(nullptr, tr("Select File"), QStringLiteral("."), tr("Excel Files(*.xlsx)"));
    // The user can pick just a file that already exists, not type the name of a new one.
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, apply);
    openOwnedDialog(dialog, this);
}

void WidgetOnlinePreview_ProArea::on__btnSaveExcel_clicked() { emit signal_SaveExcel(); }
void WidgetOnlinePreview_ProArea::slot_SetPseudocoloMode(int) {}
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxlowerlimit_valueChanged(double) {}
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxUpperlimit_valueChanged(double) {}

// ---------------------------------------------------------------------------------------------

void WidgetOnlinePreview_ProArea::paintEvent(QPaintEvent *)
{
    // Needed for the style sheet background, which a QWidget subclass does not draw by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetOnlinePreview_ProArea::resizeEvent(QResizeEvent *event)
{
    // The settings group ends with its contents (at most its 470 pixels): on a 1024 x 768
    // screen the rest of its fixed height was taken from the tables below it.
    const int group = std::min(470, ui->_widgetHumanBody->layout()->sizeHint().height());
    // A new fixed height starts another round of layout, which can lead back into this handler;
    // the comparison ends that cycle once the height fits.
    if (ui->_widgetHumanBody->height() != group)
        ui->_widgetHumanBody->setFixedHeight(group);
    // Splits the parameter table in half, at 150 pixels each for a panel width of 301. The last
    // column is set to stretch, so it takes up whatever remains.
    const int half = int(width() * 0.5);
    ui->_tableParameter->setColumnWidth(0, half);
    ui->_tableParameter->setColumnWidth(1, half);
    QWidget::resizeEvent(event);
}
