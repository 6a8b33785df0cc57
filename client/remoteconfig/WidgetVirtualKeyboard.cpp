#include "WidgetVirtualKeyboard.h"
#include "ui_WidgetVirtualKeyboard.h"

#include "AppPaths.h"
#include "FramelessHelper.h"
#include "IconHelper.h"
#include "UiTextTable.h"

#include <QDir>
#include <QFileDialog>
#include <QVBoxLayout>

WidgetVirtualKeyboard::WidgetVirtualKeyboard(QWidget *parent)
    : QDialog(parent), ui(new Ui::WidgetVirtualKeyboard), m_titleBase(UiTextTable::text(686)) // "Virtual keyboard"
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    // The form's layout holder fills the dialog.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ui->layoutWidget);
    auto *top = new QVBoxLayout(ui->_widgetTopContainer);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(ui->layoutWidget1);

    ui->_lineEditDir->setText(mtsFolder().isEmpty() ? defaultMtsFolder() : mtsFolder());

    connect(ui->_btnUp, &QPushButton::pressed, this, &WidgetVirtualKeyboard::slot_UpPressed);
    connect(ui->_btnDown, &QPushButton::pressed, this, &WidgetVirtualKeyboard::slot_DownPressed);
    connect(ui->_btnLeft, &QPushButton::pressed, this, &WidgetVirtualKeyboard::slot_LeftPressed);
    connect(ui->_btnRight, &QPushButton::pressed, this, &WidgetVirtualKeyboard::slot_RightPressed);
    connect(ui->_btnCenter, &QPushButton::pressed, this, &WidgetVirtualKeyboard::slot_CenterPressed);
    connect(ui->_btnUp, &QPushButton::released, this, &WidgetVirtualKeyboard::slot_UpReleased);
    connect(ui->_btnDown, &QPushButton::released, this, &WidgetVirtualKeyboard::slot_DownReleased);
    connect(ui->_btnLeft, &QPushButton::released, this, &WidgetVirtualKeyboard::slot_LeftReleased);
    connect(ui->_btnRight, &QPushButton::released, this, &WidgetVirtualKeyboard::slot_RightReleased);
    connect(ui->_btnCenter, &QPushButton::released, this, &WidgetVirtualKeyboard::slot_CenterReleased);

    applyStyle();
    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);
    ui->_btnGetDeviceInfo->hide();
    applyTexts();
}

WidgetVirtualKeyboard::~WidgetVirtualKeyboard() { delete ui; }

QString &WidgetVirtualKeyboard::mtsFolder()
{
    static QString folder;
    return folder;
}

QString WidgetVirtualKeyboard::defaultMtsFolder() { return AppPaths::filePath(QStringLiteral("D/MTC")); }

void WidgetVirtualKeyboard::SetDeviceIp(const QString &ip) { ui->_labelTitle->setText(m_titleBase + "-" + ip); }

void WidgetVirtualKeyboard::applyStyle()
{
    ui->_widgetTopContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetTopContainer{border-image:url(:/Image/res/系统配置/顶部导航栏.png);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color:white; font: 11pt \"Microsoft YaHei\";"));
    ui->_checkBoxLongPress->setStyleSheet(
        QStringLiteral("color:white; background-color: rgb(80,80,80); font: 11pt \"Microsoft YaHei\";"));
    ui->_widgetMainContainer->setStyleSheet(
        QStringLiteral("QWidget#_widgetMainContainer{background-color: rgb(80,80,80);}"
                       "QGroupBox#_groupBoxMtsFile{color:white}"));
    const QString button = QStringLiteral(
        "QPushButton{color:white; border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}");
    for (QPushButton *b : {ui->_btnUp, ui->_btnDown, ui->_btnLeft, ui->_btnRight, ui->_btnCenter,
                           ui->_btnTransmtsFile, ui->_btnSaveMtsFile, ui->_btnSelectDir,
                           ui->_pushButtonCheckMtcCount, ui->_btnGuiMenuLayout, ui->_btnOutputCameraReport})
        b->setStyleSheet(button);
    ui->_checkBoxGuiMenuLayout->setStyleSheet(QStringLiteral("color:white;"));
    ui->_groupBoxMtsFile->setStyleSheet(QStringLiteral("QGroupBox#_groupBoxMtsFile{color:white}"));
    ui->_groupBoxOtherButtons->setStyleSheet(QStringLiteral("QGroupBox#_groupBoxMtsFile{color:white}"));
}

void WidgetVirtualKeyboard::applyTexts()
{
    ui->_checkBoxLongPress->setText(UiTextTable::text(696)); // "Long press"
    ui->_btnUp->setText(UiTextTable::text(446));             // "Up"
    ui->_btnDown->setText(UiTextTable::text(449));           // "Down"
    ui->_btnLeft->setText(UiTextTable::text(698));           // "Left"
    ui->_btnRight->setText(UiTextTable::text(697));          // "Right"
    ui->_btnCenter->setText(UiTextTable::text(699));         // "Middle"
    ui->_groupBoxMtsFile->setTitle(UiTextTable::text(700));  // "Collect data file"
    ui->_btnTransmtsFile->setText(UiTextTable::text(701));   // "Transmission"
    ui->_btnSaveMtsFile->setText(UiTextTable::text(65));     // "Save"
    ui->_pushButtonCheckMtcCount->setText(UiTextTable::text(782)); // "Inquire"
    ui->_btnGuiMenuLayout->setText(UiTextTable::text(702));  // "Send interface switching command"
    ui->_checkBoxGuiMenuLayout->setText(UiTextTable::text(703)); // "Attached value"
    // The book glyph of the icon font: the form's emoji has no glyph in the system's fonts.
    IconHelper().setIcon(ui->_btnOutputCameraReport, QChar(0xf02d), 14);
}

void WidgetVirtualKeyboard::slot_updateMtcCount(int n)
{
    ui->_groupBoxMtsFile->setTitle(QStringLiteral("%1: %2").arg(UiTextTable::text(700)).arg(n)); // "Collect data file"
}

void WidgetVirtualKeyboard::press(int key)
{
    emit virtualKeyCmd(ui->_checkBoxLongPress->isChecked() ? key + kLongPressOffset : key);
}

void WidgetVirtualKeyboard::slot_UpPressed() { press(KeyUp); }
void WidgetVirtualKeyboard::slot_DownPressed() { press(KeyDown); }
void WidgetVirtualKeyboard::slot_LeftPressed() { press(KeyLeft); }
void WidgetVirtualKeyboard::slot_RightPressed() { press(KeyRight); }
void WidgetVirtualKeyboard::slot_CenterPressed() { press(KeyMiddle); }
void WidgetVirtualKeyboard::slot_UpReleased() { emit virtualKeyCmd(kRelease); }
void WidgetVirtualKeyboard::slot_DownReleased() { emit virtualKeyCmd(kRelease); }
void WidgetVirtualKeyboard::slot_LeftReleased() { emit virtualKeyCmd(kRelease); }
void WidgetVirtualKeyboard::slot_RightReleased() { emit virtualKeyCmd(kRelease); }
void WidgetVirtualKeyboard::slot_CenterReleased() { emit virtualKeyCmd(kRelease); }

// The keys act on press and release only.
void WidgetVirtualKeyboard::on__btnUp_clicked() {}
void WidgetVirtualKeyboard::on__btnDown_clicked() {}
void WidgetVirtualKeyboard::on__btnLeft_clicked() {}
void WidgetVirtualKeyboard::on__btnRight_clicked() {}
void WidgetVirtualKeyboard::on__btnCenter_clicked() {}

void WidgetVirtualKeyboard::on__btnTransmtsFile_clicked() { emit signalTransmtsFile(); }

void WidgetVirtualKeyboard::on__btnSaveMtsFile_clicked()
{
    const QString folder = ui->_lineEditDir->text();
    // The default folder is ours to make; the session writes into it without creating it.
    if (!folder.isEmpty())
        QDir().mkpath(QDir::fromNativeSeparators(folder));
    emit signalSaveMtsFile(folder);
}

// A child dialog without a nested event loop: the keypad may be closed with its window meanwhile.
void WidgetVirtualKeyboard::on__btnSelectDir_clicked()
{
    auto *dialog = new QFileDialog(this, UiTextTable::text(705), mtsFolder()); // "Choose saving path"
    dialog->setObjectName(QStringLiteral("chooseMtsFolder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &dir) {
        if (dir.isEmpty())
            return;
        mtsFolder() = dir;
        ui->_lineEditDir->setText(dir);
    });
    dialog->open();
}

void WidgetVirtualKeyboard::on__btnGuiMenuLayout_clicked() { emit signalGuiMenuLayout(ui->_checkBoxGuiMenuLayout->isChecked()); }
void WidgetVirtualKeyboard::on__btnGetDeviceInfo_clicked() { emit signalGetDeviceInfo(); }

void WidgetVirtualKeyboard::on__pushButtonCheckMtcCount_clicked()
{
    slot_updateMtcCount(0);
    emit signal_GetMtcCount();
}

void WidgetVirtualKeyboard::on__btnOutputCameraReport_clicked() { emit signal_OutputCameraReport(); }
void WidgetVirtualKeyboard::on__btnClose_clicked() { close(); }
