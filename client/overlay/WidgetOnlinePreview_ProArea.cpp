#include "WidgetOnlinePreview_ProArea.h"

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
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyleOption>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr int kRowHeight = 22;
constexpr int kNoAlarm = 4;

// Byte 193 of the image information: the camera measures against a reference source;
// byte 194: face detection is supported.
constexpr int kReferenceSourceByte = 193 - 191;
constexpr int kFaceDetectByte = 194 - 191;
static_assert(offsetof(MT_IMG_INFO, reserved1) == 191, "reserved bytes of MT_IMG_INFO start at 191");

QString program_export_path;

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString temperatureText(float celsius) { return fixed(double(CelsiusToUnit(celsius, GetTempUnit())), 1); }

QColor settingColour(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString colourStyle(const QColor &c)
{
    return QStringLiteral("background-color:rgb(%1,%2,%3);").arg(c.red()).arg(c.green()).arg(c.blue());
}

QDoubleSpinBox *temperatureSpin(QWidget *parent, const char *name, double value)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setRange(0.0, 100.0);
    s->setValue(value);
    s->setSuffix(QStringLiteral(" ℃"));
    return s;
}

template <typename W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

WidgetOnlinePreview_ProArea::WidgetOnlinePreview_ProArea(QWidget *parent) : QWidget(parent)
{
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_scrollAreaWidgetContents->setWindowFlags(m_scrollAreaWidgetContents->windowFlags() | Qt::FramelessWindowHint);

    m_alarmTypeCaption = QLatin1Char('\t') + UiTextTable::text(462);  // "type"
    m_alarmRangeCaption = QLatin1Char('\t') + UiTextTable::text(463); // "Range"
    m_alarmStateCaption = QLatin1Char('\t') + UiTextTable::text(148); // "Alarm"
    m_alarmTypeTexts.insert(0, UiTextTable::text(178));               // "High Temp. Alarm"
    m_alarmTypeTexts.insert(1, UiTextTable::text(464));               // "Alarm Below"
    m_alarmTypeTexts.insert(2, UiTextTable::text(165));               // "Alarm Inside Range"
    m_alarmTypeTexts.insert(3, UiTextTable::text(166));               // "Alarm Outside Range"
    m_labelPlaceholder = UiTextTable::text(270);                      // "Label"
    m_valuePlaceholder = UiTextTable::text(271);                      // "Value"

    iniTableTemperature();
    iniTablePalette();
    m_tablePalette->hide();
    m_labePalette->hide();
    iniTableAlarm();
    iniTableParameter();
    iniTableNotes();
    iniTableTask();
    initStyleSheets();

    m_labelNotes->hide();
    m_tableNotes->hide();
    m_checkBoxReferenceSource->hide();
    m_widgetExport->hide();
    m_widgetPseudoColor->hide();
    // Nothing records yet: only "Start recording" shows until the first refresh.
    setRecordingState(false);
    loadSettings();
    retranslateTexts();
    m_referenceSent = m_doubleSpinBoxReferenceSource->value();
}

WidgetOnlinePreview_ProArea::~WidgetOnlinePreview_ProArea() = default;

QString WidgetOnlinePreview_ProArea::exportPath() { return program_export_path; }

// ---------------------------------------------------------------------------------------------
// Form

void WidgetOnlinePreview_ProArea::buildForm()
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_ProArea"));
    setWindowTitle(QStringLiteral("Form"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("_verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_widgetToolBar = named<QWidget>(this, "_widgetToolBar");
    m_widgetToolBar->setFixedHeight(28);
    auto *toolBarLayout = new QHBoxLayout(m_widgetToolBar);
    toolBarLayout->setContentsMargins(6, 0, 6, 0);
    m_labelDeiveName = named<QLabel>(m_widgetToolBar, "_labelDeiveName");
    toolBarLayout->addWidget(m_labelDeiveName);
    m_verticalLayout->addWidget(m_widgetToolBar);

    m_btnHideBodyTempConfig = named<QPushButton>(this, "_btnHideBodyTempConfig");
    m_btnHideBodyTempConfig->setFixedHeight(20);
    m_btnHideBodyTempConfig->setText(QStringLiteral("▲"));
    m_verticalLayout->addWidget(m_btnHideBodyTempConfig);

    m_widgetHumanBody = named<QWidget>(this, "_widgetHumanBody");
    m_widgetHumanBody->setFixedHeight(470);
    buildHumanBody();
    m_verticalLayout->addWidget(m_widgetHumanBody);

    m_widgetExport = named<QWidget>(this, "_widgetExport");
    m_widgetExport->setFixedHeight(120);
    buildExport();
    m_verticalLayout->addWidget(m_widgetExport);

    m_scrollArea = named<QScrollArea>(this, "scrollArea");
    m_scrollArea->setWidgetResizable(true);
    m_scrollAreaWidgetContents = new QWidget;
    m_scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_verticalLayoutScroll = new QVBoxLayout;
    m_verticalLayoutScroll->setObjectName(QStringLiteral("_verticalLayoutScroll"));
    m_verticalLayoutScroll->setSpacing(0);
    m_verticalLayoutScroll->setContentsMargins(0, 0, 0, 0);
    m_widgetPseudoColor = named<QWidget>(m_scrollAreaWidgetContents, "_widgetPseudoColor");
    buildPseudoColor();
    m_verticalLayoutScroll->addWidget(m_widgetPseudoColor);

    auto pair = [this](QLabel *&label, const char *labelName, QTableWidget *&table, const char *tableName) {
        label = named<QLabel>(m_scrollAreaWidgetContents, labelName);
        label->setFixedHeight(38);
        table = named<QTableWidget>(m_scrollAreaWidgetContents, tableName);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_verticalLayoutScroll->addWidget(label);
        m_verticalLayoutScroll->addWidget(table);
    };
    pair(m_labelTemperature, "_labelTemperature", m_tableTemperature, "_tableTemperature");
    pair(m_labePalette, "_labePalette", m_tablePalette, "_tablePalette");
    m_labePalette->setText(QStringLiteral("Palette"));
    pair(m_labelAlarm, "_labelAlarm", m_tableAlarm, "_tableAlarm");
    pair(m_labelTask, "_labelTask", m_tableTask, "_tableTask");
    pair(m_labelParameter, "_labelParameter", m_tableParameter, "_tableParameter");
    pair(m_labelNotes, "_labelNotes", m_tableNotes, "_tableNotes");
    m_verticalLayoutScroll->addStretch();
    m_scrollAreaWidgetContents->setLayout(m_verticalLayoutScroll);
    m_scrollArea->setWidget(m_scrollAreaWidgetContents);
    m_verticalLayout->addWidget(m_scrollArea);

    QMetaObject::connectSlotsByName(this);
}

void WidgetOnlinePreview_ProArea::buildHumanBody()
{
    QWidget *g = m_widgetHumanBody;
    auto *grid = new QGridLayout(g);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    m_checkBoxReferenceSource = named<QCheckBox>(g, "_checkBoxReferenceSource");
    m_checkBoxReferenceSource->setText(QStringLiteral("启用参考黑体"));
    m_labelReferenceSource = named<QLabel>(g, "_labelReferenceSource");
    m_doubleSpinBoxReferenceSource = temperatureSpin(g, "_doubleSpinBoxReferenceSource", 40.0);
    m_btnEnableReferenceSource = named<QPushButton>(g, "_btnEnableReferenceSource");
    m_btnDisableReferenceSource = named<QPushButton>(g, "_btnDisableReferenceSource");
    m_btnCorrectPos = named<QPushButton>(g, "_btnCorrectPos");
    m_labelAbnormallyHighTemperature = named<QLabel>(g, "_labelAbnormallyHighTemperature");
    m_doubleAbnormallyHighTemperature = temperatureSpin(g, "_doubleAbnormallyHighTemperature", 42.0);
    m_doubleAbnormallyHighTemperature->setPrefix(QStringLiteral("> "));
    m_lineOne = named<QFrame>(g, "_lineOne");
    m_lineOne->setFrameShape(QFrame::HLine);
    m_lineOne->setFixedHeight(1);
    m_lineTwo = named<QFrame>(g, "_lineTwo");
    m_lineTwo->setFrameShape(QFrame::HLine);
    m_lineTwo->setFixedHeight(1);

    m_labelFirstAlarm = named<QLabel>(g, "_labelFirstAlarm");
    m_labelSecondAlarm = named<QLabel>(g, "_labelSecondAlarm");
    m_labelThreeAlarm = named<QLabel>(g, "_labelThreeAlarm");
    m_doubleSpinBoxFirstAlarm = temperatureSpin(g, "_doubleSpinBoxFirstAlarm", 37.5);
    m_doubleSpinBoxSecondAlarm = temperatureSpin(g, "_doubleSpinBoxSecondAlarm", 37.0);
    m_doubleSpinBoxThreeAlarm = temperatureSpin(g, "_doubleSpinBoxThreeAlarm", 33.0);
    m_btnColorFirstAlarm = named<QPushButton>(g, "_btnColorFirstAlarm");
    m_btnColorSecondAlarm = named<QPushButton>(g, "_btnColorSecondAlarm");
    m_btnColorThreeAlarm = named<QPushButton>(g, "_btnColorThreeAlarm");
    for (QPushButton *b : {m_btnColorFirstAlarm, m_btnColorSecondAlarm, m_btnColorThreeAlarm})
        b->setFixedSize(40, 22);

    m_btnCaptureAllImage = named<QPushButton>(g, "_btnCaptureAllImage");
    m_checkBoxCaptureAllImage = named<QCheckBox>(g, "_checkBoxCaptureAllImage");
    m_spinBoxScreenshotInterval = named<QSpinBox>(g, "_spinBoxScreenshotInterval");
    m_spinBoxScreenshotInterval->setRange(0, 99);
    m_spinBoxScreenshotInterval->setValue(10);
    m_cbCaptureAlarmType = named<QComboBox>(g, "_cbCaptureAlarmType");
    m_checkBoxSoundAlarm = named<QCheckBox>(g, "_checkBoxSoundAlarm");
    m_cbVoiceAlarmType = named<QComboBox>(g, "_cbVoiceAlarmType");
    m_checkBoxIOAlarm = named<QCheckBox>(g, "_checkBoxIOAlarm");
    m_cbIOAlarmType = named<QComboBox>(g, "_cbIOAlarmType");
    m_cbIoDelay = named<QComboBox>(g, "_cbIoDelay");
    for (const char *t : {"...", "5 s", "10 s", "30 s", "1 min", "2 min", "5 min", "10 min"})
        m_cbIoDelay->addItem(QString::fromUtf8(t));

    m_btnChannelTemperatureMeasurement = named<QPushButton>(g, "_btnChannelTemperatureMeasurement");
    m_labelTemperatureSensor = named<QLabel>(g, "_labelTemperatureSensor");
    m_checkBoxheating = named<QCheckBox>(g, "_checkBoxheating");
    m_lineEditTemperatureSensingTemperature = named<QLineEdit>(g, "_lineEditTemperatureSensingTemperature");
    m_lineEditTemperatureSensingTemperature->setReadOnly(true);
    m_lineEditTemperatureSensingTemperature->setText(QStringLiteral("------"));
    m_btnRecordVideo = named<QPushButton>(g, "_btnRecordVideo");
    m_btnStopRecordVideo = named<QPushButton>(g, "_btnStopRecordVideo");
    m_btnSetup = named<QPushButton>(g, "_btnSetup");
    m_btnSetup->setText(QStringLiteral("Setup"));

    int r = 0;
    grid->addWidget(m_checkBoxReferenceSource, r++, 0, 1, 3);
    grid->addWidget(m_labelReferenceSource, r, 0);
    grid->addWidget(m_doubleSpinBoxReferenceSource, r++, 1, 1, 2);
    // The two reference buttons share the row evenly: in the grid's columns the second one
    // was narrower than its caption.
    auto *referenceRow = new QHBoxLayout;
    referenceRow->setSpacing(grid->horizontalSpacing());
    referenceRow->addWidget(m_btnEnableReferenceSource, 1);
    referenceRow->addWidget(m_btnDisableReferenceSource, 1);
    grid->addLayout(referenceRow, r++, 0, 1, 3);
    grid->addWidget(m_btnCorrectPos, r++, 0, 1, 3);
    grid->addWidget(m_lineOne, r++, 0, 1, 3);
    grid->addWidget(m_labelAbnormallyHighTemperature, r, 0);
    grid->addWidget(m_doubleAbnormallyHighTemperature, r++, 1, 1, 2);
    grid->addWidget(m_labelFirstAlarm, r, 0);
    grid->addWidget(m_doubleSpinBoxFirstAlarm, r, 1);
    grid->addWidget(m_btnColorFirstAlarm, r++, 2);
    grid->addWidget(m_labelSecondAlarm, r, 0);
    grid->addWidget(m_doubleSpinBoxSecondAlarm, r, 1);
    grid->addWidget(m_btnColorSecondAlarm, r++, 2);
    grid->addWidget(m_labelThreeAlarm, r, 0);
    grid->addWidget(m_doubleSpinBoxThreeAlarm, r, 1);
    grid->addWidget(m_btnColorThreeAlarm, r++, 2);
    grid->addWidget(m_lineTwo, r++, 0, 1, 3);
    grid->addWidget(m_checkBoxCaptureAllImage, r, 0);
    grid->addWidget(m_spinBoxScreenshotInterval, r, 1);
    grid->addWidget(m_cbCaptureAlarmType, r++, 2);
    grid->addWidget(m_checkBoxSoundAlarm, r, 0);
    grid->addWidget(m_cbVoiceAlarmType, r++, 2);
    grid->addWidget(m_checkBoxIOAlarm, r, 0);
    grid->addWidget(m_cbIoDelay, r, 1);
    grid->addWidget(m_cbIOAlarmType, r++, 2);
    grid->addWidget(m_labelTemperatureSensor, r, 0);
    grid->addWidget(m_lineEditTemperatureSensingTemperature, r, 1);
    grid->addWidget(m_checkBoxheating, r++, 2);
    grid->addWidget(m_btnCaptureAllImage, r, 0);
    grid->addWidget(m_btnChannelTemperatureMeasurement, r, 1);
    grid->addWidget(m_btnSetup, r++, 2);
    grid->addWidget(m_btnRecordVideo, r, 0, 1, 3);
    grid->addWidget(m_btnStopRecordVideo, r++, 0, 1, 3);
    grid->setRowStretch(r, 1);
}

void WidgetOnlinePreview_ProArea::buildExport()
{
    QWidget *g = m_widgetExport;
    auto *grid = new QGridLayout(g);
    m_btnExportCSV = named<QPushButton>(g, "_btnExportCSV");
    m_btnExportCSV->setText(QStringLiteral("导出"));
    m_cbLocation = named<QComboBox>(g, "_cbLocation");
    m_lineEditCsvPath = named<QLineEdit>(g, "_lineEditCsvPath");
    m_labelPath = named<QLabel>(g, "_labelPath");
    m_labelPath->setText(QStringLiteral("路径"));
    m_btnSelectExportPath = named<QPushButton>(g, "_btnSelectExportPath");
    m_btnSelectExportPath->setText(QStringLiteral("选择"));
    m_btnSaveExcel = named<QPushButton>(g, "_btnSaveExcel");
    m_btnSaveExcel->setText(QStringLiteral("保存"));
    grid->addWidget(m_btnExportCSV, 0, 0);
    grid->addWidget(m_cbLocation, 0, 1, 1, 2);
    grid->addWidget(m_labelPath, 1, 0);
    grid->addWidget(m_lineEditCsvPath, 1, 1);
    grid->addWidget(m_btnSelectExportPath, 1, 2);
    grid->addWidget(m_btnSaveExcel, 2, 2);
}

void WidgetOnlinePreview_ProArea::buildPseudoColor()
{
    QWidget *g = m_widgetPseudoColor;
    auto *grid = new QGridLayout(g);
    auto *caption = new QLabel(QStringLiteral("伪彩显示设置"), g);
    auto *automatic = named<QPushButton>(g, "_btnPseudocolorAuto");
    automatic->setText(QStringLiteral("自动"));
    auto *manual = named<QPushButton>(g, "_btnPseudocolorManaul");
    manual->setText(QStringLiteral("手动"));
    auto *range = new QLabel(QStringLiteral("着色范围设置 （25 ℃ ~ 45 ℃）"), g);
    auto *lower = named<QDoubleSpinBox>(g, "_doubleSpinBoxlowerlimit");
    lower->setRange(25, 40);
    auto *upper = named<QDoubleSpinBox>(g, "_doubleSpinBoxUpperlimit");
    upper->setRange(25, 45);
    upper->setValue(45);
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(automatic, 1, 0);
    grid->addWidget(manual, 1, 1);
    grid->addWidget(range, 2, 0, 1, 3);
    grid->addWidget(lower, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("~"), g), 3, 1);
    grid->addWidget(upper, 3, 2);
}

void WidgetOnlinePreview_ProArea::initStyleSheets()
{
    m_scrollAreaWidgetContents->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaWidgetContents{background-color:rgb(49,49,49)}"));
    const QString scrollFolder = QStringLiteral(":/Image/res/设备列表/");
    m_scrollArea->setStyleSheet(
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

    const QString tableStyle =
        QStringLiteral("%1{color:rgb(255,255,255);gridline-color:rgb(111,111,111);"
                       "selection-background-color:rgb(128,128,128);background-color:rgb(43,43,43);%2}");
    m_tableTemperature->setStyleSheet(tableStyle.arg(QStringLiteral("QTableView#_tableTemperature"), QString()));
    m_tablePalette->setStyleSheet(
        tableStyle.arg(QStringLiteral("QTableView#_tablePalette"), QStringLiteral("selection-color:white;")));
    m_tableAlarm->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableAlarm"), QString()));
    m_tableTask->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableTask"), QString()));
    m_tableParameter->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableParameter"), QString()));
    m_tableNotes->setStyleSheet(tableStyle.arg(QStringLiteral("QTableWidget#_tableNotes"), QString()));

    m_widgetToolBar->setStyleSheet(
        QStringLiteral("QWidget#_widgetToolBar{background-color:rgb(60,60,60);"
                       "border-image: url(:/Image/res/在线预览 属性区/标题栏249x28.png);}"));
    const QString captionStyle = QStringLiteral("QLabel{ font-size:17px;color:rgb(200,200,200);}");
    for (QLabel *l : {m_labelTemperature, m_labePalette, m_labelAlarm, m_labelTask, m_labelParameter, m_labelNotes})
        l->setStyleSheet(captionStyle);
    m_labelDeiveName->setStyleSheet(QStringLiteral("QLabel{color:rgb(255,255,255);font-size: 16px;}"));
    m_widgetHumanBody->setStyleSheet(
        QStringLiteral("QWidget#_widgetHumanBody{color:rgb(255,255,255);background-color:rgb(43,43,43);}"));

    const QString buttonStyle = QStringLiteral(
        "QPushButton{color:rgb(%1);background-color:rgb(80,80,80);border:none;padding:3px;}"
        "QPushButton:hover{border-image:url(:/Image/res/用户管理/Button_over中段.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/用户管理/Button_down中部.png);}"
        "QPushButton:disabled{color:rgb(128,128,128);}");
    for (QPushButton *b : {m_btnEnableReferenceSource, m_btnDisableReferenceSource, m_btnCorrectPos,
                           m_btnCaptureAllImage, m_btnRecordVideo, m_btnChannelTemperatureMeasurement, m_btnSetup})
        b->setStyleSheet(buttonStyle.arg(QStringLiteral("255,255,255")));
    m_btnStopRecordVideo->setStyleSheet(buttonStyle.arg(QStringLiteral("255,0,0")));
    m_btnHideBodyTempConfig->setStyleSheet(
        QStringLiteral("QPushButton{color:rgb(255,255,255);background-color:rgb(70,70,70);border:none;"
                       "border-image:url(:/Image/res/用户管理/Button_over中段.png);}"
                       "QPushButton:hover,QPushButton:pressed{"
                       "border-image:url(:/Image/res/用户管理/Button_down中部.png);}"));

    const QString white = QStringLiteral("color:rgb(255,255,255);");
    for (QWidget *w : {static_cast<QWidget *>(m_checkBoxReferenceSource), static_cast<QWidget *>(m_labelReferenceSource),
                       static_cast<QWidget *>(m_labelAbnormallyHighTemperature),
                       static_cast<QWidget *>(m_checkBoxCaptureAllImage), static_cast<QWidget *>(m_checkBoxSoundAlarm),
                       static_cast<QWidget *>(m_checkBoxIOAlarm), static_cast<QWidget *>(m_labelFirstAlarm),
                       static_cast<QWidget *>(m_labelSecondAlarm), static_cast<QWidget *>(m_labelThreeAlarm),
                       static_cast<QWidget *>(m_labelTemperatureSensor)})
        w->setStyleSheet(white);
    m_lineOne->setStyleSheet(QStringLiteral("background-color:rgb(120,120,120);"));
    m_lineTwo->setStyleSheet(QStringLiteral("background-color:rgb(120,120,120);"));

    m_lineEditTemperatureSensingTemperature->setStyleSheet(
        QStringLiteral("QLineEdit{color:rgb(0,0,0);}QLineEdit:disabled{color:rgb(128,128,128);}"));
    m_checkBoxheating->setStyleSheet(
        QStringLiteral("QCheckBox{color:rgb(255,255,255);}QCheckBox:disabled{color:rgb(128,128,128);}"));
    m_doubleSpinBoxReferenceSource->setStyleSheet(
        QStringLiteral("QDoubleSpinBox{color:rgb(0,0,0);}QDoubleSpinBox:disabled{color:rgb(128,128,128);}"));
    m_cbIoDelay->setStyleSheet(comboBoxStyleSheet());
}

void WidgetOnlinePreview_ProArea::loadSettings()
{
    // The by-name connections already exist, so a clamped value is written back.
    m_doubleAbnormallyHighTemperature->setValue(AbnormalTemp);
    m_spinBoxScreenshotInterval->setValue(ScreenshotInterval);
    m_checkBoxCaptureAllImage->setChecked(EnableCaptureAlarm);
    m_checkBoxSoundAlarm->setChecked(SoundAlarm);
    m_checkBoxIOAlarm->setChecked(EnableIOAlarm);
    m_cbIoDelay->setCurrentIndex(nIoDelayIndex);
    m_doubleSpinBoxFirstAlarm->setValue(FirstTemp);
    m_doubleSpinBoxSecondAlarm->setValue(SecondTemp);
    m_doubleSpinBoxThreeAlarm->setValue(HighTemp);

    const QString comboStyle = QStringLiteral(
        "QComboBox{color:rgb(255,255,255);background-color:rgb(60,60,60);"
        "border-image:url(:/Image/res/热像仪控制/combox_bg.png)}"
        "QComboBox::drop-down{border:24px;border-image:url(:/Image/res/热像仪控制/drop-down_normal.png)}");
    for (QComboBox *c : {m_cbCaptureAlarmType, m_cbVoiceAlarmType, m_cbIOAlarmType}) {
        c->blockSignals(true);
        c->addItem(UiTextTable::text(956)); // "Level 1"
        c->addItem(UiTextTable::text(957)); // "Level 2"
        c->addItem(UiTextTable::text(958)); // "Level 3"
        c->blockSignals(false);
        c->setStyleSheet(comboStyle);
    }
    m_cbCaptureAlarmType->setCurrentIndex(CbCaptureAlarmType);
    m_cbVoiceAlarmType->setCurrentIndex(CbVoiceAlarmType);
    m_cbIOAlarmType->setCurrentIndex(CbIOAlarmType);

    m_btnColorFirstAlarm->setStyleSheet(colourStyle(settingColour(ColorFirstAlarm)));
    m_btnColorSecondAlarm->setStyleSheet(colourStyle(settingColour(ColorSecondAlarm)));
    m_btnColorThreeAlarm->setStyleSheet(colourStyle(settingColour(ColorThreeAlarm)));

    m_labelTemperatureSensor->hide();
    m_lineEditTemperatureSensingTemperature->hide();
    m_checkBoxheating->hide();
}

void WidgetOnlinePreview_ProArea::retranslateTexts()
{
    m_labelTemperature->setText(UiTextTable::text(459)); // "Measurements ℃"
    m_labelAlarm->setText(UiTextTable::text(148));       // "Alarm"
    m_labelTask->setText(UiTextTable::text(87));         // "Task"
    m_labelParameter->setText(UiTextTable::text(460));   // "Parametes"
    m_labelNotes->setText(UiTextTable::text(461));       // "Snapshot text remark"
    m_labelAbnormallyHighTemperature->setText(UiTextTable::text(963)); // "No Alarm"
    m_labelReferenceSource->setText(UiTextTable::text(965));           // "Blackbody"
    m_btnEnableReferenceSource->setText(UiTextTable::text(966));       // "Enable Blackbody"
    m_btnDisableReferenceSource->setText(UiTextTable::text(967));      // "Disble Blackbody"
    m_btnCorrectPos->setText(UiTextTable::text(968) + QStringLiteral("(Sp1,Sp2)")); // "Position Calib."
    m_labelFirstAlarm->setText(UiTextTable::text(969));  // "Level 1 Alarm"
    m_labelSecondAlarm->setText(UiTextTable::text(970)); // "Level 2 Alarm"
    m_labelThreeAlarm->setText(UiTextTable::text(971));  // "Level 3 Alarm"
    m_checkBoxCaptureAllImage->setText(UiTextTable::text(972)); // "Capture"
    m_checkBoxSoundAlarm->setText(UiTextTable::text(973));      // "Sound"
    m_btnCaptureAllImage->setText(UiTextTable::text(974));      // "Capture"
    m_checkBoxIOAlarm->setText(UiTextTable::text(990));         // "Alarm IO"
    m_btnRecordVideo->setText(UiTextTable::text(285));          // "Start recording"
    m_btnStopRecordVideo->setText(UiTextTable::text(286));      // "Stop recording"
    m_btnChannelTemperatureMeasurement->setText(UiTextTable::text(975)); // "ROI"
    m_labelTemperatureSensor->setText(UiTextTable::text(978));           // "Temp. Sensor"
    m_checkBoxheating->setText(UiTextTable::text(979));                  // "Heat"

    if (s_LanguageType == Lan_English || s_LanguageType == Lan_Russian) {
        m_spinBoxScreenshotInterval->setPrefix(QStringLiteral("/"));
        m_spinBoxScreenshotInterval->setSuffix(QStringLiteral(" S"));
    } else if (s_LanguageType == Lan_Chinese) {
        m_spinBoxScreenshotInterval->setPrefix(QStringLiteral("隔 "));
        m_spinBoxScreenshotInterval->setSuffix(QStringLiteral(" 秒"));
    } else {
        m_spinBoxScreenshotInterval->setPrefix(QString());
        m_spinBoxScreenshotInterval->setSuffix(QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Tables

void WidgetOnlinePreview_ProArea::commonTableSetup(QTableWidget *table)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setRowCount(3);
    table->setColumnCount(2);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->horizontalHeader()->setDefaultSectionSize(150);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFixedHeight(3 * kRowHeight);
}

void WidgetOnlinePreview_ProArea::iniTableTemperature()
{
    commonTableSetup(m_tableTemperature);
    m_labelTemperature->hide();
    m_tableTemperature->hide();
}

void WidgetOnlinePreview_ProArea::iniTableAlarm()
{
    commonTableSetup(m_tableAlarm);
    m_labelAlarm->hide();
    m_tableAlarm->hide();
}

void WidgetOnlinePreview_ProArea::iniTableTask()
{
    commonTableSetup(m_tableTask);
    m_labelTask->hide();
    m_tableTask->hide();
}

void WidgetOnlinePreview_ProArea::iniTablePalette()
{
    QTableWidget *t = m_tablePalette;
    t->setRowCount(2);
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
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
    m_parameterStartValues = QStringList{UiTextTable::text(985), // "Not supported"
                              QStringLiteral("0"),     QStringLiteral("0x0"), QStringLiteral("0,0,0"),
                              QStringLiteral("0.0"),   QStringLiteral("0.0"), QStringLiteral("0.0"),
                              QStringLiteral("0.0"),   QStringLiteral("0.0"), QStringLiteral("Off")};
    QTableWidget *t = m_tableParameter;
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
    QTableWidget *t = m_tableNotes;
    t->setRowCount(0);
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(kRowHeight);
    t->horizontalHeader()->setDefaultSectionSize(150);
    t->horizontalHeader()->setStretchLastSection(true);
    insertNoteRow(0);
}

void WidgetOnlinePreview_ProArea::insertNoteRow(int row)
{
    QTableWidget *t = m_tableNotes;
    t->insertRow(row);
    auto *label = new TableItemValueEdit;
    label->setButtonsLocked(true);
    label->setPlaceholderText(m_labelPlaceholder);
    auto *value = new TableItemValueEdit;
    value->setButtonsLocked(false);
    value->setPlaceholderText(m_valuePlaceholder);
    connect(value, &TableItemValueEdit::AddLine, this, &WidgetOnlinePreview_ProArea::AddLineNotes);
    connect(value, &TableItemValueEdit::SubLine, this, &WidgetOnlinePreview_ProArea::SubLineNotes);
    t->setCellWidget(row, 0, label);
    t->setCellWidget(row, 1, value);
    t->setFixedHeight(t->rowCount() * kRowHeight);
}

int WidgetOnlinePreview_ProArea::noteRowOf(QWidget *cell) const
{
    for (int row = 0; row < m_tableNotes->rowCount(); ++row)
        if (m_tableNotes->cellWidget(row, 1) == cell)
            return row;
    return -1;
}

void WidgetOnlinePreview_ProArea::AddLineNotes(QWidget *cell)
{
    const int row = noteRowOf(cell);
    if (row < 0)
        return;
    insertNoteRow(row + 1);
    if (auto *added = qobject_cast<TableItemValueEdit *>(m_tableNotes->cellWidget(row + 1, 1)))
        added->setButtonsVisible(false);
    if (auto *sender = qobject_cast<TableItemValueEdit *>(cell))
        sender->setButtonsVisible(true);
}

void WidgetOnlinePreview_ProArea::SubLineNotes(QWidget *cell)
{
    if (m_tableNotes->rowCount() <= 1)
        return;
    const int row = noteRowOf(cell);
    if (row < 0)
        return;
    m_tableNotes->removeRow(row);
    m_tableNotes->setFixedHeight(m_tableNotes->rowCount() * kRowHeight);
    if (row < m_tableNotes->rowCount())
        if (auto *next = qobject_cast<TableItemValueEdit *>(m_tableNotes->cellWidget(row, 1)))
            next->setButtonsVisible(true);
}

void WidgetOnlinePreview_ProArea::on__tableParameter_cellChanged(int, int) {}
void WidgetOnlinePreview_ProArea::on__tablePalette_cellChanged(int, int) {}

void WidgetOnlinePreview_ProArea::setRows(QTableWidget *table, int rows)
{
    if (table->rowCount() != rows)
        table->setRowCount(rows);
    table->setFixedHeight(rows * kRowHeight);
}

void WidgetOnlinePreview_ProArea::setCell(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = table->item(row, column)) {
        if (item->text() != text)
            item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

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
    if (m_labelDeiveName->text() != name)
        m_labelDeiveName->setText(name);
}

void WidgetOnlinePreview_ProArea::adjustReferenceSource(const MT_IMG_INFO &info)
{
    QDoubleSpinBox *spin = m_doubleSpinBoxReferenceSource;
    if (info.reserved1[kReferenceSourceByte] == 0) {
        spin->setEnabled(true);
        return;
    }
    spin->setEnabled(false);
    const double mean = (double(info.SensorTemper[3]) + double(info.SensorTemper[4])) / 2.0;
    // The camera's own reference temperature is switched on once per change of the shown
    // value; an unchanged reading sends nothing.
    if (std::lround(mean * 10.0) == std::lround(spin->value() * 10.0))
        return;
    {
        const QSignalBlocker block(spin);
        spin->setValue(mean);
    }
    m_referenceSent = spin->value();
    emit sig_EnableReferenceSource(true, spin->value());
}

void WidgetOnlinePreview_ProArea::updateParameterTable(const MT_IMG_INFO &info, const MtObjectCount &counts, int)
{
    adjustReferenceSource(info);
    QTableWidget *t = m_tableParameter;
    if (t->rowCount() < m_parameterNames.size())
        return;

    const QString symbol = GetTempUnitSymbol();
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
    for (int row = 0; row < 10; ++row)
        if (t->item(row, 1))
            setCell(t, row, 1, values[row]);
    if (m_labelParameter->isHidden())
        m_labelParameter->show();
    if (t->isHidden())
        t->show();
}

void WidgetOnlinePreview_ProArea::hideParameterTable()
{
    if (!m_labelParameter->isHidden())
        m_labelParameter->hide();
    if (!m_tableParameter->isHidden())
        m_tableParameter->hide();
}

void WidgetOnlinePreview_ProArea::updateTemperatureCaptions()
{
    // The values are in the display unit, so the captions carry its symbol.
    const QString symbol = GetTempUnitSymbol();
    m_labelTemperature->setText(UiTextTable::text(467) + QLatin1Char(' ') + symbol); // "Measurements"
    m_labelAlarm->setText(UiTextTable::text(148) + QStringLiteral("  ") + symbol);   // "Alarm"
}

void WidgetOnlinePreview_ProArea::updateTemperatureTable(const PointInfoList &spots, const LineInfoList &lines,
                                                         const RectInfoList &boxes, int)
{
    updateTemperatureCaptions();
    if (spots.isEmpty() && lines.isEmpty() && boxes.isEmpty()) {
        m_labelTemperature->hide();
        m_tableTemperature->hide();
    } else {
        QTableWidget *t = m_tableTemperature;
        setRows(t, spots.size() + 3 * lines.size() + 3 * boxes.size());
        m_labelTemperature->show();
        t->show();
        int row = 0;
        const QString minCaption = QStringLiteral("\tMin");
        const QString avgCaption = QStringLiteral("\tAvg");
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
    updateAlarmTable(nullptr, spots, lines, boxes);
}

void WidgetOnlinePreview_ProArea::updateTemperatureTableGlobal(const MT_IMG_INFO &info, const PointInfoList &spots,
                                                               const LineInfoList &lines, const RectInfoList &boxes,
                                                               int)
{
    updateTemperatureCaptions();
    QTableWidget *t = m_tableTemperature;
    setRows(t, 1 + spots.size() + lines.size() + boxes.size());
    m_labelTemperature->show();
    t->show();
    const bool russian = s_LanguageType == Lan_Russian;
    int row = 0;
    writeRow(t, row++, russian ? QStringLiteral("Максимум") : QStringLiteral("Global\tMax"),
             temperatureText(info.MaxTemper));
    for (const PointInfo &p : spots) {
        QString caption = QStringLiteral("Sp%1").arg(p.index + 1);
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

void WidgetOnlinePreview_ProArea::updateAlarmTable(const MT_IMG_INFO *info, const PointInfoList &spots,
                                                   const LineInfoList &lines, const RectInfoList &boxes)
{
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
    const bool imageRows = info && info->AlarmType.enAlarmType == 0;

    const int rows = (imageRows ? 2 : 0) + 3 * entries.size();
    QTableWidget *t = m_tableAlarm;
    if (rows == 0) {
        m_labelAlarm->hide();
        t->hide();
        return;
    }
    setRows(t, rows);
    int row = 0;
    if (imageRows) {
        writeRow(t, row++, QStringLiteral("Global\t %1").arg(UiTextTable::text(462)), // "type"
                 UiTextTable::text(178));                                           // "High Temp. Alarm"
        const double high = double(CelsiusToUnit(info->AlarmType.HighTemper, GetTempUnit()));
        writeRow(t, row++, QStringLiteral("\t %1").arg(UiTextTable::text(463)), // "Range"
                 QLatin1Char('>') + QString::asprintf("%g", high));
    }
    for (const Entry &e : entries) {
        writeRow(t, row++, e.name + m_alarmTypeCaption, m_alarmTypeTexts.value(int(e.alarm.enAlarmType)));
        writeRow(t, row++, m_alarmRangeCaption, alarmCondition(e.alarm));
        writeRow(t, row++, m_alarmStateCaption,
                 (e.alarm.AlarmlFlag & 1u) ? UiTextTable::text(190)   // "Yes"
                                           : UiTextTable::text(191)); // "No"
    }
    m_labelAlarm->show();
    t->show();
}

void WidgetOnlinePreview_ProArea::updateTaskTable(const WindowStatus &status)
{
    const bool anyEvent = status.motionDetection || status.regionalInvasion || status.crossBorder;
    const bool cruise = status.cruisePath >= 0;
    const int rows = int(status.recording) + int(status.seqRecording) + int(anyEvent) + int(cruise);
    QTableWidget *t = m_tableTask;
    if (rows == 0) {
        m_labelTask->hide();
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
        const QString event = status.motionDetection    ? UiTextTable::text(77)  // "Motion Detection"
                              : status.regionalInvasion ? UiTextTable::text(78)  // "Regional Invasion"
                                                        : UiTextTable::text(79); // "Cross-border Alarm"
        writeRow(t, row++, event, turnOn);
    }
    if (cruise)
        writeRow(t, row++, UiTextTable::text(457) + QStringLiteral(" %1").arg(status.cruisePath + 1), turnOn); // "Tour"
    m_labelTask->show();
    t->show();
}

void WidgetOnlinePreview_ProArea::hideTaskTable()
{
    m_labelTask->hide();
    m_tableTask->hide();
}

void WidgetOnlinePreview_ProArea::setActiveDevice(const QString &) {}

void WidgetOnlinePreview_ProArea::hideNotesTable()
{
    if (!m_labelNotes->isHidden())
        m_labelNotes->hide();
    if (!m_tableNotes->isHidden())
        m_tableNotes->hide();
}

// ---------------------------------------------------------------------------------------------
// Settings group

void WidgetOnlinePreview_ProArea::setReferenceSourceTemp(float celsius)
{
    QDoubleSpinBox *spin = m_doubleSpinBoxReferenceSource;
    if (spin->value() == double(celsius))
        return;
    const QSignalBlocker block(spin);
    spin->setValue(double(celsius));
    m_referenceSent = spin->value();
}

void WidgetOnlinePreview_ProArea::setRecordingState(bool recording)
{
    m_btnStopRecordVideo->setVisible(recording);
    m_btnRecordVideo->setVisible(!recording);
}

void WidgetOnlinePreview_ProArea::setHumanBodyEnabled(bool enabled) { m_widgetHumanBody->setEnabled(enabled); }

void WidgetOnlinePreview_ProArea::on__checkBoxReferenceSource_clicked(bool checked)
{
    emit sig_EnableReferenceSource(checked, m_doubleSpinBoxReferenceSource->value());
}

// Stepping the field sends nothing: each send switches the reference source on and saves
// the camera's parameters to flash, so it goes out once the operator has finished editing.
void WidgetOnlinePreview_ProArea::on__doubleSpinBoxReferenceSource_valueChanged(double) {}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxReferenceSource_editingFinished()
{
    const double value = m_doubleSpinBoxReferenceSource->value();
    if (value == m_referenceSent)
        return;
    m_referenceSent = value;
    emit sig_EnableReferenceSource(true, value);
}

void WidgetOnlinePreview_ProArea::on__btnEnableReferenceSource_clicked()
{
    m_referenceSent = m_doubleSpinBoxReferenceSource->value();
    emit sig_EnableReferenceSource(true, m_referenceSent);
}

void WidgetOnlinePreview_ProArea::on__btnDisableReferenceSource_clicked()
{
    emit sig_EnableReferenceSource(false, m_doubleSpinBoxReferenceSource->value());
}

void WidgetOnlinePreview_ProArea::on__doubleAbnormallyHighTemperature_valueChanged(double value)
{
    AbnormalTemp = value;
}

void WidgetOnlinePreview_ProArea::on__btnCorrectPos_clicked() { emit sigCorrectPos(); }
void WidgetOnlinePreview_ProArea::on__btnCaptureAllImage_clicked() { emit sigCaptureAllImage(); }
void WidgetOnlinePreview_ProArea::on__spinBoxScreenshotInterval_valueChanged(int value) { ScreenshotInterval = value; }
void WidgetOnlinePreview_ProArea::on__checkBoxCaptureAllImage_clicked(bool checked) { EnableCaptureAlarm = checked; }
void WidgetOnlinePreview_ProArea::on__checkBoxSoundAlarm_clicked(bool checked) { SoundAlarm = checked; }

void WidgetOnlinePreview_ProArea::chooseLevelColour(QPushButton *button, int32_t &setting)
{
    // `setting` is a program-wide value; the button is this panel's own.
    int32_t *const stored = &setting;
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
    connect(dialog, &QColorDialog::colorSelected, this, apply);
    openOwnedDialog(dialog, this);
}

void WidgetOnlinePreview_ProArea::on__btnColorFirstAlarm_clicked()
{
    chooseLevelColour(m_btnColorFirstAlarm, ColorFirstAlarm);
}

void WidgetOnlinePreview_ProArea::on__btnColorSecondAlarm_clicked()
{
    chooseLevelColour(m_btnColorSecondAlarm, ColorSecondAlarm);
}

void WidgetOnlinePreview_ProArea::on__btnColorThreeAlarm_clicked()
{
    chooseLevelColour(m_btnColorThreeAlarm, ColorThreeAlarm);
}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxFirstAlarm_valueChanged(double)
{
    FirstTemp = m_doubleSpinBoxFirstAlarm->value();
}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxSecondAlarm_valueChanged(double)
{
    SecondTemp = m_doubleSpinBoxSecondAlarm->value();
}

void WidgetOnlinePreview_ProArea::on__doubleSpinBoxThreeAlarm_valueChanged(double value)
{
    emit sigSetBodyHighTemp(value);
    HighTemp = m_doubleSpinBoxThreeAlarm->value();
}

void WidgetOnlinePreview_ProArea::on__cbCaptureAlarmType_currentIndexChanged(int index) { CbCaptureAlarmType = index; }
void WidgetOnlinePreview_ProArea::on__cbVoiceAlarmType_currentIndexChanged(int index) { CbVoiceAlarmType = index; }

void WidgetOnlinePreview_ProArea::on__btnChannelTemperatureMeasurement_clicked()
{
    emit sigChannelTemperatureMeasurement();
}

void WidgetOnlinePreview_ProArea::on__checkBoxheating_clicked(bool checked) { emit sigSetHeating(checked); }
void WidgetOnlinePreview_ProArea::on__btnRecordVideo_clicked() { emit sigRecordVideo(); }
void WidgetOnlinePreview_ProArea::on__btnStopRecordVideo_clicked() { emit sigRecordVideo(); }
void WidgetOnlinePreview_ProArea::on__checkBoxIOAlarm_clicked(bool checked) { EnableIOAlarm = checked; }
void WidgetOnlinePreview_ProArea::on__cbIOAlarmType_currentIndexChanged(int index) { CbIOAlarmType = index; }
void WidgetOnlinePreview_ProArea::on__cbIoDelay_currentIndexChanged(int index) { nIoDelayIndex = index; }

void WidgetOnlinePreview_ProArea::on__btnHideBodyTempConfig_clicked()
{
    if (!m_widgetHumanBody->isHidden()) {
        m_widgetHumanBody->hide();
        m_btnHideBodyTempConfig->setText(QStringLiteral("▼"));
    } else {
        m_widgetHumanBody->show();
        m_btnHideBodyTempConfig->setText(QStringLiteral("▲"));
    }
}

void WidgetOnlinePreview_ProArea::on__btnSetup_clicked()
{
    if (m_runSetup) {
        m_runSetup();
        return;
    }
    openOwnedDialog(new DialogSetup, this);
}

void WidgetOnlinePreview_ProArea::on__btnExportCSV_clicked() { emit signal_ExportCSV(m_cbLocation->currentIndex()); }

void WidgetOnlinePreview_ProArea::on__lineEditCsvPath_textChanged(const QString &text) { program_export_path = text; }

void WidgetOnlinePreview_ProArea::on__btnSelectExportPath_clicked()
{
    auto apply = [this](const QString &path) {
        if (!path.isEmpty())
            m_lineEditCsvPath->setText(path);
    };
    if (m_chooseFile) {
        apply(m_chooseFile(this));
        return;
    }
    auto *dialog = new QFileDialog(nullptr, tr("Select File"), QStringLiteral("."), tr("Excel Files(*.xlsx)"));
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
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetOnlinePreview_ProArea::resizeEvent(QResizeEvent *event)
{
    // The settings group ends with its contents (at most its 470 pixels): on a 1024 x 768
    // screen the rest of its fixed height was taken from the tables below it.
    const int group = std::min(470, m_widgetHumanBody->layout()->sizeHint().height());
    if (m_widgetHumanBody->height() != group)
        m_widgetHumanBody->setFixedHeight(group);
    const int half = int(width() * 0.5);
    m_tableParameter->setColumnWidth(0, half);
    m_tableParameter->setColumnWidth(1, half);
    QWidget::resizeEvent(event);
}
