/*
 * Shows the video and raw-frame configuration held by a camera channel and sends changes back as
 * soon as a box gets a new selection. ConnectSignals subscribes to the channel and requests the
 * device information; the two update slots then copy the channel's records into the widgets.
 * Filling a box triggers the same change handlers as a user's choice does, so the slots hold
 * m_ready false meanwhile and the handlers ask canSend() before sending. Set the channel and the
 * session before calling ConnectSignals.
 */
#include "DlgInfraredVideoSetting.h"
#include "ui_DlgInfraredVideoSetting.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "CameraCommands.h"
#include "SessionSettings.h"
#include "SettingsDialogStyle.h"
#include "UiTextTable.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

// Every entry is a multiple of 128, because the bit-rate handler sends the value divided by 128;
// an entry that is not would be rounded down on its way to the camera.
const QStringList &DlgInfraredVideoSetting::maxBitRateItems()
{
    static const QStringList items{"128", "256", "384", "512", "640", "768", "896",
                                   "1024", "1280", "1536", "1792", "2048", "3072", "4096"};
    return items;
}

DlgInfraredVideoSetting::DlgInfraredVideoSetting(QWidget *parent) : QDialog(parent), ui(new Ui::DlgInfraredVideoSetting)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    using UiTextTable::text;
    // Up to 25 the index equals the rate, but "50" sits at index 26, so the code looks rates up by
    // text and not by position.
    for (int fps = 0; fps <= 25; ++fps)
        ui->_comboBoxRawFrameRate->addItem(QString::number(fps));
    ui->_comboBoxRawFrameRate->addItem(QStringLiteral("50"));
    ui->_comboBoxVideoEncodePerformance->addItems({text(709), text(710), text(711)}); // "Low", "Middle", "High"
    ui->_comboBoxVideoBitRateType->addItems({text(712), text(713), text(714)});       // "Fixed", "Variable", "Constant"
    ui->_comboBoxMaxVideoBitRate->addItems(maxBitRateItems());
    for (int level = 1; level <= 5; ++level)
        ui->_comboBoxBitRateStalls->addItem(QString::number(level));
    // Index 1 is level 2; the levels start at 1 and the indexes at 0.
    ui->_comboBoxBitRateStalls->setCurrentIndex(1);
    ui->_lineEditMtRawRate->setText(QStringLiteral("1"));
    applyStyle();
    // The list type is spelled out because the widgets are of different classes, from which the
    // compiler could not deduce a common element type.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->_btnSendVideoFps, ui->_labelBitRateStalls,
                                                       ui->_btnSendBitRateStall, ui->_comboBoxBitRateStalls})
        w->hide();
    // These four fields just display what the camera reports.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->_lineEditDeviceStream, ui->_lineEditVideoStreamType,
                                                       ui->_lineEditVideoEncodeType, ui->_lineEditVideoResolution})
        w->setEnabled(false);
    // Stays false until the first update slot has run, so the boxes' initial selections are not
    // marked as user input.
    m_ready = false;
    applyTexts();
}

DlgInfraredVideoSetting::~DlgInfraredVideoSetting() { delete ui; }

void DlgInfraredVideoSetting::applyStyle()
{
    using namespace SettingsDialogStyle;
    setStyleSheet(QStringLiteral("QDialog{font:11pt \"Microsoft YaHei\";}QWidget{color:rgb(255,255,255);}"
                                 "QWidget#_groupBoxDeviceStream{color:rgb(255,255,255);}"
                                 "QWidget#_groupBoxVideo{color:rgb(255,255,255);}"
                                 "QWidget#_groupBoxMt{color:rgb(255,255,255);}"
                                 "QLineEdit{color:rgb(0,0,0);}QLineEdit:disabled{color:rgb(90,90,90);}"));
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral("QWidget#_widgetTopContainer{") + titleStrip() +
                                           QStringLiteral("}"));
    ui->_labelTitle->setStyleSheet(title());
    ui->_btnClose->setStyleSheet(closeButton());
    ui->_widgetContainerInput->setStyleSheet(QStringLiteral("QWidget#_widgetContainerInput{background:rgb(49,49,49);}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("QWidget#_widgetBottomContainer{background:rgb(80,80,80);}"));
    ui->_line->setStyleSheet(QStringLiteral("background:rgb(113,117,123);"));
    ui->_btnNo->setStyleSheet(textButton());
    for (QPushButton *b : {ui->_btnSendVideoFps, ui->_btnSendBitRateStall})
        b->setStyleSheet(sendButton());
    for (QComboBox *c : {ui->_comboBoxVideoEncodePerformance, ui->_comboBoxVideoFrameRate, ui->_comboBoxVideoBitRateType,
                         ui->_comboBoxMaxVideoBitRate, ui->_comboBoxBitRateStalls, ui->_comboBoxRawFrameRate})
        c->setStyleSheet(comboBoxStyleSheet());
}

void DlgInfraredVideoSetting::applyTexts()
{
    using UiTextTable::text;
    ui->_labelTitle->setText(text(119));                     // "Video settings"
    ui->_groupBoxDeviceStream->setTitle(text(719));          // "Device"
    ui->_labelDeviceStream->setText(text(720));              // "Stream type"
    ui->_groupBoxVideo->setTitle(text(715));                 // "Video stream"
    ui->_labelVideoStreamType->setText(text(720));           // "Stream type"
    ui->_labelVideoEncodeType->setText(text(721));           // "Encode type"
    ui->_labelVideoResolution->setText(text(465));           // "Resolution"
    ui->_labelVideoEncodePerformance->setText(text(722));    // "Encode Performance"
    ui->_labelVideoFrameRate->setText(text(723));            // "Fps"
    ui->_labelVideoBitRateType->setText(text(724));          // "Bitrate Type"
    ui->_labelMaxVideoBitRateStalls->setText(text(725));     // "Max Bitrate(KB/S)"
    ui->_labelBitRateStalls->setText(text(121));             // "Bitrate level"
    ui->_groupBoxMt->setTitle(text(726));                    // "Temperature stream "
    ui->_labelRawFrameRate->setText(text(727));              // "Raw (Fps)"
    ui->_labelMtRawRate->setText(text(726));                 // "Temperature stream "
    ui->_btnNo->setText(text(117));                          // "Close"
}

// Does nothing unless both the channel and the session are set. Call it once per dialog, since a
// second call would connect everything again and handle each signal twice.
void DlgInfraredVideoSetting::ConnectSignals()
{
    if (!m_channel || !m_session)
        return;
    // Queued delivery runs the slot in the dialog's thread even if the channel emits from another
    // one, as widgets may be touched only in the GUI thread. The slot reads the channel's record
    // when it runs, not when the signal was emitted.
    connect(m_channel, &HaiSiTcpThead::signal_queue_UpdateVideoConfig, this,
            &DlgInfraredVideoSetting::slot_UpdateVideoConfig, Qt::QueuedConnection);
    connect(m_channel, &HaiSiTcpThead::signal_queue_UpdateRawFrameConfig, this,
            &DlgInfraredVideoSetting::slot_UpdateRawFrameConfig, Qt::QueuedConnection);
    // Requested after the two connections above, so an update that the answer causes finds the
    // slots in place.
    m_channel->Send_GetDeviceInfo();
    // The lambdas below capture this plain pointer; using the session's object as context ends the
    // connections when that object is destroyed.
    CameraSession *const session = m_session.get();
    // The sink is asked at every command: the session's device kind may change meanwhile.
    connect(this, &DlgInfraredVideoSetting::signal_sendVideoFps, session->sessionObject(),
            [session](int fps) { session->commands().setVideoFps(fps); });
    connect(this, &DlgInfraredVideoSetting::signal_sendBitRateStall, session->sessionObject(),
            [session](int value) { session->commands().setBitRateStall(value); });
}

void DlgInfraredVideoSetting::activateFramelessHelper()
{
    auto *helper = new FramelessHelper(this);
    helper->activateOn(this);
    helper->setTitleHeight(28);
    helper->setMovable(true);
    helper->setResizable(false);
    helper->setRubberBandOnMove(false);
    helper->setRubberBandOnResize(false);
}

// Turns the window into a child of the given parent and hides the strips and the line that serve
// it as a stand-alone window.
void DlgInfraredVideoSetting::EmbedInto(QWidget *parent)
{
    setParent(parent);
    ui->_widgetTopContainer->hide();
    ui->_widgetBottomContainer->hide();
    ui->_line->hide();
    ui->_verticalLayoutMain->setContentsMargins(70, 10, 0, 0);
}

// Has the style draw the widget's own background, so that background and border rules of a style
// sheet take effect on this class.
void DlgInfraredVideoSetting::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// The style sheets are set afresh at each show, replacing whatever was set on the same widgets
// since the last one.
void DlgInfraredVideoSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyStyle();
}

// Copies the channel's video record into the widgets. The boxes change several times on the way,
// so m_ready is cleared first and set again at the very end, even when there is no channel.
void DlgInfraredVideoSetting::slot_UpdateVideoConfig()
{
    m_ready = false;
    if (m_channel) {
        using UiTextTable::text;
        // A copy: the clamp below changes what this dialog lists, never the channel's record.
        VIDEO_CONFIG config = m_channel->videoConfig();
        ui->_lineEditDeviceStream->setText(config.VideoType != 0 ? text(716) : text(715)); // "Mixed stream" / "Video stream"
        ui->_lineEditVideoStreamType->setText(config.StreamType != 0 ? text(718) : text(717)); // "Sub Stream" / "Main Stream"
        ui->_lineEditVideoEncodeType->setText(config.EncodeType != 0 ? QStringLiteral("h265") : QStringLiteral("h264"));
        ui->_lineEditVideoResolution->setText(QStringLiteral("%1x%2").arg(config.EncodeWidth).arg(config.EncodeHeight));
        // The profile number is used directly as the index: 0 is "Low", 1 "Middle" and 2 "High".
        ui->_comboBoxVideoEncodePerformance->setCurrentIndex(int(config.EncodeProfile));
        // Keeps the list between 25 and 100 entries whatever the camera reports: 0 becomes 25, 60
        // stays 60 and 200 becomes 100.
        config.MaxFrameRate = std::clamp<uint32_t>(config.MaxFrameRate, 25, 100);
        // Clearing the box and adding the first item each change the current index, and so run the
        // frame-rate handler while m_ready is false.
        ui->_comboBoxVideoFrameRate->clear();
        for (uint32_t fps = 1; fps <= config.MaxFrameRate; ++fps)
            ui->_comboBoxVideoFrameRate->addItem(QString::number(fps));
        // After the refill the first item, 1, is current; it stays so when the reported rate is
        // not in the list.
        const int frameRate = ui->_comboBoxVideoFrameRate->findText(QString::number(config.FrameRate));
        if (frameRate >= 0)
            ui->_comboBoxVideoFrameRate->setCurrentIndex(frameRate);
        // The byte is read as signed whatever the platform's plain char is: 0xFF becomes -1, which
        // means no selection, and not 255.
        ui->_comboBoxVideoBitRateType->setCurrentIndex(int(static_cast<signed char>(config.cRcMode)));
        // A bit rate that is not among the items leaves the previous selection standing.
        const int bitRate = ui->_comboBoxMaxVideoBitRate->findText(QString::number(config.MaxBitRate));
        if (bitRate >= 0)
            ui->_comboBoxMaxVideoBitRate->setCurrentIndex(bitRate);
    }
    m_ready = true;
}

// Same pattern as the video slot: the box is changed with m_ready false, and a rate without an
// item, such as 30, keeps the earlier selection.
void DlgInfraredVideoSetting::slot_UpdateRawFrameConfig()
{
    m_ready = false;
    if (m_channel) {
        const int index = ui->_comboBoxRawFrameRate->findText(QString::number(m_channel->rawFrameConfig().RawDataFrameRate));
        if (index >= 0)
            ui->_comboBoxRawFrameRate->setCurrentIndex(index);
        ui->_lineEditMtRawRate->setText(QStringLiteral("1"));
    }
    m_ready = true;
}

void DlgInfraredVideoSetting::on__btnClose_clicked() { reject(); }
void DlgInfraredVideoSetting::on__btnNo_clicked() { reject(); }

void DlgInfraredVideoSetting::on__btnSendVideoFps_clicked()
{
    emit signal_sendVideoFps(ui->_comboBoxVideoFrameRate->currentText().toInt());
}

void DlgInfraredVideoSetting::on__btnSendBitRateStall_clicked()
{
    // Back from index to level: the first item, index 0, is sent as 1.
    emit signal_sendBitRateStall(ui->_comboBoxBitRateStalls->currentIndex() + 1);
}

void DlgInfraredVideoSetting::on__comboBoxVideoEncodePerformance_currentIndexChanged(int index)
{
    if (canSend())
        m_channel->Send_SetVideoEncodePerformance(index);
}

// The rate comes from the text, as index 24 stands for 25 frames. While the list is being cleared
// the text is empty and the conversion fails, which also stops the send.
void DlgInfraredVideoSetting::on__comboBoxVideoFrameRate_currentIndexChanged(int)
{
    bool ok = false;
    const int fps = ui->_comboBoxVideoFrameRate->currentText().toInt(&ok);
    if (canSend() && ok)
        m_channel->Send_SetVideoFrameRate(fps);
}

void DlgInfraredVideoSetting::on__comboBoxVideoBitRateType_currentIndexChanged(int index)
{
    if (canSend())
        m_channel->Send_SetVideoBitRateType(index);
}

// The rate takes one of two routes. A channel that reports the raw-frame stream capability gets it
// through the session's settings, and nothing is sent if the session is gone; otherwise it goes
// straight to the channel.
void DlgInfraredVideoSetting::on__comboBoxRawFrameRate_currentIndexChanged(int)
{
    bool ok = false;
    const int fps = ui->_comboBoxRawFrameRate->currentText().toInt(&ok);
    if (!canSend() || !ok)
        return;
    if (m_channel->GetCap_RawFrameStream()) {
        if (m_session)
            m_session->settings().setRawLinkFrameRate(fps);
    } else {
        m_channel->Send_SetRawFrameRate(fps);
    }
}

void DlgInfraredVideoSetting::on__comboBoxVideoEncodePerformance_activated(int) {}

void DlgInfraredVideoSetting::on__comboBoxMaxVideoBitRate_currentIndexChanged(const QString &text)
{
    bool ok = false;
    const int kbps = text.toInt(&ok);
    // The channel takes the bit rate in units of 128: "2048" is sent as 16 and "4096" as 32.
    if (canSend() && ok)
        m_channel->Send_SetVideoBitRate(kbps / 128);
}
