#include "WidgetOnlinePreview_ThermalControl.h"

#include "MtStallLensInfo.h"
#include "PushButtonToolTip.h"
#include "QComboBoxNoWheel.h"
#include "SaveLog.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const kRawRates[] = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0",
                                 "8.0", "12.0", "18.0", "20.0", "22.0", "25.0", "50.0"};

// Image-mode items in combo order and the camera's code of each.
constexpr int kImageModeOfItem[] = {0, 3, 1}; // Smart, Linear, HDR

QWidget *row(QWidget *parent, const char *name, QHBoxLayout **layout)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    *layout = new QHBoxLayout(w);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(3);
    return w;
}

} // namespace

WidgetOnlinePreview_ThermalControl::WidgetOnlinePreview_ThermalControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_ThermalControl"));
    m_chooseColour = [](const QColor &initial) {
        return QColorDialog::getColor(initial, nullptr, QString(), QColorDialog::ColorDialogOptions());
    };
    buildForm();
    m_widgetCruise->hide();

    m_comboBoxMeasurementRange->addItem(QStringLiteral("-20~150 ℃"));
    m_comboBoxMeasurementRange->addItem(QStringLiteral("0~300 ℃"));
    m_comboBoxMeasurementRange->setCurrentIndex(0);
    m_comboBoxMeasurementRange->setItemText(0, rangeText(0, 150, -20, 0));
    m_comboBoxMeasurementRange->setItemText(1, rangeText(1, 300, 0, 0));
    updateRangeTexts(0);

    fillEmissivityList();

    for (int fps = 5; fps <= 25; ++fps)
        m_comboBoxFrameRate->addItem(QString::number(fps));
    m_comboBoxFrameRate->setCurrentIndex(m_comboBoxFrameRate->count() - 1);
    for (int level = 1; level <= 5; ++level)
        m_comboBoxBitRateStalls->addItem(QString::number(level));
    m_comboBoxBitRateStalls->setCurrentIndex(1);

    m_pushButtonAutoAdjustFocus->setToolTip(UiTextTable::text(88));  // "Auto-focus"
    m_pushButtonFocusFar->setToolTip(UiTextTable::text(257));        // "Focus Far"
    m_pushButtonFocusNear->setToolTip(UiTextTable::text(255));       // "Focus Near"
    m_pushButtonCalibrateCamera->setToolTip(UiTextTable::text(258)); // "Calibrate Thermal Imager"

    for (const char *rate : kRawRates)
        m_comboBoxRawRate->addItem(QLatin1String(rate));
    m_comboBoxImageMode->addItem(UiTextTable::text(938)); // "Smart"
    m_comboBoxImageMode->addItem(UiTextTable::text(756)); // "Linear"
    m_comboBoxImageMode->addItem(QStringLiteral("HDR"));
    m_comboBoxRawRate->setCurrentIndex(0);

    m_btnRemoteConfiguration->setToolTip(UiTextTable::text(259)); // "Remote Config."
    m_btnSendRawFps->setToolTip(UiTextTable::text(486));          // "Set FPS of Temp. data flow"
    m_btnSendVideoFps->setToolTip(UiTextTable::text(487));        // "Set FPS of Video data flow"
    m_btnConfigRange->setToolTip(UiTextTable::text(488));         // "Set Measuring range"
    m_btnSendBitRateStall->setToolTip(UiTextTable::text(489));    // "Set video coding rate level"
    m_btnSaveConfig->setToolTip(UiTextTable::text(490));          // "Save To Flash"
    m_btnSaveConfigFlash->setToolTip(UiTextTable::text(260));     // "Save Params After Power Off"

    m_isothermColor = QColor(0, 255, 0);
    showIsothermColour();

    connect(m_spinBoxMinGrayStretch, &QSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(m_spinBoxMaxGrayStretch, &QSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(m_doubleSpinBoxIsothermalDisplayMin, &QDoubleSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);
    connect(m_doubleSpinBoxIsothermalDisplayMax, &QDoubleSpinBox::editingFinished, this,
            &WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi);

    InitStyle();

    // Only the range selector and the three icon buttons are offered.
    for (QWidget *w : {static_cast<QWidget *>(m_pushButtonAutoAdjustFocus), static_cast<QWidget *>(m_pushButtonFocusFar),
                       static_cast<QWidget *>(m_pushButtonFocusNear), m_line, m_widgetCruise, m_groupBoxCruise,
                       m_widgetLogFunction,
                       static_cast<QWidget *>(m_btnConfigRange), static_cast<QWidget *>(m_labelFrameRate), m_widget5,
                       static_cast<QWidget *>(m_labelImageMode), m_widgetMeasurementRange2,
                       static_cast<QWidget *>(m_labelLenType), static_cast<QWidget *>(m_comboBoxLenType),
                       static_cast<QWidget *>(m_labelBitRateStalls), m_widget2, static_cast<QWidget *>(m_labelRawRate),
                       m_widget4, m_widgetGuoluCustom, m_widget3, static_cast<QWidget *>(m_labelEmissivity), m_widget7,
                       m_widget6})
        w->hide();
    m_rangeSkipCount = m_rawRateSkipCount = m_lensSkipCount = 0;
    m_updatingFromDevice = false;
    initTexts();
}

WidgetOnlinePreview_ThermalControl::~WidgetOnlinePreview_ThermalControl() = default;

void WidgetOnlinePreview_ThermalControl::buildForm()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *column = new QVBoxLayout(content);
    column->setSpacing(3);
    column->setContentsMargins(6, 6, 0, 6);

    auto iconButton = [](const char *name, QWidget *parent) {
        auto *b = new PushButtonToolTip(parent);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(23, 24);
        return b;
    };
    auto *iconRow = new QWidget(content);
    iconRow->setObjectName(QStringLiteral("widgetIcons"));
    iconRow->setFixedSize(183, 30);
    auto *iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    m_pushButtonAutoAdjustFocus = iconButton("_pushButtonAutoAdjustFocus", iconRow);
    m_pushButtonFocusFar = iconButton("_pushButtonFocusFar", iconRow);
    m_pushButtonFocusNear = iconButton("_pushButtonFocusNear", iconRow);
    m_pushButtonCalibrateCamera = iconButton("_pushButtonCalibrateCamera", iconRow);
    m_btnRemoteConfiguration = iconButton("_btnRemoteConfiguration", iconRow);
    m_btnSaveConfigFlash = iconButton("_btnSaveConfigFlash", iconRow);
    auto *line = new QFrame(iconRow);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    m_line = line;
    for (QWidget *w : {static_cast<QWidget *>(m_pushButtonAutoAdjustFocus), static_cast<QWidget *>(m_pushButtonFocusFar),
                       static_cast<QWidget *>(m_pushButtonFocusNear), m_line,
                       static_cast<QWidget *>(m_pushButtonCalibrateCamera),
                       static_cast<QWidget *>(m_btnRemoteConfiguration), static_cast<QWidget *>(m_btnSaveConfigFlash)})
        iconLayout->addWidget(w);
    iconLayout->addStretch();
    column->addWidget(iconRow);

    auto *cruiseBox = new QGroupBox(content);
    cruiseBox->setObjectName(QStringLiteral("groupBoxCruise"));
    m_groupBoxCruise = cruiseBox;
    auto *cruiseBoxLayout = new QVBoxLayout(cruiseBox);
    cruiseBoxLayout->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout *l = nullptr;
    m_widgetCruise = row(cruiseBox, "_widgetCruise", &l);
    m_widgetCruise->setFixedSize(183, 70);
    m_btnHotkey_Cruise1 = new QPushButton(QStringLiteral("巡航1"), m_widgetCruise);
    m_btnHotkey_Cruise1->setObjectName(QStringLiteral("_btnHotkey_Cruise1"));
    m_btnHotkey_Cruise2 = new QPushButton(QStringLiteral("巡航2"), m_widgetCruise);
    m_btnHotkey_Cruise2->setObjectName(QStringLiteral("_btnHotkey_Cruise2"));
    l->addWidget(m_btnHotkey_Cruise1);
    l->addWidget(m_btnHotkey_Cruise2);
    cruiseBoxLayout->addWidget(m_widgetCruise);
    column->addWidget(cruiseBox);

    m_widgetLogFunction = row(content, "_widgetLogFunction", &l);
    m_btnOpenLogDir = new QPushButton(QStringLiteral("查看日志"), m_widgetLogFunction);
    m_btnOpenLogDir->setObjectName(QStringLiteral("_btnOpenLogDir"));
    l->addWidget(m_btnOpenLogDir);
    column->addWidget(m_widgetLogFunction);

    auto label = [content, column](const char *name, const QString &text) {
        auto *lb = new QLabel(text, content);
        lb->setObjectName(QLatin1String(name));
        column->addWidget(lb);
        return lb;
    };
    auto applyButton = [](const char *name, QWidget *parent) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(26, 27);
        return b;
    };

    m_labelMeasurementRange = label("_labelMeasurementRange", QString());
    QWidget *rangeRow = row(content, "_widgetMeasurementRange", &l);
    m_comboBoxMeasurementRange = new QComboBoxNoWheel(rangeRow);
    m_comboBoxMeasurementRange->setObjectName(QStringLiteral("_comboBoxMeasurementRange"));
    m_comboBoxMeasurementRange->setFixedSize(160, 26);
    m_btnConfigRange = applyButton("_btnConfigRange", rangeRow);
    l->addWidget(m_comboBoxMeasurementRange);
    l->addWidget(m_btnConfigRange);
    l->addStretch();
    column->addWidget(rangeRow);

    m_labelFrameRate = label("_labelFrameRate", QStringLiteral("视频流帧率(FPS)"));
    m_widget5 = row(content, "widget_5", &l);
    m_comboBoxFrameRate = new QComboBox(m_widget5);
    m_comboBoxFrameRate->setObjectName(QStringLiteral("_comboBoxFrameRate"));
    m_comboBoxFrameRate->setEditable(true);
    m_comboBoxFrameRate->setFixedSize(132, 26);
    m_btnSendVideoFps = applyButton("_btnSendVideoFps", m_widget5);
    l->addWidget(m_comboBoxFrameRate);
    l->addWidget(m_btnSendVideoFps);
    l->addStretch();
    column->addWidget(m_widget5);

    m_labelImageMode = label("_labelImageMode", QString());
    m_widgetMeasurementRange2 = row(content, "_widgetMeasurementRange_2", &l);
    m_comboBoxImageMode = new QComboBoxNoWheel(m_widgetMeasurementRange2);
    m_comboBoxImageMode->setObjectName(QStringLiteral("_comboBoxImageMode"));
    l->addWidget(m_comboBoxImageMode);
    column->addWidget(m_widgetMeasurementRange2);

    m_labelLenType = label("_labelLenType", QString());
    m_comboBoxLenType = new QComboBoxNoWheel(content);
    m_comboBoxLenType->setObjectName(QStringLiteral("_comboBoxLenType"));
    column->addWidget(m_comboBoxLenType);

    m_labelBitRateStalls = label("_labelBitRateStalls", QString());
    m_widget2 = row(content, "widget_2", &l);
    m_comboBoxBitRateStalls = new QComboBox(m_widget2);
    m_comboBoxBitRateStalls->setObjectName(QStringLiteral("_comboBoxBitRateStalls"));
    m_btnSendBitRateStall = applyButton("_btnSendBitRateStall", m_widget2);
    l->addWidget(m_comboBoxBitRateStalls);
    l->addWidget(m_btnSendBitRateStall);
    column->addWidget(m_widget2);

    m_labelRawRate = label("_labelRawRate", QString());
    m_widget4 = row(content, "widget_4", &l);
    m_comboBoxRawRate = new QComboBoxNoWheel(m_widget4);
    m_comboBoxRawRate->setObjectName(QStringLiteral("_comboBoxRawRate"));
    m_btnSendRawFps = applyButton("_btnSendRawFps", m_widget4);
    l->addWidget(m_comboBoxRawRate);
    l->addWidget(m_btnSendRawFps);
    column->addWidget(m_widget4);

    m_widgetGuoluCustom = new QWidget(content);
    m_widgetGuoluCustom->setObjectName(QStringLiteral("_widgetGuoluCustom"));
    m_widgetGuoluCustom->setFixedSize(183, 200);
    auto *grid = new QGridLayout(m_widgetGuoluCustom);
    m_checkBoxGrayStrecth = new QCheckBox(QStringLiteral("分段灰度拉伸"), m_widgetGuoluCustom);
    m_checkBoxGrayStrecth->setObjectName(QStringLiteral("_checkBoxGrayStrecth"));
    auto spin = [this](const char *name, int value) {
        auto *s = new QSpinBox(m_widgetGuoluCustom);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 255);
        s->setValue(value);
        return s;
    };
    auto dspin = [this](const char *name, double value) {
        auto *s = new QDoubleSpinBox(m_widgetGuoluCustom);
        s->setObjectName(QLatin1String(name));
        s->setDecimals(1);
        s->setRange(-273.0, 6000.0);
        s->setValue(value);
        return s;
    };
    auto glabel = [this](const char *name, const QString &text) {
        auto *lb = new QLabel(text, m_widgetGuoluCustom);
        lb->setObjectName(QLatin1String(name));
        return lb;
    };
    m_spinBoxMinGrayStretch = spin("_spinBoxMinGrayStretch", 0);
    m_spinBoxMaxGrayStretch = spin("_spinBoxMaxGrayStretch", 255);
    m_checkBoxIsothermalDisplay = new QCheckBox(QStringLiteral("等温显示"), m_widgetGuoluCustom);
    m_checkBoxIsothermalDisplay->setObjectName(QStringLiteral("_checkBoxIsothermalDisplay"));
    m_labelIsothermal = glabel("_labelIsothermal", QString());
    m_pushButtonSelectIsothermalColor = new QPushButton(QStringLiteral("."), m_widgetGuoluCustom);
    m_pushButtonSelectIsothermalColor->setObjectName(QStringLiteral("_pushButtonSelectIsothermalColor"));
    m_doubleSpinBoxIsothermalDisplayMin = dspin("_doubleSpinBoxIsothermalDisplayMin", 0.0);
    m_doubleSpinBoxIsothermalDisplayMax = dspin("_doubleSpinBoxIsothermalDisplayMax", 100.0);
    grid->addWidget(m_checkBoxGrayStrecth, 0, 0, 1, 2);
    grid->addWidget(glabel("_labelGray1", QStringLiteral("灰度1:")), 1, 0);
    grid->addWidget(m_spinBoxMinGrayStretch, 1, 1);
    grid->addWidget(glabel("_labelGray2", QStringLiteral("灰度2:")), 2, 0);
    grid->addWidget(m_spinBoxMaxGrayStretch, 2, 1);
    grid->addWidget(m_checkBoxIsothermalDisplay, 3, 0, 1, 2);
    grid->addWidget(m_labelIsothermal, 4, 0);
    grid->addWidget(m_pushButtonSelectIsothermalColor, 4, 1);
    grid->addWidget(glabel("_labelTemp1", QStringLiteral("温度1:")), 5, 0);
    grid->addWidget(m_doubleSpinBoxIsothermalDisplayMin, 5, 1);
    grid->addWidget(glabel("_labelTemp2", QStringLiteral("温度2:")), 6, 0);
    grid->addWidget(m_doubleSpinBoxIsothermalDisplayMax, 6, 1);
    column->addWidget(m_widgetGuoluCustom);

    m_widget3 = row(content, "widget_3", &l);
    m_btnSaveConfig = new QPushButton(QStringLiteral("断电保存"), m_widget3);
    m_btnSaveConfig->setObjectName(QStringLiteral("_btnSaveConfig"));
    l->addWidget(m_btnSaveConfig);
    column->addWidget(m_widget3);

    m_labelEmissivity = label("_labelEmissivity", QStringLiteral("常用辐射率"));
    m_widget7 = row(content, "widget_7", &l);
    m_comboBoxEmissivity = new QComboBox(m_widget7);
    m_comboBoxEmissivity->setObjectName(QStringLiteral("_comboBoxEmissivity"));
    m_btnSendEmissivity = applyButton("_btnSendEmissivity", m_widget7);
    l->addWidget(m_comboBoxEmissivity);
    l->addWidget(m_btnSendEmissivity);
    column->addWidget(m_widget7);

    m_widget6 = row(content, "widget_6", &l);
    m_checkBoxSpecialDebug = new QCheckBox(QStringLiteral("开启特殊调试"), m_widget6);
    m_checkBoxSpecialDebug->setObjectName(QStringLiteral("_checkBoxSpecialDebug"));
    m_btnSynchronize = new QPushButton(QStringLiteral("同步"), m_widget6);
    m_btnSynchronize->setObjectName(QStringLiteral("_btnSynchronize"));
    m_btnSynchronize2 = new QPushButton(QStringLiteral("同步"), m_widget6);
    m_btnSynchronize2->setObjectName(QStringLiteral("_btnSynchronize_2"));
    l->addWidget(m_checkBoxSpecialDebug);
    l->addWidget(m_btnSynchronize);
    l->addWidget(m_btnSynchronize2);
    column->addWidget(m_widget6);
    column->addStretch();

    m_scrollArea->setWidget(content);
    QMetaObject::connectSlotsByName(this);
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
    auto icon = [&folder](QPushButton *b, const QString &name) {
        b->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1%2_normal.png);}"
                                        "QPushButton:hover{border-image:url(%1%2_over.png);}"
                                        "QPushButton:pressed{border-image:url(%1%2_down.png);}")
                             .arg(folder, name));
    };
    icon(m_pushButtonAutoAdjustFocus, QStringLiteral("自动聚焦"));
    icon(m_pushButtonFocusFar, QStringLiteral("聚焦远"));
    icon(m_pushButtonFocusNear, QStringLiteral("聚焦近"));
    icon(m_pushButtonCalibrateCamera, QStringLiteral("校准"));
    icon(m_btnRemoteConfiguration, QStringLiteral("远程配置"));
    icon(m_btnSaveConfigFlash, QStringLiteral("保存"));
    // Without the pictures the icon buttons still need to be seen and hit.
    for (QPushButton *b : {static_cast<QPushButton *>(m_pushButtonCalibrateCamera),
                           static_cast<QPushButton *>(m_btnRemoteConfiguration),
                           static_cast<QPushButton *>(m_btnSaveConfigFlash)})
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QPushButton{background-color:rgb(80,80,80);}"));

    const QString applyStyle = QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/云台控制/预置点调用_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/云台控制/预置点调用_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/云台控制/预置点调用_down.png);}");
    for (QPushButton *b : {m_btnConfigRange, m_btnSendVideoFps, m_btnSendBitRateStall, m_btnSendRawFps, m_btnSendEmissivity})
        b->setStyleSheet(applyStyle);

    const QString comboStyle = QStringLiteral(
        "QComboBox{color:rgb(255,255,255);background-color:rgb(60,60,60);"
        "border-image:url(:/Image/res/热像仪控制/combox_bg.png)}"
        "QComboBox::drop-down{border:24px;border-image:url(:/Image/res/热像仪控制/drop-down_normal.png)}"
        "QComboBox:disabled{color:rgb(128,128,128)}");
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setStyleSheet(comboStyle);

    const QString cruiseStyle = QStringLiteral("QPushButton{color:rgb(160,160,160);}QPushButton:checked{color:red;}");
    m_btnHotkey_Cruise1->setStyleSheet(cruiseStyle);
    m_btnHotkey_Cruise2->setStyleSheet(cruiseStyle);

    const QString spinStyle = QStringLiteral("color:white;background-color:rgb(49,49,49)");
    m_spinBoxMinGrayStretch->setStyleSheet(spinStyle);
    m_spinBoxMaxGrayStretch->setStyleSheet(spinStyle);
    m_doubleSpinBoxIsothermalDisplayMin->setStyleSheet(spinStyle);
    m_doubleSpinBoxIsothermalDisplayMax->setStyleSheet(spinStyle);
}

void WidgetOnlinePreview_ThermalControl::initTexts()
{
    m_labelMeasurementRange->setText(UiTextTable::text(473)); // "Measuring range"
    m_labelImageMode->setText(UiTextTable::text(123));        // "Image mode"
    m_labelBitRateStalls->setText(UiTextTable::text(121));    // "Bitrate level"
    m_labelRawRate->setText(UiTextTable::text(474));          // "Raw (FPS)"
    m_labelLenType->setText(UiTextTable::text(412));          // "Lens"
}

void WidgetOnlinePreview_ThermalControl::fillEmissivityList()
{
    static const QRegularExpression value(QStringLiteral("\\(([0-9.]+)\\)\\s*$"));
    // "Aluminum, polished (0.05)" to "Zinc, sheet (0.20)".
    for (int n = 491; n <= 565; ++n) {
        const QString text = UiTextTable::text(n);
        const QRegularExpressionMatch m = value.match(text);
        m_comboBoxEmissivity->addItem(text, m.hasMatch() ? m.captured(1).toDouble() : 0.0);
    }
    m_comboBoxEmissivity->setCurrentIndex(0);
}

void WidgetOnlinePreview_ThermalControl::showIsothermColour()
{
    QPixmap swatch(60, 21);
    swatch.fill(m_isothermColor);
    m_labelIsothermal->setPixmap(swatch);
}

QString WidgetOnlinePreview_ThermalControl::rangeText(int range, float upper, float lower, int unit)
{
    if (lower < -273.0f || upper > 10000.0f || std::fabs(lower - upper) < 0.01f) {
        lower = range == 1 ? 0.0f : -20.0f;
        upper = range == 1 ? 300.0f : 150.0f;
    }
    return QStringLiteral("%1~%2 %3")
        .arg(QString::number(double(CelsiusToUnit(lower, unit)), 'g', 6),
             QString::number(double(CelsiusToUnit(upper, unit)), 'g', 6), TempUnitSymbol(unit));
}

void WidgetOnlinePreview_ThermalControl::setConnected(bool) {}

void WidgetOnlinePreview_ThermalControl::resetState()
{
    m_rangeSkipCount = m_rawRateSkipCount = m_lensSkipCount = 0;
    m_updatingFromDevice = false;
}

void WidgetOnlinePreview_ThermalControl::updateRangeTexts(int unit)
{
    if (m_comboBoxMeasurementRange->count() > 0)
        m_comboBoxMeasurementRange->setItemText(0, rangeText(0, 150, -20, unit));
    if (m_comboBoxMeasurementRange->count() > 1)
        m_comboBoxMeasurementRange->setItemText(1, rangeText(1, 300, 0, unit));
    if (m_comboBoxLenType->count() > 0)
        m_comboBoxLenType->clear();
}

void WidgetOnlinePreview_ThermalControl::selectRangeIndex(int index)
{
    if (index >= m_comboBoxMeasurementRange->count() || index == m_comboBoxMeasurementRange->currentIndex())
        return;
    if (m_rangeSkipCount < 1)
        m_comboBoxMeasurementRange->setCurrentIndex(index);
    else
        --m_rangeSkipCount;
}

void WidgetOnlinePreview_ThermalControl::setDeviceRanges(int rangeCount, int rangeIndex, float aMin, float aMax,
                                                         float bMin, float bMax, int unit)
{
    QComboBox *combo = m_comboBoxMeasurementRange;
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
    if (rangeCount == 1 && combo->isEnabled())
        combo->setEnabled(false);
}

void WidgetOnlinePreview_ThermalControl::updateRangeList(const MT_STALL_LENS_INFO &info, int unit)
{
    QComboBox *ranges = m_comboBoxMeasurementRange;
    const int rangeCount = info.StallNum;
    if (rangeCount >= 1 && rangeCount <= 6) {
        if (ranges->count() != rangeCount) {
            ranges->clear();
            for (int i = 0; i < rangeCount; ++i)
                ranges->addItem(QStringLiteral("unknown"));
        }
        for (int i = 0; i < rangeCount; ++i) {
            const QString text = rangeText(i, info.StallMaxX10[i] / 10.0f, info.StallMinX10[i] / 10.0f, unit);
            if (ranges->itemText(i) != text)
                ranges->setItemText(i, text);
        }
        if (ranges->currentIndex() != int(info.StallNo)) {
            if (m_rangeSkipCount < 1)
                ranges->setCurrentIndex(info.StallNo < rangeCount ? int(info.StallNo) : -1);
            else
                --m_rangeSkipCount;
        }
    }

    QComboBox *lenses = m_comboBoxLenType;
    const int lensCount = info.LensNum;
    if (lensCount >= 1 && lensCount <= 3) {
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
    const QString text = QString::number(tenths / 10.0, 'f', 1);
    if (m_comboBoxRawRate->currentText() == text)
        return;
    if (m_rawRateSkipCount < 1)
        m_comboBoxRawRate->setCurrentText(text);
    else
        --m_rawRateSkipCount;
}

void WidgetOnlinePreview_ThermalControl::setImageMode(int mode)
{
    int item = -1;
    for (int i = 0; i < 3; ++i)
        if (kImageModeOfItem[i] == mode)
            item = i;
    if (m_comboBoxImageMode->currentIndex() != item)
        m_comboBoxImageMode->setCurrentIndex(item);
}

void WidgetOnlinePreview_ThermalControl::showIfNotHidden()
{
    if (!m_hiddenByUser)
        show();
}

void WidgetOnlinePreview_ThermalControl::resizeEvent(QResizeEvent *event)
{
    m_scrollArea->move(0, 0);
    m_scrollArea->setFixedSize(event->size());
    QWidget::resizeEvent(event);
}

void WidgetOnlinePreview_ThermalControl::slot_ReadySendGuoLuDingzhi()
{
    const uint colour = uint(m_isothermColor.red()) | uint(m_isothermColor.green()) << 8 |
                        uint(m_isothermColor.blue()) << 16;
    emit signal_GuoLuDingzhi(m_checkBoxIsothermalDisplay->isChecked() ? 1 : 0,
                             m_checkBoxGrayStrecth->isChecked() ? 1 : 0, uchar(m_spinBoxMinGrayStretch->value() & 0xFF),
                             uchar(m_spinBoxMaxGrayStretch->value() & 0xFF), colour,
                             float(m_doubleSpinBoxIsothermalDisplayMax->value()),
                             float(m_doubleSpinBoxIsothermalDisplayMin->value()));
}

// The pressed and released slots do the focus work.
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_clicked() {}
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_clicked() {}
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_pressed() { emit signal_FocusNear(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusNear_released() { emit signal_FocusStop(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_pressed() { emit signal_FocusFar(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonFocusFar_released() { emit signal_FocusStop(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonAutoAdjustFocus_clicked() { emit signal_FocusAuto(); }
void WidgetOnlinePreview_ThermalControl::on__pushButtonCalibrateCamera_clicked() { emit signal_CalibrateCamera(); }
void WidgetOnlinePreview_ThermalControl::on__btnRemoteConfiguration_clicked() { emit signal_RemoteConfiguration(); }
void WidgetOnlinePreview_ThermalControl::on__btnSynchronize_clicked() { emit signal_debugSynchronize(); }
void WidgetOnlinePreview_ThermalControl::on__btnSaveConfig_clicked() { emit signal_SaveConfig(); }
void WidgetOnlinePreview_ThermalControl::on__btnSaveConfigFlash_clicked() { emit signal_SaveConfig(); }

void WidgetOnlinePreview_ThermalControl::on__btnSendVideoFps_clicked()
{
    bool ok = false;
    const int fps = m_comboBoxFrameRate->currentText().toInt(&ok, 10);
    emit signal_sendVideoFps(ok ? fps : 0);
}

void WidgetOnlinePreview_ThermalControl::on__btnSendBitRateStall_clicked()
{
    emit signal_sendBitRateStall(m_comboBoxBitRateStalls->currentIndex() + 1);
}

void WidgetOnlinePreview_ThermalControl::on__btnSendRawFps_clicked()
{
    emit signal_sendRawFps(m_comboBoxRawRate->currentText().toFloat());
}

void WidgetOnlinePreview_ThermalControl::on__btnConfigRange_clicked()
{
    emit signal_SetStallIndex(m_comboBoxMeasurementRange->currentIndex());
}

void WidgetOnlinePreview_ThermalControl::on__checkBoxSpecialDebug_clicked()
{
    emit signal_startSpecialDebug(m_checkBoxSpecialDebug->isChecked());
}

void WidgetOnlinePreview_ThermalControl::cruiseClicked(int path, QPushButton *key, QPushButton *other)
{
    const bool on = key->isChecked();
    if (on)
        other->setChecked(false);
    emit signal_DoCruise(path, on);
    if (!on)
        emit signal_StopAll_GuiDao();
}

void WidgetOnlinePreview_ThermalControl::on__btnHotkey_Cruise1_clicked()
{
    cruiseClicked(0, m_btnHotkey_Cruise1, m_btnHotkey_Cruise2);
}

void WidgetOnlinePreview_ThermalControl::on__btnHotkey_Cruise2_clicked()
{
    cruiseClicked(1, m_btnHotkey_Cruise2, m_btnHotkey_Cruise1);
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxMeasurementRange_currentIndexChanged(int index)
{
    m_rangeSkipCount = 10;
    if (!m_updatingFromDevice)
        emit signal_SetStallIndex(index);
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxRawRate_currentIndexChanged(int)
{
    if (m_updatingFromDevice)
        return;
    m_rawRateSkipCount = 3;
    emit signal_sendRawFps(m_comboBoxRawRate->currentText().toFloat());
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxImageMode_currentIndexChanged(int index)
{
    if (m_updatingFromDevice || index < 0 || index > 2)
        return;
    emit signal_SetImageMode(kImageModeOfItem[index]);
}

void WidgetOnlinePreview_ThermalControl::on__comboBoxLenType_currentIndexChanged(int) { m_lensSkipCount = 10; }

void WidgetOnlinePreview_ThermalControl::on__checkBoxGrayStrecth_clicked(bool checked)
{
    if (checked)
        m_checkBoxIsothermalDisplay->setChecked(false);
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__checkBoxIsothermalDisplay_clicked(bool checked)
{
    if (checked)
        m_checkBoxGrayStrecth->setChecked(false);
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__pushButtonSelectIsothermalColor_clicked()
{
    const QColor chosen = m_chooseColour ? m_chooseColour(m_isothermColor) : QColor();
    if (!chosen.isValid())
        return;
    m_isothermColor = chosen;
    showIsothermColour();
    slot_ReadySendGuoLuDingzhi();
}

void WidgetOnlinePreview_ThermalControl::on__btnOpenLogDir_clicked() { SaveLog::instance()->OpenExplore(); }
