#pragma once

#include "PlayerSettings.h"

#include <functional>

class QWidget;

// One video window's play-settings panel as the system configuration dialog uses it. The
// panel belongs to the PTZ page, whose maker the dialog is handed when it is made; without a
// maker the dialog shows no panels and keeps the records as they are.
class PlayerSettingsPanel
{
public:
    using Maker = std::function<PlayerSettingsPanel *(QWidget *parent)>;

    virtual ~PlayerSettingsPanel() = default;

    virtual QWidget *widget() = 0;
    // Titles the panel "Video:<index + 1>".
    virtual void SetWindowIndex(int index) = 0;
    virtual void SetPlaySettings(const PlayerSettings &record) = 0;
    virtual void GetPlaySettings(PlayerSettings *record) = 0;
};
