#pragma once
// The periphery pages of the remote-configuration dialog: the pan-tilt serial settings, the
// RS232 and RS485 ports, the window heating, the detector's high-temperature protection and
// calibration, the temperature unit, the serial protocol switch and the ONVIF alarm push.
// Each button reads its page at the click and queues one request (or a fixed series); a value
// the camera could not take as meant (a baud or threshold that is no number, a temperature
// outside a byte, an interval outside 16 bits) is refused with a log line and nothing is sent.
#include "CDeviceData.h"

#include <QString>

#include <cstdint>

class HaiSiTcpThead;
class CameraSession;
class QObject;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigPeripheralPages
{
public:
    // The protocol switch back: per baud index of the camera's second serial port, the
    // baud request and two frames passed on to that port.
    static constexpr int kSwitchBackBauds = 7;
    static const char kSwitchBackFrame1[7];
    static const char kSwitchBackFrame2[9];

    // Text to number, the forms the pages accept (surrounding blanks allowed).
    static bool integerOf(const QString &text, qint64 &out);
    static bool floatOf(const QString &text, double &out);
    // A heating limit: its integer part (toward zero) must fit one signed byte.
    static bool heatingByte(const QString &text, int8_t &out);

    explicit RemoteConfigPeripheralPages(Ui::WidgetRemoteConfiguration *ui);

    // Builds the protection table and fills the combo boxes once after the form is set up.
    void init();
    // The camera the buttons talk to (null: nothing is sent).
    void bind(CameraSession *session);

    // The serial-port and heating pages from the channel's device record.
    void fillFromDeviceInfo(const HaiSiTcpThead &channel);

    // Sends the baud and keeps baud, Pelco-D address, protocol (0 or 1 only) and rail-unit
    // address in the managed-device record.
    void savePtz(const PtrDeviceData &device);
    void currentStallChanged(int index);
    void highTempFreset();
    void saveHighTempProtect();
    void glintorToZephar();
    // The 21 requests of the switch back, paced by timers under a wait cursor; a press while
    // a series runs starts none.
    void zepharToGlintor();
    void saveRs232();
    void saveRs485();
    // Sends the unit; the DSP record is read again one second later (timer owned by `owner`).
    void saveUnit(QObject *owner);
    void applyHeating();
    void applyCalibration();
    void enableOnvifAlarm(bool on);

private:
    HaiSiTcpThead *channel() const;

    Ui::WidgetRemoteConfiguration *ui;
    CameraSession *m_session = nullptr;
};
