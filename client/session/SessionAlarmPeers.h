#pragma once

#include <functional>
#include <memory>

class AdditionTaskDialogApi;
class AlarmOutputSender;
class MtAlarmDialogApi;
class WarningCruisePopup;

// Where the sessions get the dialogs and the alarm-output command of the layers above them.
// The application installs the real ones at start-up; unset factories mean "not available"
// (nothing is shown or sent). Set and read on the GUI thread.
struct SessionAlarmPeers
{
    std::function<std::unique_ptr<WarningCruisePopup>()> warningDialog;
    std::function<std::unique_ptr<MtAlarmDialogApi>()> mtAlarmDialog;
    std::function<std::unique_ptr<AdditionTaskDialogApi>()> additionTaskDialog;
    std::function<std::unique_ptr<AlarmOutputSender>()> alarmOutput;
};

SessionAlarmPeers &sessionAlarmPeers();

class QSoundEffect;
class QString;
// The alarm-sound file setting (initially ":/res/alarmSound.wav"); a session made while the
// shared sound has nothing loaded takes its source from it.
QString &alarmSoundFileSetting();
// The alarm sound all sessions share: made by the first call, on the application's thread
// (the application calls it at start-up, before any session exists); null without an application.
QSoundEffect *sharedAlarmSound();
