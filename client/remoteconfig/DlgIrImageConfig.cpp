#include "DlgIrImageConfig.h"
#include "ui_DlgIrImageConfig.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "CameraCommands.h"
#include "PictureEnhancement.h"
#include "SettingsDialogStyle.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

int &DlgIrImageConfig::dragCoalesceMs()
{
    static int ms = 60;
    return ms;
}

DlgIrImageConfig::DlgIrImageConfig(QWidget *parent) : QDialog(parent), ui(new Ui::DlgIrImageConfig)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    using UiTextTable::text;
    // Filling the lists makes item 0 current before anything is connected; -1 sends nothing.
    ui->_cbImageMode->addItems({text(864), QStringLiteral("HDR"), text(136), text(134)}); // "Default", "Sky-land mode", "Normal mode"
    ui->_cbImageMode->setCurrentIndex(-1);
    ui->_cbImageEffect->addItems({text(134), text(138), text(139), text(140)}); // "Normal mode", "DDE mode", "Smooth mode", "Ultra smoothing mode"
    ui->_cbImageEffect->setCurrentIndex(-1);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->_labelLC, ui->_horizontalSliderLenCoff, ui->_labelLcValue})
        w->hide();
    m_coalesce = new QTimer(this);
    m_coalesce->setSingleShot(true);
    connect(m_coalesce, &QTimer::timeout, this, &DlgIrImageConfig::flush);
    // The end of a drag sends what is still pending at once.
    for (QSlider *s : findChildren<QSlider *>())
        connect(s, &QSlider::sliderReleased, this, &DlgIrImageConfig::flush);
    applyStyle();
    applyTexts();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->_btnImageEffect, ui->_btnImageMode, ui->_labelDarkenGain, ui->_horizontalSliderDarkenGain,
             ui->_labelDarkenGainValue, ui->_labelContrastGain, ui->_horizontalSliderContrastGain,
             ui->_labelContrastGainValue, ui->_labelBrightGain, ui->_horizontalSliderBrightGain,
             ui->_labelBrightGainValue, ui->_horizontalSliderHaisiEnhanceCoeff, ui->_labelImageEffect,
             ui->_cbImageEffect, ui->_btnIDE_Open, ui->_btnIDE_Close, ui->_labelContrast})
        w->hide();
}

DlgIrImageConfig::~DlgIrImageConfig() { delete ui; }

void DlgIrImageConfig::applyStyle()
{
    using namespace SettingsDialogStyle;
    setStyleSheet(QStringLiteral("QDialog{font-family:\"Microsoft YaHei\";}"));
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral("QWidget#_widgetTopContainer{") + titleStrip() +
                                           QStringLiteral("}"));
    ui->_labelTitle->setStyleSheet(title());
    ui->_btnClose->setStyleSheet(closeButton());
    ui->_widgetContainerInput->setStyleSheet(
        QStringLiteral("QWidget#_widgetContainerInput{background:rgb(80,80,80);}QLabel,QCheckBox{") + label() +
        QStringLiteral("}QGroupBox{color:rgb(255,255,255);}QGroupBox#groupBox{border:none;}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("QWidget#_widgetBottomContainer{background:rgb(80,80,80);}"));
    ui->_line->setStyleSheet(QStringLiteral("background:rgb(113,117,123);"));
    for (QPushButton *b : {ui->_btnNo, ui->_btnIDE_Open, ui->_btnIDE_Close})
        b->setStyleSheet(textButton());
    for (QPushButton *b : {ui->_btnImageMode, ui->_btnImageEffect})
        b->setStyleSheet(sendButton());
    for (QComboBox *c : {ui->_cbImageMode, ui->_cbImageEffect})
        c->setStyleSheet(comboBoxStyleSheet());
}

void DlgIrImageConfig::applyTexts()
{
    using UiTextTable::text;
    ui->_labelTitle->setText(text(122));           // "Image settings"
    ui->_groupBox_Codec->setTitle(text(729));      // "General user"
    ui->_groupBoxHighUser->setTitle(text(728));    // "Advanced user"
    ui->_labelImageMode->setText(text(123));       // "Image mode"
    ui->_labelImageEffect->setText(text(124));     // "Image effect"
    ui->_labelContrast->setText(text(125));        // "Contractness"
    ui->_labelContrast_Codec->setText(text(125));
    ui->_labelBrightness->setText(text(126));      // "Brightness"
    ui->_labelBrightness_Codec->setText(text(126));
    ui->_btnIDE_Open->setText(text(127));          // "Open IDE"
    ui->_btnIDE_Close->setText(text(128));         // "Close IDE"
    ui->_labelDarkenGain->setText(text(130));      // "Nagative gain"
    ui->_labelContrastGain->setText(text(131));    // "Contrast gain"
    ui->_labelBrightGain->setText(text(132));      // "Positive gain"
    ui->_checkBoxUseHasiEnhance->setText(text(133)); // "Image enhancement"
    ui->_btnNo->setText(text(117));                // "Close"
}

void DlgIrImageConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyStyle();
}

// Every change goes to the session's commands as it is made; the connections end with the
// session.
void DlgIrImageConfig::ConnectPyranoThread(CameraSession *session)
{
    m_session = session;
    if (!session)
        return;
    QObject *const s = session->sessionObject();
    // The sink is asked at every command: the session's device kind may change meanwhile.
    auto cmd = [session] { return &session->commands(); };
    connect(this, &DlgIrImageConfig::singal_imgMode, s, [cmd](int v) { cmd()->setImgMode(v); });
    connect(this, &DlgIrImageConfig::singal_imgEffect, s, [cmd](int v) { cmd()->setImgEffect(v); });
    connect(this, &DlgIrImageConfig::singal_imgContrast, s, [cmd](int v) { cmd()->setImgContrast(v); });
    connect(this, &DlgIrImageConfig::singal_imgBrightness, s, [cmd](int v) { cmd()->setImgBrightness(v); });
    connect(this, &DlgIrImageConfig::signal_imgIDE, s, [cmd](bool on) { cmd()->setImageDde(on); });
    connect(this, &DlgIrImageConfig::signal_imgCscAttr, s, [cmd](int a, int b) { cmd()->setImgCscAttr(a, b); });
    connect(this, &DlgIrImageConfig::signal_imgDciParam, s,
            [cmd](int a, int b, int c, int d) { cmd()->setImgDciParam(a, b, c, d); });
    connect(this, &DlgIrImageConfig::signal_SetIdeValue, s, [cmd](int v) { cmd()->setIdeValue(v); });
    PictureEnhancement *const picture = &session->picture();
    connect(this, &DlgIrImageConfig::singal_ChangeLenCoff, s, [picture](int v) { picture->setLensCoefficient(v); });
    if (picture->hasPictureDecoder()) {
        connect(this, &DlgIrImageConfig::signal_imgHaisiDecode_EnhanceCoeff, s,
                [picture](int coeff) { picture->setEnhanceCoeff(coeff); });
        connect(this, &DlgIrImageConfig::signal_imgHaisiDecode_UseEnhanceCoeff, s,
                [picture](bool on) { picture->setUseEnhanceCoeff(on); });
        ui->_checkBoxUseHasiEnhance->setChecked(picture->enhanceCoeffUsed());
    }
    if (session->usesCommandChannel()) {
        m_channel = session->GetHaiSiTcpThead();
        connect(m_channel, &HaiSiTcpThead::signal_queue_UpdateImageInfo, this, &DlgIrImageConfig::slot_UpdateImageConfig,
                Qt::QueuedConnection);
        m_channel->Send_GetImageConfig();
        // The image mode is part of the camera's DSP configuration; the remote-configuration
        // dialog that embeds this page reads that record itself.
        connect(m_channel, &HaiSiTcpThead::signal_ResDspConfig, this, &DlgIrImageConfig::slot_UpdateImageMode,
                Qt::QueuedConnection);
        if (!m_embedded)
            m_channel->Send_GetDspConfigPara();
    }
}

void DlgIrImageConfig::embedAsPage(QStackedWidget *stack)
{
    setParent(stack);
    m_embedded = true;
    ui->_widgetTopContainer->hide();
    ui->_widgetBottomContainer->hide();
    ui->_line->hide();
}

void DlgIrImageConfig::activateFramelessHelper()
{
    auto *helper = new FramelessHelper(this);
    helper->activateOn(this);
    helper->setTitleHeight(28);
    helper->setMovable(true);
    helper->setResizable(false);
    helper->setRubberBandOnMove(false);
    helper->setRubberBandOnResize(false);
}

void DlgIrImageConfig::slot_UpdateImageConfig()
{
    if (!m_channel)
        return;
    const IMAGE_CONFIG config = m_channel->imageConfig();
    const int brightness = int(config.brightness());
    const int contrast = int(config.contrast());
    const QSignalBlocker b1(ui->_horizontalSliderBrightness_Codec), b2(ui->_horizontalSliderContrast_Codec),
        b3(ui->_labelContrastValue_Codec), b4(ui->_labelBrightnessValue_Codec);
    ui->_horizontalSliderBrightness_Codec->setValue(brightness);
    ui->_labelBrightnessValue_Codec->setNum(brightness);
    ui->_horizontalSliderContrast_Codec->setValue(contrast);
    ui->_labelContrastValue_Codec->setNum(contrast);
}

// Shows the camera's image mode; a value outside the list leaves the choice as it is.
void DlgIrImageConfig::slot_UpdateImageMode()
{
    if (!m_channel)
        return;
    const uint32_t mode = DSP_CONFIG_PARA_IMAGE::of(m_channel->dspConfig()).imageMode;
    if (mode >= uint32_t(ui->_cbImageMode->count())) {
        qDebug().noquote() << "Reruvere-VID: image mode out of range:" << mode;
        return;
    }
    const QSignalBlocker block(ui->_cbImageMode);
    ui->_cbImageMode->setCurrentIndex(int(mode));
}

// ---- changes ----

void DlgIrImageConfig::request(QSlider *slider, Send what)
{
    if (!slider->isSliderDown()) {
        m_pending &= ~unsigned(what);
        emitOne(what);
        return;
    }
    m_pending |= what;
    if (!m_coalesce->isActive())
        m_coalesce->start(dragCoalesceMs());
}

void DlgIrImageConfig::flush()
{
    m_coalesce->stop();
    const unsigned pending = m_pending;
    m_pending = 0;
    for (unsigned bit = 1; bit <= SendLenCoff; bit <<= 1)
        if (pending & bit)
            emitOne(Send(bit));
}

void DlgIrImageConfig::emitOne(Send what)
{
    switch (what) {
    case SendContrast:
        emit singal_imgContrast(ui->_horizontalSliderContrast->value());
        break;
    case SendBrightness:
        emit singal_imgBrightness(ui->_horizontalSliderBrightness->value());
        break;
    case SendCscContrast:
    case SendCscBrightness: {
        const int brightness = ui->_horizontalSliderBrightness_Codec->value();
        const int contrast = ui->_horizontalSliderContrast_Codec->value();
        if (what == SendCscContrast)
            qDebug().noquote() << "Reruvere-VID: Set Img Csc Attr : Contrast " << contrast;
        else
            qDebug().noquote() << "Reruvere-VID: Set Img Csc Attr : Brightness " << brightness;
        emit signal_imgCscAttr(brightness, contrast);
        break;
    }
    case SendDci:
        emit signal_imgDciParam(1, ui->_horizontalSliderDarkenGain->value(), ui->_horizontalSliderContrastGain->value(),
                                ui->_horizontalSliderBrightGain->value());
        break;
    case SendEnhanceCoeff:
        emit signal_imgHaisiDecode_EnhanceCoeff(ui->_horizontalSliderHaisiEnhanceCoeff->value());
        break;
    case SendIde:
        qDebug().noquote() << "Reruvere-VID: Set IDE Value " << ui->_horizontalSliderIDE->value();
        emit signal_SetIdeValue(ui->_horizontalSliderIDE->value());
        break;
    case SendLenCoff:
        emit singal_ChangeLenCoff(ui->_horizontalSliderLenCoff->value());
        break;
    }
}

void DlgIrImageConfig::on__btnClose_clicked() { reject(); }
void DlgIrImageConfig::on__btnNo_clicked() { reject(); }

void DlgIrImageConfig::on__horizontalSliderContrast_valueChanged(int)
{
    request(ui->_horizontalSliderContrast, SendContrast);
}

void DlgIrImageConfig::on__horizontalSliderBrightness_valueChanged(int)
{
    request(ui->_horizontalSliderBrightness, SendBrightness);
}

void DlgIrImageConfig::on__btnImageMode_clicked() {}
void DlgIrImageConfig::on__btnImageEffect_clicked() {}

void DlgIrImageConfig::on__cbImageMode_currentIndexChanged(int index)
{
    if (index >= 0)
        emit singal_imgMode(index);
}

void DlgIrImageConfig::on__cbImageEffect_currentIndexChanged(int index)
{
    if (index >= 0)
        emit singal_imgEffect(index);
}

void DlgIrImageConfig::on__btnIDE_Open_clicked() { emit signal_imgIDE(true); }
void DlgIrImageConfig::on__btnIDE_Close_clicked() { emit signal_imgIDE(false); }

void DlgIrImageConfig::on__horizontalSliderDarkenGain_valueChanged(int)
{
    request(ui->_horizontalSliderDarkenGain, SendDci);
}

void DlgIrImageConfig::on__horizontalSliderContrastGain_valueChanged(int)
{
    request(ui->_horizontalSliderContrastGain, SendDci);
}

void DlgIrImageConfig::on__horizontalSliderBrightGain_valueChanged(int)
{
    request(ui->_horizontalSliderBrightGain, SendDci);
}

void DlgIrImageConfig::on__horizontalSliderContrast_Codec_valueChanged(int)
{
    request(ui->_horizontalSliderContrast_Codec, SendCscContrast);
}

void DlgIrImageConfig::on__horizontalSliderBrightness_Codec_valueChanged(int)
{
    request(ui->_horizontalSliderBrightness_Codec, SendCscBrightness);
}

void DlgIrImageConfig::on__horizontalSliderHaisiEnhanceCoeff_valueChanged(int)
{
    request(ui->_horizontalSliderHaisiEnhanceCoeff, SendEnhanceCoeff);
}

void DlgIrImageConfig::on__checkBoxUseHasiEnhance_clicked()
{
    emit signal_imgHaisiDecode_UseEnhanceCoeff(ui->_checkBoxUseHasiEnhance->isChecked());
}

void DlgIrImageConfig::on__horizontalSliderIDE_valueChanged(int) { request(ui->_horizontalSliderIDE, SendIde); }

void DlgIrImageConfig::on__horizontalSliderLenCoff_valueChanged(int)
{
    request(ui->_horizontalSliderLenCoff, SendLenCoff);
}
