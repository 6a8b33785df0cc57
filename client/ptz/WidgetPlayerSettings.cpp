#include "WidgetPlayerSettings.h"
#include "ui_WidgetPlayerSettings.h"

#include "UiTextTable.h"

namespace {
// A transport chooser shows "Tcp" at index 0 and "Udp" at index 1.
int transportIndex(bool overTcp)
{
    return overTcp ? 0 : 1;
}

// Selects the item whose text is `value` in decimal; a value not in the list changes nothing.
void selectRate(QComboBox *box, int value)
{
    const int index = box->findText(QString::number(value));
    if (index >= 0)
        box->setCurrentIndex(index);
}
}

WidgetPlayerSettings::WidgetPlayerSettings(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetPlayerSettings)
{
    ui->setupUi(this);
    ui->_radioButtonVideo->setChecked(true);
    ui->_radioButtonJpg->setChecked(false);
    ui->_radioButtonRawFrame->setChecked(false);
    InitControls();
    ui->_comboBoxRawFrameFps->hide();
}

WidgetPlayerSettings::~WidgetPlayerSettings()
{
    delete ui;
}

PlayerSettingsPanel::Maker WidgetPlayerSettings::systemConfigurationPanel()
{
    return [](QWidget *parent) { return new WidgetPlayerSettings(parent); };
}

void WidgetPlayerSettings::InitControls()
{
    ui->_labelRealTimeData->setText(UiTextTable::text(822)); // "Temp. Stream"

    for (QComboBox *box : {ui->_comboBoxJpgSocket, ui->_comboBoxRawFrameSocket, ui->_comboBoxRealTimeSocekt}) {
        box->addItem(QStringLiteral("Tcp"));
        box->addItem(QStringLiteral("Udp"));
    }
    for (QComboBox *box : {ui->_comboBoxJpgFps, ui->_comboBoxRawFrameFps, ui->_comboBoxRealTimeFps}) {
        for (int fps = 0; fps <= 25; ++fps)
            box->addItem(QString::number(fps));
    }
    ui->_comboBoxJpgFps->addItem(QStringLiteral("50"));
    ui->_comboBoxRawFrameFps->addItem(QStringLiteral("50"));
}

void WidgetPlayerSettings::SetWindowIndex(int index)
{
    ui->groupBox->setTitle(QStringLiteral("%1:%2")
                               .arg(UiTextTable::text(349)) // "Video"
                               .arg(index + 1));
}

void WidgetPlayerSettings::SetPlaySettings(const PlayerSettings &record)
{
    // The buttons are exclusive and the one that is on cannot be switched off directly, so
    // the order decides: RTSP wins, then the raw frame, then JPEG; all off keeps the choice.
    ui->_radioButtonJpg->setChecked(record.bShowJpg);
    ui->_radioButtonRawFrame->setChecked(record.bShowRawFrame);
    ui->_radioButtonVideo->setChecked(record.bShowRtsp);

    selectRate(ui->_comboBoxJpgFps, record.nJpgFps);
    ui->_comboBoxJpgSocket->setCurrentIndex(transportIndex(record.bTransJpgOverTcp));
    ui->_comboBoxRawFrameSocket->setCurrentIndex(transportIndex(record.bTransRawOverTcp));
    selectRate(ui->_comboBoxRealTimeFps, record.nTempFps);
    ui->_comboBoxRealTimeSocekt->setCurrentIndex(transportIndex(record.bTransTempOverTcp));
}

void WidgetPlayerSettings::GetPlaySettings(PlayerSettings *record)
{
    if (!record)
        return;
    record->bShowJpg = ui->_radioButtonJpg->isChecked();
    record->bShowRawFrame = ui->_radioButtonRawFrame->isChecked();
    record->bShowRtsp = ui->_radioButtonVideo->isChecked();
    record->nJpgFps = ui->_comboBoxJpgFps->currentText().toInt(); // 0 when not a number
    record->bTransJpgOverTcp = ui->_comboBoxJpgSocket->currentIndex() == 0;
    record->bTransRawOverTcp = ui->_comboBoxRawFrameSocket->currentIndex() == 0;
    record->nTempFps = ui->_comboBoxRealTimeFps->currentText().toInt();
    record->bTransTempOverTcp = ui->_comboBoxRealTimeSocekt->currentIndex() == 0;
}
