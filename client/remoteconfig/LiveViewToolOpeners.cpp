#include "LiveViewToolOpeners.h"

#include "OwnedDialog.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WOP_control.h"
#include "WidgetAdministrator.h"
#include "WidgetVirtualKeyboard.h"

// Both dialogs open without a nested event loop and go with what they act on: the keypad
// with its window's controller, the panel with the live-view controller.
void LiveViewToolOpeners::install(WOP_control *control)
{
    WOP_control::PanelOpeners openers;
    openers.virtualKeyboard = [](WOP_Control_videoPlayerContainer *k, const QString &ip) {
        auto *keypad = new WidgetVirtualKeyboard;
        keypad->SetDeviceIp(ip);
        using K = WidgetVirtualKeyboard;
        using C = WOP_Control_videoPlayerContainer;
        QObject::connect(keypad, &K::virtualKeyCmd, k, [k](int key) { k->runningCommands().sendVirtualKey(key); });
        QObject::connect(keypad, &K::signalTransmtsFile, k, [k] { k->runningCommands().transferMtsFile(); });
        QObject::connect(keypad, &K::signalSaveMtsFile, k, &C::slot_SaveMtsFile);
        QObject::connect(keypad, &K::signalGuiMenuLayout, k, [k](bool on) { k->runningCommands().guiMenuLayout(on); });
        QObject::connect(keypad, &K::signalGetDeviceInfo, k, [k] { k->runningCommands().requestDeviceInfo(); });
        QObject::connect(keypad, &K::signal_GetMtcCount, k, &C::slot_GetMtsCount);
        QObject::connect(keypad, &K::signal_OutputCameraReport, k, &C::slot_OutputCameraReport);
        QObject::connect(k, &C::signal_updateMtcCount, keypad, &K::slot_updateMtcCount);
        openOwnedDialog(keypad, k);
    };
    openers.administrator = [](WOP_control *c) {
        auto *panel = new WidgetAdministrator;
        panel->SetControl(c);
        using A = WidgetAdministrator;
        QObject::connect(panel, &A::signal_OnClickSetAll, c, &WOP_control::slot_OnClickSetAll);
        QObject::connect(panel, &A::signal_ShowDebugOSD, c, &WOP_control::slot_ShowDebugOSD);
        QObject::connect(panel, &A::signal_RebootAll, c, &WOP_control::slot_RebootAll);
        QObject::connect(panel, &A::signal_DoZeroAll, c, &WOP_control::slot_DoZeroAll);
        QObject::connect(panel, &A::signal_SetStallAll, c, &WOP_control::slot_SetStallAll);
        QObject::connect(panel, &A::signal_ShowGrayAndPot, c, &WOP_control::slot_ShowGrayAndPot);
        openOwnedDialog(panel, c);
    };
    control->setPanelOpeners(openers);
}
