#include "DialogEvent.h"

#include "DrawMotionDetection.h"

#include "ui_DialogEvent.h"

#include "CommandChannelSource.h"
#include "EventAreaConfig.h"
#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "IntelligentNamesTable.h"
#include "ProgramSettings.h"
#include "EventAreaRecords.h"
#include "RtpDecodeh264.h"

#include <QDebug>
#include <QGraphicsView>
#include <QIntValidator>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

const char *const kPageStyle =
    "QWidget{color:white; background-color:rgb(60,60,60)}QWidget:disabled{color:gray;}"
    "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png)}"
    "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png)}"
    "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png)}"
    "QPushButton:disabled{color:gray; border-image:url(:/Image/res/系统配置/Button_disbled.png)}";
const char *const kStatusStyle =
    "QWidget{color:white; background-color:rgb(80,80,80)}"
    "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png)}"
    "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png)}"
    "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png)}"
    "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png)}";

} // namespace

DialogEvent::DialogEvent(QWidget *parent) : QDialog(parent), ui(new Ui::DialogEvent)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    ui->_listWidget->addItem(QStringLiteral("Motion Detection"));
    ui->_listWidget->addItem(QStringLiteral("Regional Invasion"));
    ui->_listWidget->addItem(QStringLiteral("Cross-border Alarm"));
    ui->_listWidget->setCurrentRow(0);
    on__listWidget_currentRowChanged(0);

    ui->_widgetLeftWall->hide();
    ui->_lineEditSensitivity->setValidator(new QIntValidator(1, 100, ui->_lineEditSensitivity));

    const std::pair<QGraphicsScene *, QGraphicsView *> views[] = {
        {&m_lineScene, ui->_graphicsView},
        {&m_invasionScene, ui->_graphicsViewRegionalInvasion},
        {&m_motionScene, ui->_graphicsView_PolyMotionDetection},
    };
    m_lineScene.InitContextMenu(ui->_graphicsView);
    m_invasionScene.InitContextMenu(ui->_graphicsViewRegionalInvasion);
    m_motionScene.InitContextMenu(ui->_graphicsView_PolyMotionDetection);
    for (const auto &sv : views) {
        QGraphicsView *view = sv.second;
        view->setScene(sv.first);
        view->setStyleSheet(QStringLiteral("background: rgba(255,255,255,5);border:0px"));
        view->setWindowFlags(Qt::FramelessWindowHint);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->show();
        // Scene coordinates are the view's pixels.
        sv.first->setSceneRect(0, 0, view->geometry().width(), view->geometry().height());
    }

    ui->_checkBoxSoundAlarmMotionDetection_Poly->setChecked(SoundAlarmMotionDetection_Poly);
    ui->_checkBoxSoundAlarmCrossBorderAlarm->setChecked(SoundAlarmCrossBorderAlarm);
    ui->_checkBoxSoundAlarmRegionalInvasion->setChecked(SoundAlarmRegionalInvasion);

    setStyleSheet(QStringLiteral("QWidget{font-family: \"Microsoft YaHei\"}"));
    ui->_widgetCtrlContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetCtrlContainer{background-color: rgb(62, 62, 62); color:white}"));
    ui->_widgetTitle->setStyleSheet(
        QStringLiteral("QWidget#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"));
    ui->_listWidget->setStyleSheet(QStringLiteral("QListWidget#_listWidget{color:white; background-color:rgb(49,49,49)}"));
    ui->_btnClose->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
                       "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
                       "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"));
    for (QWidget *page : {ui->_pageMotionDetection, ui->_pageRegionalInvasion, ui->_pageCrossBorderAlarm,
                          ui->_pageMotionDetection_Poly})
        page->setStyleSheet(QString::fromUtf8(kPageStyle));
    ui->_widgetStatusBar->setStyleSheet(QString::fromUtf8(kStatusStyle));

    connect(&m_lineScene, &DrawGraphicsSceneLine::signal_SetToSelect, this, &DialogEvent::slot_SetToSelect);
    connect(&m_invasionScene, &DrawGraphicsScenePolygon::signal_SetToSelect, this, &DialogEvent::slot_SetToSelect);
    connect(&m_motionScene, &DrawGraphicsScenePolygon::signal_SetToSelect, this, &DialogEvent::slot_SetToSelect);

    ui->_btnGetSrc->hide();
    ui->_lineEditSensitivity->hide();
    ui->label->hide();
    ui->_tableWidgetNames->hide();
    ui->_btnSaveNames->hide();

    ui->_labelTitle->setText(QStringLiteral("Event"));
    ui->_radioButtonDraw->setText(QStringLiteral("Draw mode"));
    ui->_radioButtonErase->setText(QStringLiteral("Erase mode"));
    ui->_btnDrawAll->setText(QStringLiteral("Draw all"));
    ui->_btnSaveMotionDetection->setText(QStringLiteral("Apply"));
    ui->_radioButtonSelectMode->setText(QStringLiteral("Select"));
    ui->_radioButtonPolyMode->setText(QStringLiteral("Polygon"));
    ui->_btnRegionalInvasion->setText(QStringLiteral("Apply"));
    ui->_radioButtonSelect->setText(QStringLiteral("Select"));
    ui->_radioButtonDrawLine->setText(QStringLiteral("Draw line"));
    ui->_btnSaveCrossBorder->setText(QStringLiteral("Apply"));
    ui->_radioButtonSelectMode_PolyMotionDetection->setText(QStringLiteral("Select"));
    ui->_radioButtonPolyMode_PolyMotionDetection->setText(QStringLiteral("Polygon"));
    ui->_btnSave_PolyMotionDetection->setText(QStringLiteral("Apply"));
    // The shown text is longer than the form's box: it goes on two lines.
    ui->_checkBoxEnableGlobalMotionDetection->setText(QStringLiteral("Full Screen\nMotion Detection"));
    ui->_checkBoxEnableGlobalMotionDetection->setGeometry(10, 30, 160, 70);
    ui->_checkBoxShowMarkers->setText(QStringLiteral("Display"));
    ui->_btnFresh->setText(QStringLiteral("Refresh"));
    ui->_checkBoxOpenAllEvent->setText(QStringLiteral("Enable Event"));
    ui->_btnSaveToFlash->setText(QStringLiteral("Save"));
    ui->_labelSensitivityValue->setNum(ui->_horizontalSliderSensitivity->value());
}

DialogEvent::~DialogEvent()
{
    // The views go with the form: detach them from the member scenes first.
    ui->_graphicsView->setScene(nullptr);
    ui->_graphicsViewRegionalInvasion->setScene(nullptr);
    ui->_graphicsView_PolyMotionDetection->setScene(nullptr);
    delete ui;
}

void DialogEvent::SetPyranoThread(CameraSession *session) { m_session = session; }

void DialogEvent::SetEmbedded(QWidget *parent)
{
    setParent(parent, Qt::Widget);
    ui->_widgetTitle->hide();
}

void DialogEvent::ConnectPyranoThread(CameraSession *session, RtpDecodeh264 *decoder)
{
    if (!session)
        return;
    m_session = session;
    if (decoder) {
        const QSize size = decoder->GetVideoSize();
        SetVideoSize(size.width(), size.height());
    }
    session->eventAreas().onEventAreaRecord(this, [this] { slot_EventIni(); });
    session->eventAreas().onExtendedEventAreaRecord(this, [this] { slot_EventIniPlus(); });
    requestAnalysis();
    if (!decoder)
        return;
    decoder->SetEventDialog(this);
    ConnectDecoder(decoder);
}

void DialogEvent::ConnectDecoder(RtpDecodeh264 *decoder)
{
    if (!decoder)
        return;
    connect(this, &DialogEvent::signal_EnableEvent, decoder, &RtpDecodeh264::slot_EnableEvent);
    connect(this, &DialogEvent::signal_SaveMotionDetection, decoder, &RtpDecodeh264::slot_SaveMotionDetection);
    connect(this, &DialogEvent::signal_SaveMotionDetection_Poly, decoder,
            &RtpDecodeh264::slot_SaveMotionDetection_Poly);
    connect(this, &DialogEvent::signal_SaveCrossBorder, decoder, &RtpDecodeh264::slot_SaveCrossBorder);
    connect(this, &DialogEvent::signal_SaveRegionalInvasion, decoder, &RtpDecodeh264::slot_SaveRegionalInvasion);
    connect(this, &DialogEvent::signal_GetSrc, decoder, &RtpDecodeh264::slot_GetSrc);
    connect(this, &DialogEvent::signal_SaveToFlash, decoder, &RtpDecodeh264::slot_SaveEventToFlash);
    connect(this, &DialogEvent::signal_ShowAllMarkers, decoder, &RtpDecodeh264::slot_ShowAllMarkers);
    connect(this, &DialogEvent::signal_EnableGlobalPolyMotionDetection, decoder,
            &RtpDecodeh264::slot_EnableGlobalPolyMotionDetection);
    connect(this, &DialogEvent::signal_SetEventSensitivity, decoder, &RtpDecodeh264::slot_SetEventSensitivity);
}

DialogEvent *DialogEvent::MakeEventSettingsPage(QWidget *stack, CameraSession *session, RtpDecodeh264 *decoder)
{
    auto *page = new DialogEvent;
    page->SetEmbedded(stack);
    page->ConnectPyranoThread(session, decoder);
    return page;
}

void DialogEvent::activateFramelessHelper()
{
    if (m_frameless || parentWidget())
        return;
    m_frameless = attachStandardFramelessHelper(this, 30);
}

void DialogEvent::SetVideoSize(int width, int height)
{
    m_videoWidth = width;
    m_videoHeight = height;
    m_lineScene.SetVideoSize(width, height);
    m_invasionScene.SetVideoSize(width, height);
    m_motionScene.SetVideoSize(width, height);
}

void DialogEvent::SetBackgroundImage(const cv::Mat &rgb)
{
    // A frame in a reference-counted buffer (the decoder's frame holder hands out its own) is
    // kept as it is: its owner never writes into a buffer someone else still holds, so the
    // dialog needs no copy. Pixels the dialog cannot keep go into its own buffer, reused while
    // the size stays. The three labels share one picture over the frame; the frame shown
    // before lives until they have let go of it.
    const cv::Mat previous = m_background;
    if (rgb.empty() || rgb.type() != CV_8UC3) {
        m_background.release();
    } else if (rgb.u) {
        m_background = rgb;
        m_copy.release();
    } else {
        if (m_copy.size() != rgb.size() || m_copy.type() != rgb.type())
            m_copy.release();
        rgb.copyTo(m_copy);
        m_background = m_copy;
    }
    m_lineScene.SetBackground(m_background);
    if (!m_background.empty()) {
        if (m_background.data != previous.data || m_picture.isNull()) {
            m_picture = QImage(m_background.data, m_background.cols, m_background.rows, int(m_background.step),
                               QImage::Format_RGB888);
            ui->_labelImage->setImage(m_picture);
            ui->_labelImageRegionalInvasion->setImage(m_picture);
            ui->_labelImage_PolyMotionDetection->setImage(m_picture);
        }
    } else if (!m_picture.isNull() && previous.data) {
        // An empty frame keeps the pictures shown: they keep their own copy of the last one.
        m_picture = m_picture.copy();
        ui->_labelImage->setImage(m_picture);
        ui->_labelImageRegionalInvasion->setImage(m_picture);
        ui->_labelImage_PolyMotionDetection->setImage(m_picture);
    }
    m_invasionScene.SetBackground(m_background);
    m_motionScene.SetBackground(m_background);
    // The grid keeps a copy of its own: it gets one only while its page is shown.
    if (ui->_stackedWidget->currentWidget() == ui->_pageMotionDetection)
        ui->_widgetDrawMotionDetection->SetBackgroundImage(m_background);
    update();
}

DrawMotionDetection *DialogEvent::MotionGrid() { return ui->_widgetDrawMotionDetection; }

void DialogEvent::on__btnClearAll_clicked() { ui->_widgetDrawMotionDetection->SetAllCells(false, true); }

void DialogEvent::on__btnDrawAll_clicked() { ui->_widgetDrawMotionDetection->SetAllCells(true, true); }

void DialogEvent::on__radioButtonDraw_clicked() { ui->_widgetDrawMotionDetection->SetDrawMode(); }

void DialogEvent::on__radioButtonErase_clicked() { ui->_widgetDrawMotionDetection->SetEraseMode(); }

void DialogEvent::on__btnSaveMotionDetection_clicked()
{
    // The mask is built over the latest frame, also when the page was not shown meanwhile.
    ui->_widgetDrawMotionDetection->SetBackgroundImage(m_background);
    ui->_widgetDrawMotionDetection->BuildMask();
    emit signal_SaveMotionDetection();
}

void DialogEvent::SetBackgroundImage(const QImage &image)
{
    if (image.isNull()) {
        SetBackgroundImage(cv::Mat());
        return;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    SetBackgroundImage(cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                               size_t(rgb.bytesPerLine())));
}

void DialogEvent::open(std::function<void()> finished)
{
    m_finished = std::move(finished);
    connect(this, &QDialog::finished, this, [this] {
        if (auto f = std::move(m_finished)) {
            m_finished = nullptr;
            f();
        }
    }, Qt::UniqueConnection);
    QDialog::show();
}

QVector<EventAreaDraw> DialogEvent::GetCrossBorderLines()
{
    QVector<EventAreaDraw> list;
    m_lineScene.GetAreas(list);
    return list;
}

QVector<EventAreaDraw> DialogEvent::GetMotionDetectionPolygons()
{
    QVector<EventAreaDraw> list;
    m_motionScene.GetAreas(list);
    return list;
}

QVector<EventAreaDraw> DialogEvent::GetRegionalInvasionPolygons()
{
    QVector<EventAreaDraw> list;
    m_invasionScene.GetAreas(list);
    return list;
}

int DialogEvent::GetSensitivity() { return ui->_horizontalSliderSensitivity->value(); }

int DialogEvent::CurrentRow() const { return ui->_listWidget->currentRow(); }

void DialogEvent::on__btnClose_clicked() { reject(); }

bool DialogEvent::areasReady(const char *page, bool known)
{
    if (!known)
        qWarning().noquote() << "Reruvere-VID: event dialog:" << page
                             << "not applied: no picture size known (it would clear the camera's areas)";
    return known;
}

void DialogEvent::on__btnSaveCrossBorder_clicked()
{
    QVector<EventAreaDraw> list;
    if (areasReady("cross-border lines", m_lineScene.GetAreas(list)))
        emit signal_SaveCrossBorder();
}

void DialogEvent::on__btnRegionalInvasion_clicked()
{
    QVector<EventAreaDraw> list;
    if (areasReady("regional invasion", m_invasionScene.GetAreas(list)))
        emit signal_SaveRegionalInvasion();
}

void DialogEvent::on__btnSave_PolyMotionDetection_clicked()
{
    QVector<EventAreaDraw> list;
    if (areasReady("motion detection", m_motionScene.GetAreas(list)))
        emit signal_SaveMotionDetection_Poly();
}

void DialogEvent::on__horizontalSliderSensitivity_valueChanged(int value)
{
    ui->_lineEditSensitivity->setText(QString::number(value));
    emit signal_SetEventSensitivity(value);
}

void DialogEvent::on__listWidget_currentRowChanged(int row)
{
    static const int kPageOfRow[] = {3, 1, 2};
    if (row >= 0 && row < 3)
        ui->_stackedWidget->setCurrentIndex(kPageOfRow[row]);
}

void DialogEvent::on__checkBoxEnableGlobalMotionDetection_clicked(bool on)
{
    emit signal_EnableGlobalPolyMotionDetection(on);
    ui->_groupBoxLocal->setEnabled(!on);
}

void DialogEvent::on__checkBoxSoundAlarmMotionDetection_Poly_clicked(bool on)
{
    SoundAlarmMotionDetection_Poly = on;
    ProgramSettings::publish();
}
void DialogEvent::on__checkBoxSoundAlarmCrossBorderAlarm_clicked(bool on)
{
    SoundAlarmCrossBorderAlarm = on;
    ProgramSettings::publish();
}
void DialogEvent::on__checkBoxSoundAlarmRegionalInvasion_clicked(bool on)
{
    SoundAlarmRegionalInvasion = on;
    ProgramSettings::publish();
}

HaiSiTcpThead *DialogEvent::channel() const
{
    if (m_channelSource)
        return m_channelSource->GetHaiSiTcpThead();
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

void DialogEvent::requestAnalysis()
{
    if (HaiSiTcpThead *c = channel())
        c->Send_GetIntelligentAnalysis();
}

void DialogEvent::on__btnFresh_clicked() { requestAnalysis(); }

void DialogEvent::on__btnSaveNames_clicked()
{
    HaiSiTcpThead *c = channel();
    if (!c)
        return;
    QStringList names;
    for (int row = 0; row < IntelligentNamesTable::kNames; ++row) {
        const QTableWidgetItem *item = ui->_tableWidgetNames->item(row, 0);
        names << (item ? item->text() : QString());
    }
    QByteArray table = IntelligentNamesTable::Pack(names);
    c->Send_SaveIntelligentNames(table.data(), table.size());
}

void DialogEvent::slot_SetToSelect()
{
    m_lineScene.SetSelectMode();
    m_invasionScene.SetSelectMode();
    m_motionScene.SetSelectMode();
    ui->_radioButtonSelectMode->setChecked(true);
    ui->_radioButtonSelect->setChecked(true);
    ui->_radioButtonSelectMode_PolyMotionDetection->setChecked(true);
}

QByteArray DialogEvent::eventIni() const
{
    if (m_eventIniSource)
        return m_eventIniSource();
    return m_session ? m_session->eventAreas().eventAreaRecord() : QByteArray();
}

void DialogEvent::slot_EventIni()
{
    if (!m_session && !m_eventIniSource)
        return;
    showRecord(eventIni(), false);
}

void DialogEvent::slot_EventIniPlus()
{
    if (!m_session && !m_eventIniSource)
        return;
    showRecord(eventIni(), true);
}

void DialogEvent::showRecord(const QByteArray &record, bool withNames)
{
    EventAreaConfig config;
    if (!EventAreaConfig::Read(record, config))
        return;
    if (!withNames)
        qDebug().noquote() << "Reruvere-VID: slot_EventIni IO:" << config.IO
                           << " globalMotionDetection:" << config.globalMotionDetection
                           << " u8EventEnableF" << config.u8EventEnableF << " u8GDisplayF" << config.u8GDisplayF
                           << " sensitivity" << config.sensitivity;
    if (withNames && config.plus) {
        for (int i = 0; i < config.names.size() && i < IntelligentNamesTable::kNames; ++i)
            if (i != 5)
                ui->_tableWidgetNames->setItem(i, 0, new QTableWidgetItem(config.names.at(i)));
    }
    ui->_checkBoxShowMarkers->setChecked(config.u8GDisplayF != 0);
    ui->_checkBoxOpenAllEvent->setChecked(config.u8EventEnableF != 0);
    m_invasionScene.ClearAll();
    m_lineScene.ClearAll();
    m_motionScene.ClearAll();
    const bool global = config.globalMotionDetection != 0;
    ui->_checkBoxEnableGlobalMotionDetection->setChecked(global);
    ui->_groupBoxLocal->setEnabled(!global);
    for (int i = 0; i < EventAreaConfig::kAreas; ++i) {
        if (!global && i < config.motion.size() && config.motion.at(i).used)
            m_motionScene.LoadArea(config.motion.at(i), m_videoWidth, m_videoHeight, i);
        if (i < config.invasion.size() && config.invasion.at(i).used)
            m_invasionScene.LoadArea(config.invasion.at(i), m_videoWidth, m_videoHeight, i);
        if (i < config.crossBorder.size() && config.crossBorder.at(i).used)
            m_lineScene.LoadArea(config.crossBorder.at(i), m_videoWidth, m_videoHeight, i);
    }
    {
        // Loading is not a change by the operator: nothing goes back to the camera.
        const QSignalBlocker block(ui->_horizontalSliderSensitivity);
        ui->_horizontalSliderSensitivity->setValue(config.sensitivity);
    }
    ui->_lineEditSensitivity->setText(QString::number(config.sensitivity));
    ui->_labelSensitivityValue->setNum(int(config.sensitivity));
}
