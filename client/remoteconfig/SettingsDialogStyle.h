#pragma once

#include <QString>

// The look the camera settings dialogs share: title strip, close button, text buttons, the
// small send buttons and white labels.
namespace SettingsDialogStyle {
QString titleStrip();
QString title();
QString closeButton();
QString textButton();
QString sendButton();
QString label(int points = 10);
} // namespace SettingsDialogStyle
