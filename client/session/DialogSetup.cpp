#include "DialogSetup.h"
#include "ui_DialogSetup.h"

#include "FaceBoxSettings.h"
#include "FramelessHelper.h"

#include <QHBoxLayout>

DialogSetup::DialogSetup(QWidget *parent) : QDialog(parent), ui(new Ui::DialogSetup)
{
    ui->setupUi(this);

    // The title label and close button span the whole title bar.
    auto *titleLayout = new QHBoxLayout(ui->_widgetTitle);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    titleLayout->addWidget(ui->_labelTitle);
    titleLayout->addWidget(ui->_btnClose);
    ui->layoutWidget->hide();

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    ui->_widgetTitle->setStyleSheet(
        QString::fromUtf8("QWidget#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"));
    ui->_btnClose->setStyleSheet(QString::fromUtf8(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"));
    const QString buttons = QString::fromUtf8(
        "QPushButton{color:rgb(255,255,255);border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}");
    ui->_btnSave->setStyleSheet(buttons);
    ui->_btnCancel->setStyleSheet(buttons);

    auto *frameless = new FramelessHelper(this);
    frameless->activateOn(this);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);

    // Values first, connections after: opening the dialog never writes the settings.
    loadValues();
    connectSignals();

    ui->_checkBoxIrDrawByClient->setEnabled(false);
    ui->_checkBoxDayDrawByClient->setEnabled(false);
}

DialogSetup::~DialogSetup() { delete ui; }

void DialogSetup::loadValues()
{
    ui->_spinBoxThermalFaceTop->setValue(FaceBoxSettings::top);
    ui->_spinBoxThermalFaceBottom->setValue(FaceBoxSettings::bottom);
    ui->_spinBoxThermalFaceLeft->setValue(FaceBoxSettings::left);
    ui->_spinBoxThermalFaceRight->setValue(FaceBoxSettings::right);
    ui->_checkBoxIrDrawByClient->setChecked(FaceBoxSettings::irDrawByClient);
    ui->_checkBoxDayDrawByClient->setChecked(FaceBoxSettings::dayDrawByClient);
}

void DialogSetup::connectSignals()
{
    const auto changed = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(ui->_spinBoxThermalFaceTop, changed, this, &DialogSetup::slot_spinBoxThermalFaceTopvalueChanged);
    connect(ui->_spinBoxThermalFaceBottom, changed, this, &DialogSetup::slot_spinBoxThermalFaceBottomvalueChanged);
    connect(ui->_spinBoxThermalFaceLeft, changed, this, &DialogSetup::slot_spinBoxThermalFaceLeftvalueChanged);
    connect(ui->_spinBoxThermalFaceRight, changed, this, &DialogSetup::slot_spinBoxThermalFaceRightvalueChanged);
    connect(ui->_checkBoxIrDrawByClient, &QCheckBox::clicked, this, &DialogSetup::slot_checkBoxIrDrawByClient);
    connect(ui->_checkBoxDayDrawByClient, &QCheckBox::clicked, this, &DialogSetup::slot_checkBoxDayDrawByClient);
    connect(ui->_btnSave, &QPushButton::clicked, this, &DialogSetup::slot_btnSave);
    connect(ui->_btnCancel, &QPushButton::clicked, this, &DialogSetup::slot_btnCancel);
}

void DialogSetup::on__btnClose_clicked() { close(); }

void DialogSetup::slot_spinBoxThermalFaceTopvalueChanged(int value) { FaceBoxSettings::top = value; }

void DialogSetup::slot_spinBoxThermalFaceBottomvalueChanged(int value) { FaceBoxSettings::bottom = value; }

void DialogSetup::slot_spinBoxThermalFaceLeftvalueChanged(int value) { FaceBoxSettings::left = value; }

void DialogSetup::slot_spinBoxThermalFaceRightvalueChanged(int value) { FaceBoxSettings::right = value; }

void DialogSetup::slot_checkBoxIrDrawByClient(bool on) { FaceBoxSettings::irDrawByClient = on; }

void DialogSetup::slot_checkBoxDayDrawByClient(bool on) { FaceBoxSettings::dayDrawByClient = on; }

void DialogSetup::slot_btnSave()
{
    saveSetupJson();
    close();
}

void DialogSetup::slot_btnCancel() { close(); }
