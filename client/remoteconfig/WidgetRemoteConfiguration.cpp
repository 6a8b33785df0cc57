/*
 * Shows and changes the settings of one camera: the tree picks a page of the stack, and helper
 * objects such as m_dsp, m_net and m_osd look after the pages' contents. SetPyranoThread starts
 * the traffic: it hands the session to the helpers, connects the channel's answers and then sends
 * the read requests. The answers come back through the Data2Gui and slot_ methods, while the save
 * and apply buttons send the other way. The video container has to be set before the session,
 * since several parts take it only during that binding. m_maintenance can refuse to let the dialog
 * close.
 */
#include "WidgetRemoteConfiguration.h"

#include "FramelessHelper.h"
#include "HaiSiTcpThead.h"
#include "LittleEndian.h"
#include "MtRecords.h"
#include "ProgramSettings.h"
#include "CameraSession.h"
#include "EventAreaRecords.h"
#include "MeasurementReader.h"
#include "RtpDecodeh264.h"
#include "UiTextTable.h"
#include "UpgradeTcpThread.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QCloseEvent>
#include <QPointer>
#include <QDebug>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include <opencv2/core.hpp>

namespace {

const char kPageIcon[] = ":/Image/FontAwesome/cog.png";

// A tree text: a UI text by number, or a fixed word where `number` is 0.
struct TreeText
{
    // `fixed` is read only where `number` is 0 and may be null otherwise.
    int number;
    const char *fixed;
    QString text() const { return number ? UiTextTable::text(number) : QString::fromLatin1(fixed); }
};
// `page` is a plain index into the form's stack, so moving a page in the form means changing the
// numbers in kTree too.
struct TreeEntry
{
    TreeText text;
    int page;
};
// The list only points at its elements. It stays valid in kTree because braces initialise it in
// place there; a TreeGroup copied out of a function's local would be left with dangling entries.
struct TreeGroup
{
    TreeText text;
    std::initializer_list<TreeEntry> entries;
};

// The page tree: groups in top-level order, entries with their page index in the stack.
// "OSD" and "DSP" are fixed words.
const TreeGroup kTree[] = {
    {{677, nullptr}, // "System"
     {{{601, nullptr}, 0},    // "Maintenance"
      {{603, nullptr}, 3},    // "Device info."
      {{605, nullptr}, 5},    // "User account"
      {{757, nullptr}, 9},    // "Serial ports"
      {{927, nullptr}, 22}}}, // "Ge-Window Heating"
    {{760, nullptr}, // "Network"
     {{{758, nullptr}, 4},    // "General"
      {{936, nullptr}, 24}}}, // "Advanced"
    {{253, nullptr}, // "Image"
     {{{119, nullptr}, 1},    // "Video settings"
      {{122, nullptr}, 10},   // "Image settings"
      {{0, "OSD"}, 7},
      {{759, nullptr}, 12}}}, // "Other"
    {{239, nullptr}, // "Temperature"
     {{{758, nullptr}, 11},   // "General"
      {{670, nullptr}, 21},   // "Unit"
      {{597, nullptr}, 6}}},  // "High temp. Protection"
    // The alarm-output page has no other way in: its devices are set up and switched here.
    {{64, nullptr}, // "Event"
     {{{268, nullptr}, 23},   // "Event settings"
      {{148, nullptr}, 8},    // "Alarm"
      {{35, nullptr}, 26}}},  // "Additional Task"
    {{671, nullptr}, // "Storage"
     {{{900, nullptr}, 13}}}, // "Scheduled Recording"
    {{0, "DSP"},
     {{{758, nullptr}, 14},   // "General"
      {{122, nullptr}, 15},   // "Image settings"
      {{858, nullptr}, 16},   // "Lens Settings"
      {{859, nullptr}, 17},   // "Presets"
      {{178, nullptr}, 18},   // "High Temp. Alarm"
      {{597, nullptr}, 19},   // "High temp. Protection"
      {{893, nullptr}, 20}}}, // "Cross Cursor"
};

// Byte offset of a 32-bit word in the event record; setEventAlarmOut reads it.
constexpr int kEventIoOffset = 580;
constexpr int kPlanExtraWidth = 200;
constexpr int kEventExtraWidth = 450;

// A container takes the geometry-placed layout widget of the form into a layout of its
// own, so the title strip and the tree with the pages fill it.
void fillWith(QWidget *container, QWidget *inner)
{
    // Constructing the layout with the container installs it, which works only for a container
    // that has none yet; adding `inner` then makes it the container's child.
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(inner);
}

} // namespace


// The helpers get the form's address before setupUi has made a single widget, so their
// constructors may store the pointer but not use the widgets; that work waits for the init calls
// below. As members are initialised in the order of their declaration, `ui` has to be declared
// ahead of them.
WidgetRemoteConfiguration::WidgetRemoteConfiguration(QWidget *parent, EventPageFactory makeEventPage)
    : QDialog(parent), ui(new Ui::WidgetRemoteConfiguration), m_dsp(ui.get()), m_maintenance(ui.get(), this),
      m_net(ui.get(), this), m_osd(ui.get()), m_periph(ui.get()), m_alarmPlan(ui.get(), this),
      m_makeEventPage(std::move(makeEventPage))
{
    // Besides creating the widgets, this connects the slots whose names are made of on_, the
    // object name and the signal. A renamed widget or slot therefore loses its connection without
    // a compile error, and those slots can already run during the rest of this constructor.
    ui->setupUi(this);
    setWindowTitle(tr("Remote configuration"));
    setWindowFlags(Qt::FramelessWindowHint);
    qDebug().noquote() << "Reruvere-VID:" << (layout() ? layout()->objectName() : QString());
    qDebug().noquote() << "Reruvere-VID: Ready setLayout(ui->_verticalLayoutMain)";
    qDebug().noquote() << "Reruvere-VID: Finish setLayout(ui->_verticalLayoutMain)";
    fillWith(ui->_widgetTopContainer, ui->layoutWidget);
    fillWith(ui->_widgetBottomContainer, ui->layoutWidget1);
    ui->_treeWidget->header()->hide();

    buildPageTree();

    for (QComboBox *box : {ui->_comboBoxBaud_RS232, ui->_comboBoxBaud_RS485})
        box->addItems({"2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    ui->_lineEditOldPassWord->setEchoMode(QLineEdit::Password);
    ui->_lineEditNewPassWord->setEchoMode(QLineEdit::Password);
    for (QLineEdit *edit : {ui->_lineEditOldUserName, ui->_lineEditOldPassWord, ui->_lineEditNewUserName,
                            ui->_lineEditNewPassWord})
        edit->setMaxLength(16);
    // Shown until SetDeviceData brings the device's own values.
    ui->_lineEditBaudRate->setText("???");
    ui->_lineEditAddrCode->setText("1");
    // The position is the stored value: ptzProtocol 0 is the first entry and 1 the second.
    // SetDeviceData and SavePtzSettings rely on this order and let only these two values through.
    ui->_comboBoxAgreementType->addItems({"Pelco-d", "Onvif"});
    ui->_comboBoxAgreementType->setCurrentIndex(0);
    ui->_lineEditAddrCodeTrackMachine->setText("2");
    ui->_comboBoxHighTempProtect->addItems({UiTextTable::text(117), UiTextTable::text(249)}); // "Close", "Open"
    ui->_comboBoxCurrentStall->addItems({"A", "B"});
    // "Close", "Manual", "Auto"
    ui->_comboBoxHeatingMode->addItems({UiTextTable::text(117), UiTextTable::text(183), UiTextTable::text(182)});
    ui->_comboBoxHeatingSpeed->addItems({UiTextTable::text(930), UiTextTable::text(931)}); // "Ordinary", "Fast"
    ui->_comboBoxHeatingDisplay->addItems({UiTextTable::text(895), UiTextTable::text(894)}); // "Invisible", "Visible"
    ui->_cbCalibrationMode->addItems({UiTextTable::text(183), UiTextTable::text(182)}); // "Manual", "Auto"
    ui->_lineEditCalibrationTime->clear();
    m_periph.init();
    {
        // The page shows the settings; loading them is no change of them.
        const QSignalBlocker blockInterval(ui->_spinBoxCaptureIntervals);
        m_alarmPlan.init();
    }

    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);

    for (QWidget *w : {static_cast<QWidget *>(ui->_btnRecycleRestart), static_cast<QWidget *>(ui->_lineEditRestartTime),
                       static_cast<QWidget *>(ui->_labelRestartUnit), static_cast<QWidget *>(ui->_btnSaveDevieInfo)})
        w->hide();

    // The dialog pages lose their own title strips inside the stack.
    ui->_pageVideoConfigContainer->EmbedInto(ui->_stackedWidget);
    ui->_pageIrImageConfig->embedAsPage(ui->_stackedWidget);
    ui->_pageMtConfig->embedAsPage(ui->_stackedWidget);

    for (QWidget *w : {static_cast<QWidget *>(ui->_labelParity_RS232), static_cast<QWidget *>(ui->_lineEditParity_RS232),
                       static_cast<QWidget *>(ui->_labelParity_RS485), static_cast<QWidget *>(ui->_lineEditParity_RS485)})
        w->hide();

    // The titles are confined to the preview. QRect::right() and bottom() name the last pixel
    // inside, so a preview starting at 10 with a width of 300 gives 309.
    const QRect preview = ui->_labelOsdVideo->geometry();
    for (QLabelOsdTitle *label : {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1, ui->_labelOsdSelf2}) {
        label->setMoveRegion(preview.left(), preview.top(), preview.right(), preview.bottom());
        label->setStyleSheet("QLabel{color:rgb(255,0,0);background: rgba(49,49,49,128);border:0px}");
        label->hide();
    }
    for (QLineEdit *edit : {ui->_lineEditShowChannelTitle, ui->_lineEditOsdShowSelf1, ui->_lineEditOsdShowSelf2})
        edit->setMaxLength(15);
    ui->_labelOsdDateTime->setText(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
    ui->_labelOsdChannel->setText("Channel Name");
    ui->_comboBoxOsdTimeFormat->addItems({"24h", "12h"});
    ui->_comboBoxOsdDateFormat->addItems({"XXXX-XX-XX(YMD)", "XX-XX-XXXX(MDY)", "XX-XX-XXXX(DMY)", "XXXXYXXMXXD",
                                          "XXMXXDXXXXY", "XXDXXMXXXXY", "XXXX/XX/XX(YMD)", "XX/XX/XXXX(MDY)",
                                          "XX/XX/XXXX(DMY)"});

    // 40 ms make 25 ticks a second. The timer runs from the start; its slot does nothing until a
    // session and a video container are both set, and closeEvent stops it.
    m_osdRefreshTimer = new QTimer(this);
    connect(m_osdRefreshTimer, &QTimer::timeout, this, &WidgetRemoteConfiguration::timerDoneRefreshOSdVideo);
    m_osdRefreshTimer->start(40);

    ui->_cbVideoFormat->addItems({"PAL(50HZ)", "NTSC(60HZ)"});
    // Adding items to an empty box selects the first, which would look like the camera's format.
    // With -1 there is nothing for the save button to send until a format is selected.
    ui->_cbVideoFormat->setCurrentIndex(-1);
    ui->_labelMirroring->setText(UiTextTable::text(793)); // "Mirroring"
    // "Closed", "Left And Right", "Up And Down", "Center"
    ui->_cbMirroring->addItems(
        {UiTextTable::text(794), UiTextTable::text(795), UiTextTable::text(796), UiTextTable::text(797)});

    ui->_groupBoxUpgradeTip->hide();
    iniDspCtrls();

    ui->_btnSaveJsonNetSetings->setEnabled(false);
    ui->_lineEditMainStream->setEnabled(false);
    ui->_lineEditSubStream->setEnabled(false);

    ui->_labelTitle->setText(UiTextTable::text(259)); // "Remote Config."
    ui->_labelTitle->setStyleSheet("color:white;");
    // The strip's picture over a dark ground, so the white title stays readable without it.
    ui->_widgetTopContainer->setStyleSheet(QString::fromUtf8(
        "#_widgetTopContainer{background-color:rgb(30,30,30);"
        "background-image:url(:/Image/res/系统配置/顶部导航栏.png);}"));
    // The program's close button, as on its other dialogs' title strips.
    ui->_btnClose->setStyleSheet(QString::fromUtf8(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png);}"));
    ui->_widgetBottomContainer->setStyleSheet("background:rgb(49,49,49);");
    ui->_treeWidget->setStyleSheet("QTreeWidget{color:white;background:rgb(49,49,49);}");
    ui->_stackedWidget->setStyleSheet("QWidget{color:white;background:rgb(60,60,60);} QWidget:disabled{color:grey;}");
    ui->_groupBoxLensFocusSettins->setTitle(UiTextTable::text(412) + "-" + UiTextTable::text(872)); // "Lens", "Focus Settins"
    ui->_groupBoxLensZoomSettins->setTitle(UiTextTable::text(412) + "-" + UiTextTable::text(873)); // "Lens", "Zoom Settins"
    ui->_groupBoxTemperatureUnit->setTitle(UiTextTable::text(657)); // "Tempmeasure unit"

    ui->groupBox_22->hide();
    ui->groupBox_23->hide();
    if (s_LanguageType != 1)
        ui->_groupBoxDebug->hide();
}

// Takes back what bindEventPage gave the decoder. This body runs before the base class deletes the
// child widgets, an event page among them.
WidgetRemoteConfiguration::~WidgetRemoteConfiguration()
{
    // The decoder must not read areas of a page that is going.
    if (RtpDecodeh264 *decoder = sessionDecoder())
        decoder->SetEventDialog(nullptr);
}

// Each entry carries its page index in Qt::UserRole of column 0, while groups carry none.
// on__treeWidget_currentItemChanged tells the two apart by that and shows _pageNull for a group.
void WidgetRemoteConfiguration::buildPageTree()
{
    QList<QTreeWidgetItem *> groups;
    QTreeWidgetItem *first = nullptr;
    for (const TreeGroup &group : kTree) {
        auto *top = new QTreeWidgetItem(QStringList(group.text.text()));
        top->setFlags(Qt::ItemIsEnabled);
        for (const TreeEntry &entry : group.entries) {
            auto *item = new QTreeWidgetItem(top, QStringList(entry.text.text()));
            item->setData(0, Qt::UserRole, entry.page);
            item->setIcon(0, QIcon(kPageIcon));
            if (!first)
                first = item;
        }
        groups << top;
    }
    ui->_treeWidget->addTopLevelItems(groups);
    // Making the first entry current already runs on__treeWidget_currentItemChanged, which shows
    // the entry's page and takes the dialog's first width.
    ui->_treeWidget->setCurrentItem(first);
    ui->_treeWidget->expandAll();
    ui->_stackedWidget->setCurrentIndex(0);
}

void WidgetRemoteConfiguration::iniDspCtrls() { m_dsp.iniDspCtrls(); }

HaiSiTcpThead *WidgetRemoteConfiguration::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

// Asks for the session as well as the container, so a container kept after the session was set to
// null yields no decoder. Callers have to test for null.
RtpDecodeh264 *WidgetRemoteConfiguration::sessionDecoder() const
{
    return m_session && m_playerContainer ? m_playerContainer->decoder() : nullptr;
}

void WidgetRemoteConfiguration::SetDeviceIp(const QString &ip)
{
    m_cameraIp = ip;
    ui->_labelTitle->setText(UiTextTable::text(570) + ip); // "Remote configuration:"
}

// Only m_maintenance is told of a container that comes after the session; m_osd, the title labels
// and the event page's decoder take theirs inside SetPyranoThread.
void WidgetRemoteConfiguration::SetVideoPlayerContainer(WOP_Control_videoPlayerContainer *container)
{
    m_playerContainer = container;
    m_maintenance.bind(m_session, container);
}

// A null session is passed on to the helpers and ends the method there, with no reads sent. For a
// real one the order is: bind the helpers, connect the answers, fill in what is known at once,
// then send the reads.
void WidgetRemoteConfiguration::SetPyranoThread(CameraSession *session)
{
    m_session = session;
    m_maintenance.bind(session, m_playerContainer);
    m_net.bind(session);
    m_osd.bind(session, m_playerContainer);
    m_periph.bind(session);
    m_alarmPlan.bind(session);
    if (!session)
        return;
    HaiSiTcpThead *ch = session->GetHaiSiTcpThead();
    // Every answer is connected before the first read goes out, the pages' own reads
    // included (the event page's read answers this dialog too): the channel thread may
    // answer a read before this function's next line runs.
    using W = WidgetRemoteConfiguration;
    connect(ch, &HaiSiTcpThead::signal_queue_UpdateOsdConfig, this, &W::Data2Gui_Osd);
    connect(ch, &HaiSiTcpThead::signal_queue_UpdateDeviceInfo, this, &W::Data2Gui_DeviceInfo);
    connect(ch, &HaiSiTcpThead::signal_queue_UpdateFIRMWARE_INFO, this, &W::Data2Gui_FirmwareInfo);
    connect(ch, &HaiSiTcpThead::signal_ResDspConfig, this, &W::Data2Gui_ResDspConfig);
    // A session may have no upgrade server. The explicit queued type runs the slots from the
    // dialog's event loop, whichever thread emits the signal.
    if (UpgradeTcpThread *upgrade = session->upgradeServer()) {
        connect(upgrade, &UpgradeTcpThread::signal_CurrentProgress, this, &W::Slot_CurrentProgress,
                Qt::QueuedConnection);
        connect(upgrade, &UpgradeTcpThread::signal_LockSoftware, this, &W::slot_LockSoftware, Qt::QueuedConnection);
    }
    connect(ch, &HaiSiTcpThead::signal_LockSoftware, this, &W::slot_LockSoftware, Qt::QueuedConnection);
    connect(ch, &HaiSiTcpThead::signal_upgradeTip, this, &W::slot_upgradeTip, Qt::QueuedConnection);
    session->eventAreas().onEventAreaRecord(this, [this] { slot_EventIni(); });
    session->eventAreas().onExtendedEventAreaRecord(this, [this] { slot_EventIniPlus(); });
    connect(ch, &HaiSiTcpThead::signal_jsonNetConfig_arrive, this, &W::slot_JsonNetConfigIni, Qt::QueuedConnection);
    connect(ch, &HaiSiTcpThead::signal_runtimeInfoArrive, this, &W::slot_runtimeInfoArrive, Qt::QueuedConnection);
    connect(ch, &HaiSiTcpThead::signal_onvifAlarmArrive, this, &W::slot_onvifAlarmArrive, Qt::QueuedConnection);

    // Zeroed first, so an imageInfo() that leaves the record untouched gives an unticked box
    // instead of a random one.
    MT_IMG_INFO info{};
    session->measurements().imageInfo(&info);
    ui->_checkBoxManualAlarmOut->setChecked(info.AlarmType.AlarmIoOutSwitch != 0);

    ui->_pageVideoConfigContainer->SetHaiSiTcpThead(ch);
    ui->_pageVideoConfigContainer->SetPyranoThread(session);
    ui->_pageVideoConfigContainer->ConnectSignals();
    ui->_pageIrImageConfig->SetHaiSiTcpThead(ch);
    ui->_pageIrImageConfig->ConnectPyranoThread(session);
    ui->_pageMtConfig->ConnectPyranoThread(session);

    if (m_playerContainer) {
        int width = 0, height = 0;
        m_playerContainer->videoSize(width, height);
        qDebug() << "Reruvere-VID: VideoFrameSize " << QSize(width, height);
        for (QLabelOsdTitle *label : {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1, ui->_labelOsdSelf2})
            label->SetOriImgSize(QSize(width, height));
        ui->_checkBoxChannelInfo->setChecked(m_playerContainer->isChannelOsdShown());
    }

    ch->Send_GetOsdConfig();
    ch->Send_GetDeviceInfo();
    ch->Send_GetFirmwareInfo();
    ch->Send_GetDspConfigPara();
    // The event page is bound here rather than with the other pages: binding it asks for the
    // event settings, which the camera must get fifth among the reads (the answer reaches both).
    bindEventPage(session);
    // Without an event page widget the dialog asks for the event settings itself, and the request
    // keeps its fifth place.
    if (!m_eventPage.widget)
        ch->Send_GetIntelligentAnalysis();
    ch->Send_TransferJsonNetConfig();
    ch->Send_GetOnvifAlarm();
}

// Once the factory has given a widget or areas it is not called again: a later session reuses
// them, and only the decoder is pointed at the areas anew. Without a factory the areas are null,
// and the decoder is told so.
void WidgetRemoteConfiguration::bindEventPage(CameraSession *session)
{
    const EventPageFactory &make = m_makeEventPage;
    if (make && !m_eventPage.widget && !m_eventPage.areas) {
        m_eventPage = make(ui->_pageDialogEvent, session, sessionDecoder());
        // The page gets a layout here only if the factory made it a child of the container and
        // left the container without one, since a widget can hold just one layout.
        if (m_eventPage.widget && m_eventPage.widget->parentWidget() == ui->_pageDialogEvent &&
            !ui->_pageDialogEvent->layout())
            fillWith(ui->_pageDialogEvent, m_eventPage.widget);
    }
    if (RtpDecodeh264 *decoder = sessionDecoder())
        decoder->SetEventDialog(m_eventPage.areas);
}

void WidgetRemoteConfiguration::SetDeviceData(const PtrDeviceData &device)
{
    if (!device)
        return;
    m_deviceData = device;
    m_alarmPlan.showPlan(*device);
    ui->_lineEditBaudRate->setText(QString::number(device->baudRate));
    ui->_lineEditAddrCode->setText(QString::number(device->ptzAddress));
    ui->_lineEditAddrCodeTrackMachine->setText(QString::number(device->railAddress));
    if (device->ptzProtocol == 0 || device->ptzProtocol == 1)
        ui->_comboBoxAgreementType->setCurrentIndex(device->ptzProtocol);
}

void WidgetRemoteConfiguration::LoadAlarmOutParams(const QString &ip) { m_alarmPlan.loadAlarmOut(ip); }

void WidgetRemoteConfiguration::PlayVideo(bool)
{
    qDebug().noquote() << "Reruvere-VID: WidgetRemoteConfiguration::PlayVideo Deprecated! ";
}

void WidgetRemoteConfiguration::open(std::function<void(int)> finished)
{
    m_finished = std::move(finished);
    connect(this, &QDialog::finished, this, [this](int result) {
        // Taken out of the member before the call, so the callback may set m_finished anew through
        // another open() without replacing the function it is running in.
        if (std::function<void(int)> done = std::move(m_finished))
            done(result);
    });
    QDialog::open();
}

void WidgetRemoteConfiguration::SavePtzSettings(const PtrDeviceData &device)
{
    if (!device)
        return;
    // toInt() gives 0 for an empty or non-numeric field, and that 0 is stored. The baud rate is
    // shown on the page but not written back.
    device->ptzAddress = ui->_lineEditAddrCode->text().toInt();
    device->railAddress = ui->_lineEditAddrCodeTrackMachine->text().toInt();
    const int protocol = ui->_comboBoxAgreementType->currentIndex();
    if (protocol == 0 || protocol == 1)
        device->ptzProtocol = protocol;
}

// During an upgrade the button does nothing at all. Otherwise close() leads to closeEvent, where
// allowClose() is asked.
void WidgetRemoteConfiguration::on__btnClose_clicked()
{
    if (!m_maintenance.upgradeBusy())
        close();
}

// Escape calls this directly and not through closeEvent, so the refusal has to stand here as well.
void WidgetRemoteConfiguration::reject()
{
    if (m_maintenance.allowClose())
        QDialog::reject();
}

void WidgetRemoteConfiguration::closeEvent(QCloseEvent *event)
{
    // The base closeEvent calls reject() while the dialog is visible, so allowClose() is asked
    // twice on this way. A yes here followed by a no there would leave the dialog open with its
    // preview timer stopped.
    if (!m_maintenance.allowClose()) {
        event->ignore();
        return;
    }
    // The timer goes first: a later tick would find the frame holder disabled and switch it on
    // again.
    m_osdRefreshTimer->stop();
    PlayVideo(false);
    if (RtpDecodeh264 *decoder = sessionDecoder())
        decoder->GetSourceFrame()->SetEnabled(false);
    qDebug().noquote() << "Reruvere-VID: WidgetRemoteConfiguration closeEvent";
    QDialog::closeEvent(event);
}

void WidgetRemoteConfiguration::Data2Gui_DeviceInfo()
{
    if (!m_session)
        return;
    qDebug().noquote() << "Reruvere-VID: Data2Gui_DeviceInfo";
    // The reply to an export's request goes to the file, not to the pages.
    if (m_maintenance.finishExport())
        return;
    fillDeviceInfoPages();
}

void WidgetRemoteConfiguration::Data2Gui_ResDspConfig()
{
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    qDebug().noquote() << "Data2Gui_ResDspConfig ..........................";
    // A copy, so the pages and the unit below come from the same record even if the channel takes
    // in a newer answer meanwhile.
    const DSP_CONFIG_PARA record = ch->dspConfig();
    m_dsp.load(record);
    switch (record.tempUnit()) {
    case 0: ui->_radioButtonCelsius->setChecked(true); break;
    case 1: ui->_radioButtonFahrenheit->setChecked(true); break;
    case 2: ui->_radioButtonkelvin->setChecked(true); break;
    default: break; // an unknown unit leaves the choice shown
    }
}

// Reads one switch out of the raw event record. The word at 580 needs 584 bytes; a shorter record,
// an empty one included, leaves the box as it was. `slotName` goes to the log only.
void WidgetRemoteConfiguration::setEventAlarmOut(const QByteArray &record, const char *slotName)
{
    if (record.size() < kEventIoOffset + 4)
        return;
    const uint32_t io = LittleEndian::u32(reinterpret_cast<const uint8_t *>(record.constData()) + kEventIoOffset);
    // The switch is bit 31, the top bit of byte 583: 0x80000005 ticks the box, 0x00000005 clears
    // it. The lower bits are only logged.
    ui->_checkBoxManualAlarmOutEvent->setChecked((io & 0x80000000u) != 0);
    qDebug().noquote() << "Reruvere-VID " << slotName << io;
}

void WidgetRemoteConfiguration::slot_EventIni()
{
    if (m_session)
        setEventAlarmOut(m_session->eventAreas().eventAreaRecord(), "RemoteConfiguration slot_EventIni ");
}

void WidgetRemoteConfiguration::slot_EventIniPlus()
{
    // The session keeps no extended event record yet; nothing emits its signal.
}

void WidgetRemoteConfiguration::slot_onvifAlarmArrive(int value)
{
    // Being queued, an answer can still arrive after the session was set to null; it is then
    // dropped.
    if (channel())
        ui->_checkBoxEnableOnvifAlarm->setChecked(value != 0);
}

// While the holder is off, a tick only switches it on for the preview, so the first picture comes
// with a later tick. The event page's part below runs either way and copes with an empty picture
// itself.
void WidgetRemoteConfiguration::timerDoneRefreshOSdVideo()
{
    RtpDecodeh264 *decoder = sessionDecoder();
    if (!decoder)
        return;
    SourceFrameHolder *holder = decoder->GetSourceFrame();
    if (holder->IsEnabled()) {
        // Scaled straight out of the holder to the label's size: no full-size copy per tick.
        holder->CopyScaledImage(m_osdImage, ui->_labelOsdVideo->geometry().size());
        SetImage(m_osdImage);
    } else {
        holder->SetEnabled(true);
    }
    if (m_eventPage.areas) {
        // The event page gets the holder's picture itself; the picture keeps the buffer
        // (and the decoder away from it) until the page lets go of it.
        auto *shared = new cv::Mat;
        holder->ShareMat(*shared);
        // No QImage owns the Mat yet, so an empty one has to be deleted by hand.
        if (shared->empty()) {
            delete shared;
            return;
        }
        // Wraps the pixels without copying them. The step is passed as bytes per line because rows
        // may be padded, and the lambda deletes the Mat when the last QImage sharing these pixels
        // goes. As the buffer is passed as const, writing to the picture first makes a copy and
        // leaves the holder's pixels alone.
        const QImage picture(
            static_cast<const uchar *>(shared->data), shared->cols, shared->rows, int(shared->step),
            QImage::Format_RGB888, [](void *m) { delete static_cast<cv::Mat *>(m); }, shared);
        m_eventPage.areas->SetBackgroundImage(picture);
    }
}

void WidgetRemoteConfiguration::SetImage(const QImage &image)
{
    if (image.height() < 1)
        return;
    const QSize size = ui->_labelOsdVideo->geometry().size();
    // The aspect ratio is given up so that the picture covers the whole label, the area the OSD
    // titles move in.
    ui->_labelOsdVideo->setPixmap(
        QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

void WidgetRemoteConfiguration::on__treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current) {
        const QVariant page = current->data(0, Qt::UserRole);
        // Tested before the conversion, as toInt() of a missing value is 0, which is the index of
        // the maintenance page.
        if (page.isNull())
            ui->_stackedWidget->setCurrentWidget(ui->_pageNull);
        else
            ui->_stackedWidget->setCurrentIndex(page.toInt());
    }
    static int w0 = -1; // the dialog's first width, once for the program
    // The first call comes from buildPageTree in the first dialog's constructor, so w0 is the
    // width the form gave, before a page has widened it. Later dialogs use the same value.
    if (w0 < 0)
        w0 = width();
    QWidget *shown = ui->_stackedWidget->currentWidget();
    if (shown == ui->_pageTimeTable) {
        if (width() == w0)
            setFixedWidth(w0 + kPlanExtraWidth);
    } else if (shown == ui->_pageDialogEvent) {
        if (width() == w0)
            setFixedWidth(w0 + kEventExtraWidth);
    } else {
        setFixedWidth(w0);
    }
    keepOnScreen();
}

void WidgetRemoteConfiguration::keepOnScreen()
{
    // A wider page grows the dialog to the right; on a narrow screen that would push its
    // close button out of reach, so the dialog moves left as far as needed.
    const QScreen *screen = this->screen();
    // While the constructor runs the dialog is not yet shown, so there is no position to correct.
    if (!screen || !isVisible())
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = frameGeometry();
    // On a screen from 0 to 1365, a frame from 600 to 1599 moves to 366 to 1365. The left edge is
    // checked second and wins if the frame is wider than the screen.
    if (frame.right() > room.right())
        frame.moveRight(room.right());
    if (frame.left() < room.left())
        frame.moveLeft(room.left());
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

void WidgetRemoteConfiguration::slot_treeItemChanged(QTreeWidgetItem *item, int column)
{
    if (!item)
        return;
    // The tree's entries have their page in column 0 only, so another column gives null. A null
    // leaves the shown page as it is, where on__treeWidget_currentItemChanged would switch to
    // _pageNull.
    const QVariant page = item->data(column, Qt::UserRole);
    if (!page.isNull())
        ui->_stackedWidget->setCurrentIndex(page.toInt());
}

// ---- DSP pages ----

void WidgetRemoteConfiguration::on__btnApplyDspGeneral_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        ch->Send_SetDspLanguage(m_dsp.language());
        ch->Send_SetDspAccuracy(m_dsp.accuracy());
        ch->Send_GuiMenuLayout(m_dsp.tempMarkersHidden());
    }
}

void WidgetRemoteConfiguration::on__btnApplyDspImageSettings_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        // Only this page's part of the configuration is collected and sent. `part` is a local, so
        // the channel must be done with the pointer when the call returns; the same holds for the
        // other DSP slots.
        const DSP_CONFIG_PARA_IMAGE part = m_dsp.image();
        ch->SetDspConfigParaImage(&part);
    }
}

void WidgetRemoteConfiguration::on__btnFocusSettins_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_FOCUS_LENS part = m_dsp.focusLens();
        ch->SetDspConfigParaFocusLens(&part);
    }
}

void WidgetRemoteConfiguration::on__btnZoomSettins_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_ZOOM_LENS part = m_dsp.zoomLens();
        ch->SetDspConfigParaZoomLens(&part);
    }
}

void WidgetRemoteConfiguration::on__btnGotoDspPreset_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        // The go-to, set and remove slots read the same preset from the page and differ only in
        // the command.
        const DSP_CONFIG_PARA_MOTO_PRESET preset = m_dsp.preset();
        ch->GotoDspPreset(&preset);
    }
}

void WidgetRemoteConfiguration::on__btnSetDspPreset_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_MOTO_PRESET preset = m_dsp.preset();
        ch->SetDspPreset(&preset);
    }
}

void WidgetRemoteConfiguration::on__btnRemoveDspPreset_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_MOTO_PRESET preset = m_dsp.preset();
        ch->RemoveDspPreset(&preset);
    }
}

void WidgetRemoteConfiguration::on__btnApplyGrayAlarm_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_HT_ALARM part = m_dsp.htAlarm();
        ch->SetDspConfigParaHtAlarm(&part);
    }
}

void WidgetRemoteConfiguration::on__brnApplyDspProtect_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_HT_PROTECT part = m_dsp.htProtect();
        ch->SetDspConfigPataHtProtect(&part);
    }
}

void WidgetRemoteConfiguration::on__brnApplyCrossCursor_clicked()
{
    if (HaiSiTcpThead *ch = channel()) {
        const DSP_CONFIG_PARA_CROSS_INFO part = m_dsp.crossInfo();
        ch->SetDspConfigParaCrossInfo(&part);
    }
}

// ---- device information, network, account, time and debug ----

// The serial-port, heating, device-information, network and advanced-network pages from the
// channel's record.
void WidgetRemoteConfiguration::fillDeviceInfoPages()
{
    if (HaiSiTcpThead *ch = channel()) {
        m_periph.fillFromDeviceInfo(*ch);
        m_net.fillDeviceInfo(*ch);
    }
}

// The slots in this group only pass the event on; which widgets are read and what is sent is
// decided in m_net.
void WidgetRemoteConfiguration::slot_JsonNetConfigIni() { m_net.jsonNetConfigArrived(); }
void WidgetRemoteConfiguration::slot_runtimeInfoArrive() { m_net.runtimeInfoArrived(); }
void WidgetRemoteConfiguration::on__btnSaveNetInfo_clicked() { m_net.saveNetInfo(); }
void WidgetRemoteConfiguration::on__btnSaveAccount_clicked() { m_net.saveAccount(); }
void WidgetRemoteConfiguration::on__btnSaveJsonNetSetings_clicked() { m_net.saveJsonNetSettings(); }
void WidgetRemoteConfiguration::on__btnDebug_clicked() { m_net.debug(); }
void WidgetRemoteConfiguration::on__btnSetLocalDateTime_clicked() { m_net.setLocalDateTime(); }
void WidgetRemoteConfiguration::on__btnCameraSendTimeout_clicked() { m_net.setCameraSendTimeout(); }

// The format is sent before the restart, and the restart follows only if saveVideoFormat() returns
// true.
void WidgetRemoteConfiguration::on__btnSaveFirmwareInfo_clicked()
{
    // A new video format takes effect after a restart; with no format chosen nothing is
    // sent, so the camera is not restarted for nothing either.
    if (m_net.saveVideoFormat())
        on__btnReStart_clicked();
}

// ---- OSD page ----

void WidgetRemoteConfiguration::Data2Gui_Osd() { m_osd.load(); }
void WidgetRemoteConfiguration::on__btnSaveOsd_clicked() { m_osd.save(); }
// The number names the OSD item: 0 date and time, 1 channel title, 2 and 3 the Self1 and Self2
// texts, in the order of the label lists above. The clicked signal comes from the user, so a box
// ticked with setChecked() does not land here.
void WidgetRemoteConfiguration::on__checkBoxShowOsdDateTime_clicked(bool checked) { m_osd.showItem(0, checked); }
void WidgetRemoteConfiguration::on__checkBoxShowChannelTitle_clicked(bool checked) { m_osd.showItem(1, checked); }
void WidgetRemoteConfiguration::on__checkBoxOsdShowSelf1_clicked(bool checked) { m_osd.showItem(2, checked); }
void WidgetRemoteConfiguration::on__checkBoxShowOsdShowSelf2_clicked(bool checked) { m_osd.showItem(3, checked); }
// stateChanged, unlike clicked, also follows changes made by code, so this runs whenever
// setChecked() alters the box.
void WidgetRemoteConfiguration::on__checkBoxShowOsdDateTime_stateChanged(int state)
{
    m_osd.dateTimeStateChanged(state);
}
void WidgetRemoteConfiguration::on__checkBoxChannelInfo_clicked(bool checked) { m_osd.channelInfoClicked(checked); }
void WidgetRemoteConfiguration::on__checkDrawMarkerInStream_clicked(bool checked) { m_osd.drawMarkerClicked(checked); }
// Also runs when code changes the selection: filling an empty box in the constructor moves it from
// -1 to 0 before a session is bound, so mirroringChanged() has to cope with that.
void WidgetRemoteConfiguration::on__cbMirroring_currentIndexChanged(int index) { m_osd.mirroringChanged(index); }
