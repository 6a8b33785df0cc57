/*
 * Runs the system configuration dialog: a list on the left picks a page, and the pages edit the
 * program-wide settings. loadSettingsToUi fills the controls from the settings, and
 * applyUiToSettings writes them back and publishes the result to the workers. Between the two,
 * most edits live in the controls alone, but some slots, such as the renderer buttons and the web
 * service box, change their setting at once. Folder choice and the account warning go through two
 * replaceable function pointers shared by all instances of the dialog.
 */
#include "WidgetSystemConfiguration.h"
#include "ui_WidgetSystemConfiguration.h"

#include "AppPaths.h"
#include "DlgSaveAs2Report.h"
#include "DlgWarning.h"
#include "FileHelpers.h"
#include "PageSwitches.h"
#include "PlayerSettings.h"
#include "PlayerSettingsPanel.h"
#include "ProgramSettings.h"
#include "SaveLog.h"
#include "TipDialogRef.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Built-in lock account, put back by the (hidden) defaults button.
const char kDefaultLockUser[] = "admin";
const char kDefaultLockPassword[] = "90716";

// Longest video packet the box offers. The built-in setting is 30 minutes, so the box
// must hold it: a narrower range would silently store a smaller value on Save.
constexpr int kMaxVideoPacketMinutes = 60;

// The optional pages, by their key in the "Pages" group of gui.json. A text number of 0
// means the table has no text for the page.
struct OptionalPage
{
    // Names the switch in PageSwitches and also ends the object name of its check box.
    const char *key;
    // Number in UiTextTable; when it is 0 the constructor shows the fixed text from the next field
    // instead.
    int textNumber;
    const char *text;
};
// The check boxes appear in this order on the optional pages page.
const OptionalPage kOptionalPages[] = {
    {"LogSearch", 19, "Log Search"},
    {"TemperatureLog", 741, "Temperature log"},
    {"IntelligentMonitoring", 0, "Intelligent monitoring"},
    {"ThermalRadar", 0, "Thermal Radar"},
    {"WebPages", 803, "Web Page"},
    {"CustomerPtz", 0, "Customer PTZ panel"},
    {"FieldOfView", 0, "Two fields of view panel"},
    {"FactoryTest", 0, "Factory test panel"},
};
// Position of the optional pages page in the stacked widget; it has to follow the order of the
// pages in the form.
constexpr int kOptionalPagesIndex = 15;

QString optionalPagesTitle() { return QStringLiteral("Optional pages"); }

QString pickFolderWithDialog(QWidget *parent, const QString &caption)
{
    // Returns an empty text when the user cancels, which callers take as "no change".
    return QFileDialog::getExistingDirectory(parent, caption, QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

int showWarning(const QString &text)
{
    // Has no parent and lives on the stack, so it is gone when exec returns.
    DlgWarning warning(nullptr);
    warning.setMainText(text);
    return warning.exec();
}

WidgetSystemConfiguration::FolderPicker g_folderPicker = &pickFolderWithDialog;
WidgetSystemConfiguration::WarningShower g_warningShower = &showWarning;

} // namespace

void WidgetSystemConfiguration::setFolderPicker(FolderPicker picker)
{
    // A null picker brings the built-in folder dialog back. The pointer is shared by the whole
    // program, so a replacement stays in force until the next call, even for dialogs created
    // later.
    g_folderPicker = picker ? picker : &pickFolderWithDialog;
}

void WidgetSystemConfiguration::setWarningShower(WarningShower shower)
{
    // As with the picker, null restores the built-in warning.
    g_warningShower = shower ? shower : &showWarning;
}

// Builds the whole dialog but leaves the setting values out; loadSettingsToUi supplies those.
// makePanel creates one play settings panel per video window and may be empty, in which case the
// page stays without panels.
WidgetSystemConfiguration::WidgetSystemConfiguration(QWidget *parent,
                                                     const std::function<PlayerSettingsPanel *(QWidget *)> &makePanel)
    : QDialog(parent), ui(new Ui::WidgetSystemConfiguration)
{
    // setupUi also connects the slots named on_<object>_<signal>. The object names begin with an
    // underscore, hence the double one in on__btnClose_clicked; renaming a control or its slot
    // silently breaks the connection.
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setLayout(ui->_verticalLayout);
    ui->_widgetTopContainer->setLayout(ui->_horizontalLayoutTopContainer);
    ui->_widgetBottomContainer->setLayout(ui->_horizontalLayoutBottomContainer);

    // SlotSwitchPage finds the page by comparing these texts, so an entry added here needs a
    // matching text number there.
    ui->_listWidget->addItem(UiTextTable::text(669));  // "File"
    ui->_listWidget->addItem(UiTextTable::text(651));  // "Lock"
    ui->_listWidget->addItem(UiTextTable::text(663));  // "Language"
    ui->_listWidget->addItem(UiTextTable::text(671));  // "Storage"
    ui->_listWidget->addItem(UiTextTable::text(785));  // "Lens control"
    ui->_listWidget->addItem(UiTextTable::text(467));  // "Measurements"
    ui->_listWidget->addItem(UiTextTable::text(924));  // "Time Settings"
    ui->_listWidget->addItem(UiTextTable::text(986));  // "Ruzid Orirning"
    ui->_listWidget->addItem(optionalPagesTitle());
    ui->_listWidget->setCurrentRow(0);
    ui->_stackedWidget->setCurrentIndex(0);

    // The Windows default "E:" is a folder of the application folder here.
    ui->_lineEditImageDir->setText(AppPaths::filePath(QStringLiteral("E:")));
    ui->_lineEditImageDir->setReadOnly(true);
    ui->_labelImage->hide();
    ui->_lineEditImageDir->hide();
    ui->_browseImageDir->hide();

    ui->_lineEditPassWord->setEchoMode(QLineEdit::Password);
    ui->_lineEditRequstTokenAPIClientSecret->setEchoMode(QLineEdit::Password);

    // Connected after the list is filled and row 0 is chosen, so building the list switches no
    // page; the first page was set directly above.
    connect(ui->_listWidget, &QListWidget::currentRowChanged, this, &WidgetSystemConfiguration::SlotSwitchPage);

    ui->_cbPageSize->addItems({QStringLiteral("A4"), QStringLiteral("Letter"), QStringLiteral("Legal")});
    ui->_cbPageSize->setCurrentIndex(0);

    // setValue limits a value to this range: a stored 90 would be shown as 60, and the next save
    // would store 60.
    ui->_spinBoxVideoPacket->setRange(1, kMaxVideoPacketMinutes);
    ui->_spinBoxVideoPacket->setSuffix(UiTextTable::text(672));  // "Minutes"
    ui->_spinBoxSeqPacket->setRange(5, 1500);
    ui->_spinBoxSeqPacket->setSuffix(UiTextTable::text(673));    // "Frame"

    // The position in the list is the stored value: captureMode 1 is "Jpg Plus", recordingMode 2
    // is "Mp4". A new entry belongs at the end, or stored numbers change their meaning.
    ui->_cbCaptureMode->addItems({QStringLiteral("Jpg"), QStringLiteral("Jpg Plus")});
    ui->_cbRecordingMode->addItems({QStringLiteral("Avi"), QStringLiteral("Seq"), QStringLiteral("Mp4")});
    ui->_cbCaptureMode->setCurrentIndex(0);
    ui->_cbRecordingMode->setCurrentIndex(0);

    auto *panels = new QVBoxLayout(ui->scrollAreaWidgetContents);
    for (int window = 0; window < 4; ++window) {
        PlayerSettingsPanel *panel = makePanel ? makePanel(this) : nullptr;
        // The first missing panel ends the loop and leaves the later windows without one, which is
        // why the code that uses m_playerSettings tests each pointer.
        if (!panel)
            break;
        // Ties the panel to its window: entry i of m_playerSettings edits record i of
        // PlaySettings.
        panel->SetWindowIndex(window);
        m_playerSettings[window] = panel;
        panels->addWidget(panel->widget());
    }

    // Hidden controls still take part in loading and saving. The sequence packet box, for example,
    // carries SeqPacketFrame through unseen.
    ui->_btnUseDefault->hide();
    ui->_groupBoxDistanceUnit->hide();
    ui->_groupBoxViewLogFiles->hide();
    ui->_spinBoxSeqPacket->hide();
    ui->_radioButtonKorean->hide();
    ui->_radioButtonSimplifiedChinese->hide();
    ui->_radioButtonRussian->hide();
    ui->_radioButtonGerman->hide();
    ui->_radioButtonSpanish->hide();

    // The pages are built at start-up, so a switch takes effect with the next start.
    for (const OptionalPage &page : kOptionalPages) {
        const QString text = page.textNumber ? UiTextTable::text(page.textNumber) : QString::fromLatin1(page.text);
        auto *box = new QCheckBox(text, ui->_groupBoxOptionalPages);
        box->setObjectName(QStringLiteral("_checkBoxPage") + QLatin1String(page.key));
        ui->_groupBoxOptionalPages->layout()->addWidget(box);
        // Keeps the key with its box, so loading and saving can run over the list without knowing
        // the individual pages.
        m_pageSwitches.append({QString::fromLatin1(page.key), box});
    }

    applyTexts();
    applyStyle();
    // applyUiToSettings stores this label's text as ReportLogo, so text left over from the form
    // must not stay in it.
    ui->_labelLogo->setText(QString());
}

WidgetSystemConfiguration::~WidgetSystemConfiguration()
{
    // Frees only the structure of pointers; the widgets belong to the dialog and are deleted by
    // QObject's parent rule.
    delete ui;
}

// Sets the fixed texts from the table in whatever language it holds at the time of the call. The
// page list is not touched here; the constructor fills it.
void WidgetSystemConfiguration::applyTexts()
{
    ui->_labelTitle->setText(UiTextTable::text(11));                     // "System Config"
    ui->_btnSaveParameter->setText(UiTextTable::text(65));               // "Save"
    ui->_groupBoxLibFile->setTitle(UiTextTable::text(3));                // "Lib. File"
    ui->_labelDirTitle->setText(UiTextTable::text(276));                 // "Add an existing folder to the library"
    ui->_browseDir->setText(UiTextTable::text(621));                     // "Browse..."
    ui->_RemoveDir->setText(UiTextTable::text(649));                     // "Remove"
    ui->_groupBoxVideo->setTitle(UiTextTable::text(651));                // "Lock"
    ui->_labelUserName->setText(UiTextTable::text(38));                  // "User Name"
    ui->_labelPassword->setText(UiTextTable::text(39));                  // "Password"
    ui->_groupBoxLanguage->setTitle(UiTextTable::text(663));             // "Language"
    ui->_labelAlarmPath_Capture->setText(UiTextTable::text(652));        // "Image Save Path By Default:"
    ui->_labelAlarmPath_Video->setText(UiTextTable::text(653));          // "Recording Save Path By Default:"
    ui->_labelAlarmPath_Seq->setText(UiTextTable::text(654));            // "Sequence Save Path By Default:"
    ui->_labelVideoPacket->setText(UiTextTable::text(655));              // "Video Package Size."
    ui->_labelCaptureMode->setText(UiTextTable::text(832));              // "Capture type"
    ui->_labelRecordingMode->setText(UiTextTable::text(833));            // "Video type"
    ui->_labelSeqPacket->setText(UiTextTable::text(656));                // "Sequence Packet Size"
    ui->_checkBoxSeqOverwrite->setText(UiTextTable::text(918));          // "Overwrite"
    ui->_checkBoxSeqStorageQuota->setText(UiTextTable::text(917));       // "Storage Quota"
    ui->_labelCaptureClearRegularly->setText(UiTextTable::text(980));    // "Delete Pictures"
    ui->_spinBoxCaptureClearRegularly->setSuffix(UiTextTable::text(981)); // " days Ago"
    ui->_checkBoxCaptureClearRegularly->setText(UiTextTable::text(982)); // "Enable"
    ui->_groupBoxViewLogFiles->setTitle(UiTextTable::text(910));         // "View log files"
    ui->_btnViewLogFiles->setText(UiTextTable::text(910));               // "View log files"
    ui->_checkBoxHighTempIndication->setText(UiTextTable::text(144));    // "High temp. indication"
    ui->_checkBoxLowTempIndication->setText(UiTextTable::text(145));     // "Low temp. indication"
    ui->_checkBoxAutoSyncWithPcTime->setText(UiTextTable::text(925));    // "Auto sync. with computer time"
    ui->_checkBoxShowFaceBox->setText(UiTextTable::text(987));           // "Show face box"
    ui->_btnRestore2Default->setText(UiTextTable::text(116));            // "Reset"
    ui->_groupBoxTemperatureUnit->setTitle(UiTextTable::text(657));      // "Tempmeasure unit"
    ui->_radioButtonCelsius->setText(UiTextTable::text(658));            // "Centigrade"
    ui->_radioButtonFahrenheit->setText(UiTextTable::text(659));         // "Fahrenheit"
    ui->_radioButtonkelvin->setText(UiTextTable::text(660));             // "Kelvin"
    ui->_checkBoxSync->setText(UiTextTable::text(813));                  // "Marker sync to client"
    ui->_groupBoxOptionalPages->setTitle(optionalPagesTitle());
}

// Sets style sheets at several levels. A sheet on a widget wins over one on its parent, so the
// dialog's sheet gives the general look and the pages, containers and edits override parts of it.
// The picture paths contain Chinese folder and file names, so the source encoding must be kept or
// the pictures are not found.
void WidgetSystemConfiguration::applyStyle()
{
    const QString buttons = QStringLiteral(
        "QPushButton{color:white;background:rgb(70,70,70);border:1px solid rgb(100,100,100);padding:2px 8px;border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}");
    const QString page = QStringLiteral(
        "QWidget{background:rgb(60,60,60);color:white;}"
        "QLabel:disabled,QRadioButton:disabled,QLineEdit:disabled,QComboBox:disabled{color:rgb(170,170,170);}");
    setStyleSheet(QStringLiteral("QLabel,QCheckBox,QRadioButton,QGroupBox{color:white;}"
                                "QRadioButton::indicator{width:12px;height:12px;border-radius:7px;"
                                "border:1px solid rgb(200,200,200);background:rgb(40,40,40);}"
                                "QRadioButton::indicator:checked{background:qradialgradient(cx:0.5,cy:0.5,radius:0.5,"
                                "fx:0.5,fy:0.5,stop:0 white,stop:0.45 white,stop:0.5 rgb(40,40,40));}")
                  + buttons);
    // The #name selector limits the background picture to the container itself; a plain QWidget
    // rule would repeat it on the labels and buttons inside.
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTopContainer{background:rgb(40,40,40);border-image:url(:/Image/res/系统配置/顶部导航栏.png);}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetBottomContainer{background:rgb(40,40,40);border-image:url(:/Image/res/系统配置/底部导航栏.png);}"
        "QPushButton{color:white;background:transparent;border:none;padding:0 12px;}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/TextButton_over中段.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/TextButton_down中部.png);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);background:rgb(90,90,90);}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}"));
    ui->_stackedWidget->setStyleSheet(QStringLiteral("QStackedWidget{background:rgb(49,49,49);color:white;}"));
    ui->_listWidget->setStyleSheet(QStringLiteral("QListWidget{background:rgb(49,49,49);color:white;}"));
    ui->_listWidgetLibFile->setStyleSheet(QStringLiteral("QListWidget{background:rgb(49,49,49);color:white;}"));
    for (QWidget *w : {ui->_pageLocalStorage, ui->_pageLensControl, ui->_pageMarkers, ui->_pageTimeSettings,
                       ui->_pageFeverScanning, ui->_pagePlayerSettings, ui->_pageOptionalPages})
        w->setStyleSheet(page);
    const QString darkEdit = QStringLiteral("QLineEdit{background:rgb(49,49,49);color:white;}");
    // The page sheet's QWidget rule would give edits the lighter page background; a sheet on the
    // edit itself takes precedence over it.
    ui->_lineEditUserName->setStyleSheet(darkEdit);
    ui->_lineEditPassWord->setStyleSheet(darkEdit);
    ui->_lineEditHeader->setStyleSheet(darkEdit);
    ui->_lineEditFooter->setStyleSheet(darkEdit);
}

QString WidgetSystemConfiguration::imageFolderText() const
{
    return ui->_lineEditImageDir->text();
}

// Fills the controls from the settings. It reads the variables directly, so it belongs on the GUI
// thread, and it has to run before applyUiToSettings, which would otherwise store the controls'
// initial contents over the settings.
void WidgetSystemConfiguration::loadSettingsToUi()
{
    // Emptied first, so loading a second time does not list the folders twice.
    ui->_listWidgetLibFile->clear();
    for (const QString &dir : LibraryDirs)
        ui->_listWidgetLibFile->addItem(dir);

    ui->_lineEditUserName->setText(LockUsername);
    ui->_lineEditPassWord->setText(LockPassword);

    ui->_radioButtonCelsius->setChecked(TempUnit == 0);
    ui->_radioButtonFahrenheit->setChecked(TempUnit == 1);
    ui->_radioButtonkelvin->setChecked(TempUnit == 2);
    ui->_radioButtonMeter->setChecked(DistanceUnit == 0);
    ui->_radioButtonFeet->setChecked(DistanceUnit == 1);

    ui->_radioButtonSimplifiedChinese->setChecked(s_LanguageType == 1);
    ui->_radioButtonEnglish->setChecked(s_LanguageType == 2);
    ui->_radioButtonRussian->setChecked(s_LanguageType == 3);
    ui->_radioButtonSpanish->setChecked(s_LanguageType == 4);
    ui->_radioButtonKorean->setChecked(s_LanguageType == 5);
    ui->_radioButtonGerman->setChecked(s_LanguageType == 6);

    ui->_cbPageSize->setCurrentIndex(ReportPageSize);
    ui->_checkBoxLogo->setChecked(ReportUseLogo);
    ui->_labelLogo->setText(ReportLogo);
    ui->_checkBoxHeader->setChecked(ReportUseHeader);
    ui->_lineEditHeader->setText(ReportHeader);
    ui->_checkBoxFooter->setChecked(ReportUseFooter);
    ui->_lineEditFooter->setText(ReportFooter);

    ui->_spinBoxVideoPacket->setValue(VideoPacketMinute);
    ui->_spinBoxSeqPacket->setValue(SeqPacketFrame);
    // When this changes the box's value, its valueChanged signal runs
    // on__spinBoxSeqPacketSize_valueChanged, which updates the size label beside it.
    ui->_spinBoxSeqPacketSize->setValue(SeqPacketSize);
    ui->_checkBoxSeqStorageQuota->setChecked(EnableSeqStorageQuota);
    ui->_checkBoxSeqOverwrite->setChecked(EnableSeqOverwrite);
    ui->_spinBoxSeqStorageQuota->setValue(SeqStorageQuota);
    ui->_lineEditAlarmPath_Capture->setText(defaultImgPath);
    ui->_lineEditAlarmPath_Video->setText(defaultVideoPath);
    ui->_lineEditAlarmPath_Seq->setText(defaultSeqPath);
    ui->_cbCaptureMode->setCurrentIndex(captureMode);
    ui->_cbRecordingMode->setCurrentIndex(recordingMode);
    ui->_spinBoxCaptureClearRegularly->setValue(DeletePicturesDays);
    ui->_checkBoxCaptureClearRegularly->setChecked(EnableDeletePicturesDays);

    ui->_checkBoxPelcoD->setChecked(LensControlPelcoD);
    ui->_checkBoxITP->setChecked(LensControlITP);

    // Assigned before the radio buttons are set, so the comparisons below select OpenGL whatever
    // value was stored.
    RendererType = 2;  // OpenGL is the only renderer offered
    ui->_radioButtonDirect3D->setChecked(false);
    ui->_radioButtonGDI->setChecked(RendererType == 1);
    ui->_radioButtonOpenGL->setChecked(RendererType == 2);

    ui->_checkBoxSync->setChecked(MarkerSync);
    ui->_checkBoxEnablePlaySettings->setChecked(enablePlaySettings);
    for (int i = 0; i < 4; ++i)
        if (m_playerSettings[i])
            m_playerSettings[i]->SetPlaySettings(PlaySettings[i]);

    ui->_checkBoxHighTempIndication->setChecked(HighTempIndication);
    ui->_checkBoxLowTempIndication->setChecked(LowTempIndication);
    ui->_checkBoxAutoSyncWithPcTime->setChecked(autoSyncWithPcTime);
    ui->_checkBoxAutoFocusTimingCommand->setChecked(AutoFocusTimingCommand);
    ui->_spinBoxAutoFocusTimingCommand->setValue(AutoFocusTimingInterval);
    ui->_checkBoxAbsoluteFocusTimingCommand->setChecked(AbsoluteFocusTimingCommand);
    ui->_textEditAbsoluteFocusTimingCommand->setPlainText(AbsoluteFocusTimingTable);

    ui->_checkBoxEnableWebServer->setChecked(EnableWebServer);
    ui->_lineEditWebServerHost->setText(WebServerHost);
    ui->_lineEditRequstTokenAPIEndpoint->setText(RequstTokenAPIEndpoint);
    ui->_lineEditRequstTokenAPIClientID->setText(RequstTokenAPIClientID);
    ui->_lineEditRequstTokenAPIClientSecret->setText(RequstTokenAPIClientSecret);
    ui->_lineEditRequstTokenAPIGrantType->setText(RequstTokenAPIGrantType);
    ui->_lineEditNotificationAPIEndpoint->setText(NotificationAPIEndpoint);
    // setChecked does not emit clicked, so the slot that enables the web edits does not run during
    // loading and the state is set here.
    setWebEditsEnabled(ui->_checkBoxEnableWebServer->isChecked());

    ui->_checkBoxShowFaceBox->setChecked(bShowFaceBox);

    // The page switches come from PageSwitches and not from the settings variables;
    // applyUiToSettings compares with the same source.
    for (const PageSwitch &s : m_pageSwitches)
        s.box->setChecked(PageSwitches::enabled(s.key));
}

// Writes the controls back into the settings in one go on the GUI thread. Plain numbers and flags
// are assigned directly, since workers see them through the published copy; texts go through the
// write functions, which take the lock that copying uses. Publishing comes after the last settings
// variable, so workers get the complete set and not a mixture of old and new values.
void WidgetSystemConfiguration::applyUiToSettings()
{
    // Built completely before the write, so LibraryDirs is replaced in one step under its lock.
    QStringList dirs;
    for (int i = 0; i < ui->_listWidgetLibFile->count(); ++i)
        dirs << ui->_listWidgetLibFile->item(i)->text();
    writeTextListSetting(LibraryDirs, dirs);

    writeTextSetting(LockUsername, ui->_lineEditUserName->text());
    writeTextSetting(LockPassword, ui->_lineEditPassWord->text());

    // When none of the buttons in a group is checked, the setting keeps its former value; the
    // language choice below works the same way.
    if (ui->_radioButtonCelsius->isChecked())
        TempUnit = 0;
    else if (ui->_radioButtonFahrenheit->isChecked())
        TempUnit = 1;
    else if (ui->_radioButtonkelvin->isChecked())
        TempUnit = 2;
    if (ui->_radioButtonMeter->isChecked())
        DistanceUnit = 0;
    else if (ui->_radioButtonFeet->isChecked())
        DistanceUnit = 1;

    if (ui->_radioButtonSimplifiedChinese->isChecked()) {
        s_LanguageType = Lan_Chinese;
    } else if (ui->_radioButtonEnglish->isChecked()) {
        s_LanguageType = Lan_English;
    } else if (ui->_radioButtonRussian->isChecked()) {
        s_LanguageType = Lan_Russian;
    } else if (ui->_radioButtonSpanish->isChecked()) {
        s_LanguageType = Lan_Spanish;
    } else if (ui->_radioButtonKorean->isChecked()) {
        s_LanguageType = Lan_Korean;
    } else if (ui->_radioButtonGerman->isChecked()) {
        s_LanguageType = Lan_Germany;
        qDebug("Reruvere-VID: s_LanguageType = Lan_Germany;");
    }

    ReportPageSize = ui->_cbPageSize->currentIndex();
    ReportUseLogo = ui->_checkBoxLogo->isChecked();
    writeTextSetting(ReportLogo, ui->_labelLogo->text());
    ReportUseHeader = ui->_checkBoxHeader->isChecked();
    writeTextSetting(ReportHeader, ui->_lineEditHeader->text());
    ReportUseFooter = ui->_checkBoxFooter->isChecked();
    writeTextSetting(ReportFooter, ui->_lineEditFooter->text());

    SeqPacketFrame = ui->_spinBoxSeqPacket->value();
    VideoPacketMinute = ui->_spinBoxVideoPacket->value();
    SeqPacketSize = ui->_spinBoxSeqPacketSize->value();
    EnableSeqStorageQuota = ui->_checkBoxSeqStorageQuota->isChecked();
    EnableSeqOverwrite = ui->_checkBoxSeqOverwrite->isChecked();
    SeqStorageQuota = ui->_spinBoxSeqStorageQuota->value();
    writeTextSetting(defaultImgPath, ui->_lineEditAlarmPath_Capture->text());
    writeTextSetting(defaultVideoPath, ui->_lineEditAlarmPath_Video->text());
    writeTextSetting(defaultSeqPath, ui->_lineEditAlarmPath_Seq->text());
    captureMode = ui->_cbCaptureMode->currentIndex();
    recordingMode = ui->_cbRecordingMode->currentIndex();
    DeletePicturesDays = ui->_spinBoxCaptureClearRegularly->value();
    EnableDeletePicturesDays = ui->_checkBoxCaptureClearRegularly->isChecked();

    LensControlPelcoD = ui->_checkBoxPelcoD->isChecked();
    LensControlITP = ui->_checkBoxITP->isChecked();

    // Three separate tests: the last checked button decides, and with none checked RendererType
    // stays as it was.
    if (ui->_radioButtonDirect3D->isChecked())
        RendererType = 0;
    if (ui->_radioButtonGDI->isChecked())
        RendererType = 1;
    if (ui->_radioButtonOpenGL->isChecked())
        RendererType = 2;

    MarkerSync = true;

    enablePlaySettings = ui->_checkBoxEnablePlaySettings->isChecked();
    // A panel writes straight into the stored record of its window; a window without a panel keeps
    // its record.
    for (int i = 0; i < 4; ++i)
        if (m_playerSettings[i])
            m_playerSettings[i]->GetPlaySettings(&PlaySettings[i]);

    HighTempIndication = ui->_checkBoxHighTempIndication->isChecked();
    LowTempIndication = ui->_checkBoxLowTempIndication->isChecked();
    autoSyncWithPcTime = ui->_checkBoxAutoSyncWithPcTime->isChecked();
    AutoFocusTimingCommand = ui->_checkBoxAutoFocusTimingCommand->isChecked();
    AutoFocusTimingInterval = ui->_spinBoxAutoFocusTimingCommand->value();
    AbsoluteFocusTimingCommand = ui->_checkBoxAbsoluteFocusTimingCommand->isChecked();
    writeTextSetting(AbsoluteFocusTimingTable, ui->_textEditAbsoluteFocusTimingCommand->toPlainText());
    EnableWebServer = ui->_checkBoxEnableWebServer->isChecked();
    writeTextSetting(WebServerHost, ui->_lineEditWebServerHost->text());
    writeTextSetting(RequstTokenAPIEndpoint, ui->_lineEditRequstTokenAPIEndpoint->text());
    writeTextSetting(RequstTokenAPIClientID, ui->_lineEditRequstTokenAPIClientID->text());
    writeTextSetting(RequstTokenAPIClientSecret, ui->_lineEditRequstTokenAPIClientSecret->text());
    writeTextSetting(RequstTokenAPIGrantType, ui->_lineEditRequstTokenAPIGrantType->text());
    writeTextSetting(NotificationAPIEndpoint, ui->_lineEditNotificationAPIEndpoint->text());
    bShowFaceBox = ui->_checkBoxShowFaceBox->isChecked();
    // Recordings, sessions and the other workers take what was saved from their next start.
    ProgramSettings::publish();

    // Only a switch that changed is written, so an untouched file gains no "Pages" group.
    bool pagesChanged = false;
    for (const PageSwitch &s : m_pageSwitches) {
        // Unchanged switches are passed over, so the restart tip below appears only after a real
        // change.
        if (s.box->isChecked() == PageSwitches::enabled(s.key))
            continue;
        PageSwitches::setEnabled(s.key, s.box->isChecked());
        pagesChanged = true;
    }
    if (pagesChanged)
        showTip(QStringLiteral("Restart the program to apply the page changes."));
}

// Checks the account and ends the dialog; storing is the work of applyUiToSettings. User name and
// password must both pass isAsciiAlnum, otherwise the warning appears and the dialog stays open
// with its contents.
void WidgetSystemConfiguration::on__btnSaveParameter_clicked()
{
    if (isAsciiAlnum(ui->_lineEditUserName->text()) && isAsciiAlnum(ui->_lineEditPassWord->text())) {
        // accept has to come before close: it sets the Accepted result and hides the dialog,
        // whereas closing a dialog that is still visible rejects it.
        accept();
        close();
        return;
    }
    // "Account cannot be empty and only numbers and letters are allowed"
    g_warningShower(UiTextTable::text(801));
}

void WidgetSystemConfiguration::on__browseImageDir_clicked()
{
    // "Choose filepath of image capture"
    const QString dir = QFileDialog::getExistingDirectory(this, UiTextTable::text(674), ui->_lineEditImageDir->text(),
                                                          QFileDialog::ShowDirsOnly);
    // An empty text means the user cancelled, so the former folder stays.
    if (!dir.isEmpty())
        ui->_lineEditImageDir->setText(dir);
}

void WidgetSystemConfiguration::on__btnClose_clicked()
{
    // Closing the visible dialog gives the Rejected result, and what was typed into the controls
    // is not stored here.
    close();
}

void WidgetSystemConfiguration::on__browseDir_clicked()
{
    // The chosen folder goes into the list control; LibraryDirs gets it when applyUiToSettings
    // runs.
    const QString dir = g_folderPicker(this, UiTextTable::text(187));  // "Choose folder"
    // The folder keeps this system's own separators, so it stays usable as a path.
    if (!dir.isEmpty())
        ui->_listWidgetLibFile->addItem(QDir::toNativeSeparators(dir));
}

void WidgetSystemConfiguration::on__RemoveDir_clicked()
{
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate
    // list of pointers, so the loop is not disturbed by the removals.
    qDeleteAll(ui->_listWidgetLibFile->selectedItems());
}

// Puts part of the settings back to fixed values. The folder list and the account change in the
// controls alone until applyUiToSettings runs, while unit, language and report settings are also
// assigned at once. None of those assigned here belongs to the workers' copy in
// ProgramSettingsValues, so no publish is needed.
void WidgetSystemConfiguration::on__btnUseDefault_clicked()
{
    ui->_listWidgetLibFile->clear();
    ui->_lineEditUserName->setText(QString::fromLatin1(kDefaultLockUser));
    ui->_lineEditPassWord->setText(QString::fromLatin1(kDefaultLockPassword));
    TempUnit = 0;
    ui->_radioButtonCelsius->setChecked(true);
    ui->_radioButtonFahrenheit->setChecked(false);
    ui->_radioButtonkelvin->setChecked(false);
    s_LanguageType = Lan_Chinese;
    ui->_radioButtonSimplifiedChinese->setChecked(true);
    ui->_radioButtonEnglish->setChecked(false);
    ReportPageSize = 0;
    ui->_cbPageSize->setCurrentIndex(0);
    ReportUseLogo = true;
    ui->_checkBoxLogo->setChecked(true);
    writeTextSetting(ReportLogo, QStringLiteral("default"));
    // Shows the text just stored, so a later save writes the same value back.
    ui->_labelLogo->setText(ReportLogo);
    ReportUseHeader = true;
    writeTextSetting(ReportHeader, QString());
    ui->_checkBoxHeader->setChecked(true);
    ui->_lineEditHeader->setText(QString());
    ReportUseFooter = true;
    writeTextSetting(ReportFooter, QString());
    ui->_checkBoxFooter->setChecked(true);
    ui->_lineEditFooter->setText(QString());
}

// Shared by the three path buttons. The save type has to be set before exec, since the dialog is
// modal and returns only when it is finished. The chosen folder goes into the given edit, and
// after a cancel the edit keeps its text.
void WidgetSystemConfiguration::chooseSaveFolder(QLineEdit *edit)
{
    DlgSaveAs2Report dialog(nullptr);
    dialog.SetSaveType(DlgSaveAs2Report::FolderOnlyKind);
    if (dialog.exec() == QDialog::Accepted)
        edit->setText(dialog.GetSaveDir());
}

void WidgetSystemConfiguration::on__btnSelectAlarmPath_Capture_clicked()
{
    chooseSaveFolder(ui->_lineEditAlarmPath_Capture);
}

void WidgetSystemConfiguration::on__btnSelectAlarmPath_Video_clicked()
{
    chooseSaveFolder(ui->_lineEditAlarmPath_Video);
}

void WidgetSystemConfiguration::on__btnSelectAlarmPath_Seq_clicked()
{
    chooseSaveFolder(ui->_lineEditAlarmPath_Seq);
}

void WidgetSystemConfiguration::on__radioButtonKorean_clicked() {}

// The three renderer slots act on the click itself, without waiting for Save. RendererType is part
// of the workers' copy, so each of them publishes right after the change.
void WidgetSystemConfiguration::on__radioButtonDirect3D_clicked()
{
    RendererType = 0;
    ProgramSettings::publish();
}

void WidgetSystemConfiguration::on__radioButtonGDI_clicked()
{
    RendererType = 1;
    ProgramSettings::publish();
}

void WidgetSystemConfiguration::on__radioButtonOpenGL_clicked()
{
    RendererType = 2;
    ProgramSettings::publish();
}

void WidgetSystemConfiguration::on__checkBoxSync_clicked(bool) {}

void WidgetSystemConfiguration::on__checkBoxEnablePlaySettings_clicked(bool checked)
{
    // Disabling the contents widget disables the panels inside it as well, since Qt passes the
    // disabled state on to child widgets.
    ui->scrollAreaWidgetContents->setEnabled(checked);
}

// Resets the play settings and nothing else: one freshly initialised record is copied to the four
// windows, the feature is switched off, and the panels are filled again from the records. Without
// that last step the panels would still show the old values, and the next save would write them
// back.
void WidgetSystemConfiguration::on__btnRestore2Default_clicked()
{
    PlayerSettings record;
    initPlayerSettings(record);
    for (PlayerSettings &s : PlaySettings)
        s = record;
    enablePlaySettings = false;
    ui->_checkBoxEnablePlaySettings->setChecked(false);
    for (int i = 0; i < 4; ++i)
        if (m_playerSettings[i])
            m_playerSettings[i]->SetPlaySettings(PlaySettings[i]);
}

void WidgetSystemConfiguration::on__btnViewLogFiles_clicked()
{
    // There may be no log object; the dialog closes in either case.
    if (SaveLog *log = SaveLog::instance())
        log->OpenExplore();
    close();
}

void WidgetSystemConfiguration::on__checkBoxHighTempIndication_clicked(bool) {}

void WidgetSystemConfiguration::on__checkBoxLowTempIndication_clicked(bool) {}

// Shows the MiB value as G once it reaches a full one: 1536 / 1024 gives "1.5 G", and 1024 gives
// "1.0 G". With 1023 the result is about 0.999, which is below the limit, so the label is hidden.
void WidgetSystemConfiguration::on__spinBoxSeqPacketSize_valueChanged(int value)
{
    const float gb = float(value) * (1.0f / 1024.0f);
    if (gb >= 0.9999f) {
        ui->_labelSeqPacketSize->setText(QString::number(double(gb), 'f', 1) + QStringLiteral(" G"));
        ui->_labelSeqPacketSize->show();
    } else {
        ui->_labelSeqPacketSize->hide();
    }
}

// Called both from loading and from the click slot, so the six web edits follow the check box in
// either case.
void WidgetSystemConfiguration::setWebEditsEnabled(bool enabled)
{
    for (QLineEdit *edit : {ui->_lineEditWebServerHost, ui->_lineEditRequstTokenAPIEndpoint,
                            ui->_lineEditRequstTokenAPIClientID, ui->_lineEditRequstTokenAPIClientSecret,
                            ui->_lineEditRequstTokenAPIGrantType, ui->_lineEditNotificationAPIEndpoint})
        edit->setEnabled(enabled);
}

void WidgetSystemConfiguration::on__checkBoxEnableWebServer_clicked(bool checked)
{
    // The switch takes effect at once, whereas host, endpoints and credentials are stored by
    // applyUiToSettings.
    EnableWebServer = checked;
    setWebEditsEnabled(checked);
}

void WidgetSystemConfiguration::on__checkBoxEnableWebServer_stateChanged(int) {}

void WidgetSystemConfiguration::on__checkBoxCaptureClearRegularly_clicked(bool checked)
{
    // Only the box for the days is locked; its number stays and is still saved while the function
    // is off.
    ui->_spinBoxCaptureClearRegularly->setEnabled(checked);
}

void WidgetSystemConfiguration::on__checkBoxShowFaceBox_clicked(bool) {}

// Chooses the page by the entry's text and not by its row, since rows and page numbers differ from
// the sixth entry on: "Measurements" is row 5 but page 6. The text table must therefore still hold
// the language the list was filled in; with no match the current page stays.
void WidgetSystemConfiguration::SlotSwitchPage(int)
{
    const QListWidgetItem *item = ui->_listWidget->currentItem();
    // There is no current item when the list is empty or its selection is cleared.
    if (!item)
        return;
    const QString text = item->text();
    // Pairs of text number and page index. The first pair whose text matches wins, so two entries
    // must not share a text.
    const std::pair<int, int> pages[] = {{669, 0}, {651, 1}, {663, 2}, {671, 3}, {785, 4}, {467, 6}, {924, 7}, {986, 8}};
    for (const auto &p : pages) {
        if (text == UiTextTable::text(p.first)) {
            ui->_stackedWidget->setCurrentIndex(p.second);
            return;
        }
    }
    // Compared separately, because this title is a fixed text without a number in the table.
    if (text == optionalPagesTitle())
        ui->_stackedWidget->setCurrentIndex(kOptionalPagesIndex);
}

// Starts moving the window, which has no system title bar, when the left button goes down in its
// top strip. The height is rounded first, so 30.4 still counts and 30.6 does not. Other presses go
// on to QDialog.
void WidgetSystemConfiguration::mousePressEvent(QMouseEvent *event)
{
    if (qRound(event->localPos().y()) <= 30 && event->button() == Qt::LeftButton) {
        const QPoint global(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        // Stores the distance from the window's corner to the cursor. With the window at 400, 200
        // and a press at 500, 210 this gives 100 and 10.
        m_pressX = global.x() - frameGeometry().x();
        m_pressY = global.y() - frameGeometry().y();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

// Continues the drag begun in mousePressEvent. It tests buttons(), the buttons held down, because
// button() reports no button for a move event.
void WidgetSystemConfiguration::mouseMoveEvent(QMouseEvent *event)
{
    if (qRound(event->localPos().y()) <= 30 && (event->buttons() & Qt::LeftButton)) {
        const QPoint global(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        // Subtracting the stored distance keeps the same point of the window under the cursor:
        // with 100 and 10 stored, a cursor at 520, 240 puts the corner at 420, 230. Both steps use
        // screen coordinates, since local ones shift as the window moves.
        move(global.x() - m_pressX, global.y() - m_pressY);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}
