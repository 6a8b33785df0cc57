#pragma once
// The alarm, recording-plan and alarm-output pages of the remote-configuration dialog. The
// alarm page switches the camera's alarm outputs by hand and sets three program-wide alarm
// reactions at once; the plan page edits the weekly recording plan of the managed-device
// record and the folder of planned recordings; the alarm-output page edits this camera's
// link to another maker's alarm-output device and switches that device by hand, on the
// program's alarm-output worker so the GUI never waits and one device's switches keep
// their order.
#include "CDeviceData.h"

#include <QString>

class HaiSiTcpThead;
class CameraSession;
class QWidget;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigAlarmPlanPages
{
public:
    // `owner` is the dialog: the folder chooser goes with it.
    RemoteConfigAlarmPlanPages(Ui::WidgetRemoteConfiguration *ui, QWidget *owner);

    // The program-wide alarm settings into the alarm page; the password field hides its text.
    void init();
    void bind(CameraSession *session);

    // Alarm page.
    void manualAlarmOut();
    void eventManualAlarmOut(bool checked);
    void soundAlarm(bool checked);
    void autoCapture(bool checked);
    void captureInterval(int seconds);

    // Recording-plan page.
    void showPlan(const CDeviceData &device);
    void drawMode(bool checked);
    void eraseMode(bool checked);
    void editNormal(bool checked);
    void editEvent(bool checked);
    void editAlarm(bool checked);
    void fill();
    void clear();
    void enablePlan(bool checked);
    void chooseFolder();
    void savePlan(const PtrDeviceData &device);

    // Alarm-output page.
    void loadAlarmOut(const QString &cameraIp);
    void saveAlarmOut(const QString &cameraIp);
    void switchAlarmOut(bool on);

private:
    HaiSiTcpThead *channel() const;

    Ui::WidgetRemoteConfiguration *ui;
    QWidget *m_owner = nullptr;
    CameraSession *m_session = nullptr;
};
