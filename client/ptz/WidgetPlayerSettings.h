#pragma once

#include "PlayerSettings.h"
#include "PlayerSettingsPanel.h"

#include <QWidget>

namespace Ui {
class WidgetPlayerSettings;
}

// The play-settings panel of one video window: which stream the window shows (RTSP video,
// JPEG or raw frames), the transport of each data stream and the JPEG and temperature frame
// rates. It keeps no state of its own; the hosting dialog shows a record with
// SetPlaySettings and reads the operator's choice back with GetPlaySettings.
class WidgetPlayerSettings : public QWidget, public PlayerSettingsPanel
{
    Q_OBJECT
public:
    explicit WidgetPlayerSettings(QWidget *parent = nullptr);
    ~WidgetPlayerSettings() override;

    // What the system configuration dialog is handed to build its panels as this class.
    static PlayerSettingsPanel::Maker systemConfigurationPanel();

    QWidget *widget() override { return this; }
    // Titles the panel "Video:<index + 1>".
    void SetWindowIndex(int index) override;
    void SetPlaySettings(const PlayerSettings &record) override;
    void GetPlaySettings(PlayerSettings *record) override;

private:
    void InitControls();

    Ui::WidgetPlayerSettings *ui;
};
