#pragma once

#include <functional>
#include <memory>

class AdditionTaskDialogApi;
class AlarmOutputSender;
class MtAlarmDialogApi;
class WarningCruisePopup;

// The dialogs and the alarm-output command of the layers above that a session opens and sends.
// The application makes the real ones once (its services record) and each session is handed
// them by its owner; unset factories mean "not available" (nothing is shown or sent, said once
// in the log). Set on the GUI thread.
struct SessionAlarmPeers
{
    std::function<std::unique_ptr<WarningCruisePopup>()> warningDialog;
    std::function<std::unique_ptr<MtAlarmDialogApi>()> mtAlarmDialog;
    std::function<std::unique_ptr<AdditionTaskDialogApi>()> additionTaskDialog;
    std::function<std::unique_ptr<AlarmOutputSender>()> alarmOutput;
};

class QSoundEffect;
class QString;
// The alarm-sound file setting (initially ":/res/alarmSound.wav"); a session made while the
// shared sound has nothing loaded takes its source from it.
QString &alarmSoundFileSetting();
// The alarm sound all sessions share: made by the first call, on the application's thread
// (the application calls it at start-up, before any session exists); null without an application.
QSoundEffect *sharedAlarmSound();
