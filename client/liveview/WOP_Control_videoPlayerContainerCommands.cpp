// The window's camera commands: each reaches the session, the command channel, the decoder
// or the tile; most wait for the session thread to run.
#include "WOP_Control_videoPlayerContainer.h"

#include "ChannelMtDialogView.h"
#include "OpenglWidgetEx.h"
#include "ReleaseWhenIdle.h"
#include "RemoteConfigurationView.h"
#include "VideoWindowView.h"

#include <QDebug>

#include <set>

namespace {

// The interface's alarm mode "above the high threshold".
constexpr int kGuiAlarmAbove = 1;

} // namespace

#define WHILE_RUNNING \
    if (!sessionRunning()) \
        return

// A stopped window's commands go nowhere.
CameraCommands &WOP_Control_videoPlayerContainer::runningCommands()
{
    return sessionRunning() ? m_session.commands() : m_stoppedCommands;
}

void WOP_Control_videoPlayerContainer::slot_AutoFocus() { WHILE_RUNNING; m_session.AutoFocus(); }
void WOP_Control_videoPlayerContainer::slot_SaveMtsFile(const QString &folder)
{
    WHILE_RUNNING;
    m_session.SaveMtsFile(folder);
}
void WOP_Control_videoPlayerContainer::slot_GetMtsCount()
{
    WHILE_RUNNING;
    emit signal_updateMtcCount(m_session.GetMtsCount());
}
void WOP_Control_videoPlayerContainer::slot_OutputCameraReport() { WHILE_RUNNING; m_session.DumpCameraReport(); }
void WOP_Control_videoPlayerContainer::SetDistance(float value) { WHILE_RUNNING; m_session.SetDistance(value); }
void WOP_Control_videoPlayerContainer::SetRelativeHumidity(float value)
{
    WHILE_RUNNING;
    m_session.SetRelativeHumidity(value);
}
void WOP_Control_videoPlayerContainer::SetAllMtFlag(float emissivity, float reflTemp, float distance)
{
    WHILE_RUNNING;
    m_session.slot_OneClickSettingSetting(emissivity, reflTemp, distance);
}
void WOP_Control_videoPlayerContainer::SetImageMode(int mode) { m_session.SetImageMode(mode); }
void WOP_Control_videoPlayerContainer::slot_UpdateCruise2Device() { m_session.UpdateCruise2Device(); }
void WOP_Control_videoPlayerContainer::slot_DoCrusiePath(int path) { m_session.slot_DoCrusiePath(path); }
void WOP_Control_videoPlayerContainer::ShowGrayAndPot() { m_session.ShowGrayAndPot(); }

void WOP_Control_videoPlayerContainer::EnableAiMt(bool on)
{
    WHILE_RUNNING;
    HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
    channel->Send_EnableCorrectTable(on);
    if (on)
        channel->Send_SendCorrectTable();
}

void WOP_Control_videoPlayerContainer::ResetWidthHeightScale(int width, int height)
{
    const QString model = m_request.device ? m_request.device->modelName : QString();
    if (model.contains("tor3")) {
        m_frameWidth = 384;
        m_frameHeight = 288;
    } else if (model.contains("tor6")) {
        m_frameWidth = 640;
        m_frameHeight = 480;
    } else {
        qDebug().noquote() << "Reruvere-VID: _framesize " << width << height;
        m_frameWidth = width;
        m_frameHeight = height;
    }
    if (m_window)
        m_window->resetWidthHeightScale(m_frameWidth, m_frameHeight);
}

void WOP_Control_videoPlayerContainer::slot_RemoteConfiguration()
{
    if (m_remoteConfiguration || !sessionRunning() || !m_request.device)
        return;
    if (!m_dialogs.remoteConfiguration) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no remote configuration dialog");
        return;
    }
    m_remoteConfiguration = m_dialogs.remoteConfiguration();
    RemoteConfigurationView *dialog = m_remoteConfiguration.get();
    if (!dialog)
        return;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    dialog->SetDeviceIp(ip);
    dialog->SetVideoPlayerContainer(this);
    dialog->SetPyranoThread(&m_session);
    dialog->SetDeviceData(m_request.device);
    dialog->LoadAlarmOutParams(ip);
    dialog->PlayVideo(true);
    // The dialog is this window's: when the window goes first, the dialog goes with it.
    const PtrDeviceData device = m_request.device;
    dialog->open([this, dialog, device](int accepted) {
        dialog->PlayVideo(false);
        if (accepted == 1)
            dialog->SavePtzSettings(device);
        releaseWhenIdle(this, m_remoteConfiguration, dialog);
    });
}

void WOP_Control_videoPlayerContainer::setColorRule(int palette) { m_session.SetColorRule(palette); }
void WOP_Control_videoPlayerContainer::setProbePoint(QPoint position, bool enable)
{
    // The session keeps the point as a share of the measurement image.
    const QSize image = mtImageSize();
    if (image.width() <= 0 || image.height() <= 0) {
        m_session.SetProbePoint(0.0, 0.0, false);
        return;
    }
    m_session.SetProbePoint(double(position.x()) / image.width(), double(position.y()) / image.height(), enable);
}
void WOP_Control_videoPlayerContainer::imageNote(QString &out)
{
    out.clear();
    m_session.GetImageNote(out);
}
void WOP_Control_videoPlayerContainer::setSpecialDebug(bool on) { m_session.SetSpecialDebug(on); }
void WOP_Control_videoPlayerContainer::setSessionWindowIndex(int index) { m_session.SetWindowIndex(index); }
void WOP_Control_videoPlayerContainer::doPresetPD(PTZ_Move op, int address, int preset)
{
    m_session.Do_Preset_PD(op, address, preset);
}
void WOP_Control_videoPlayerContainer::runPtzAsync(PTZ_Move op, int, int preset)
{
    m_session.runPtzAsync(int(op), preset);
}
void WOP_Control_videoPlayerContainer::doCruisePathIf(int path, bool enable) { m_session.DoCruisePathIf(path, enable); }
void WOP_Control_videoPlayerContainer::setPtzSpeed(float speed) { m_session.SetPtzSpeed(speed); }
void WOP_Control_videoPlayerContainer::showInfraredImageSetting() { m_settingsDialogs.showMeasurementParameters(); }

void WOP_Control_videoPlayerContainer::rebootCamera()
{
    if (sessionRunning() && m_session.IsConnected())
        m_session.Cmd_Reboot();
}

void WOP_Control_videoPlayerContainer::setTempStreamEnabled(bool on)
{
    WHILE_RUNNING;
    m_session.SetTempStreamEnabled(on);
}

bool WOP_Control_videoPlayerContainer::appendToCommandChannel(const char *bytes, int length)
{
    if (!sessionRunning())
        return false;
    HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
    return channel && channel->writeRawData(bytes, length);
}

bool WOP_Control_videoPlayerContainer::SendUpgradeFile(char *data, int length)
{
    return sessionRunning() && m_session.SendUpgradeFile(data, length);
}

void WOP_Control_videoPlayerContainer::setHeating(bool on)
{
    if (HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead())
        if (channel->isConnected())
            channel->Send_Heat(on);
}

void WOP_Control_videoPlayerContainer::setBodyHighTemp(double t)
{
    // The threshold is an upper one: the interface's "above high" mode, which the session
    // sends as the camera's "above" code.
    m_session.slot_SetImageAlarm(kGuiAlarmAbove, float(t), float(t));
}

void WOP_Control_videoPlayerContainer::setReferenceSource(bool enable, double t)
{
    HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
    if (!channel || !channel->isConnected())
        return;
    const int n = m_session.GetDevicePointCount();
    MT_POINT last{};
    if (n <= 0 || !m_session.GetLastDevicePoint(last))
        return;
    m_session.SetReferenceTemp(t);
    channel->Send_SetReferenceSourcePoint(uint16_t(n - 1), QJ_POINT{last.stPt.x, last.stPt.y}, enable ? 1 : 0, t);
    if (enable)
        channel->Send_SetMtParaSave();
}

void WOP_Control_videoPlayerContainer::setTileMapPos(float a1, float b1, float a2, float b2, unsigned char mode)
{
    if (auto *tile = dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget()))
        tile->SetMapPos(a1, b1, a2, b2, mode != 0);
}

void WOP_Control_videoPlayerContainer::setTileFrameBuffering(bool on)
{
    if (auto *tile = dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget()))
        tile->SetFrameBuffering(on);
}

void WOP_Control_videoPlayerContainer::showChannelMtDialog()
{
    auto *tile = dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget());
    if (m_channelMtDialog || !tile || !sessionRunning())
        return;
    if (!m_dialogs.channelMt) {
        qInfo().noquote() << QStringLiteral("Reruvere-VID: the window was handed no channel measurement dialog");
        return;
    }
    QImage picture;
    if (!tile->GetImage(picture))
        return;
    m_channelMtDialog = m_dialogs.channelMt();
    ChannelMtDialogView *dialog = m_channelMtDialog.get();
    if (!dialog)
        return;
    dialog->SetPyranoThread(&m_session);
    dialog->SetImage(picture);
    dialog->SetVideoTile(tile);
    dialog->open([this, dialog](int) { releaseWhenIdle(this, m_channelMtDialog, dialog); });
}

// What the scene sends to the camera.
void WOP_Control_videoPlayerContainer::setPointPosition(int number, const MT_POINT &record)
{
    PointInfo p;
    p.index = number;
    p.spot = record;
    m_session.SetMtObjects({p}, {}, {});
}

void WOP_Control_videoPlayerContainer::setLinePosition(int number, const MT_LINE &record)
{
    LineInfo l;
    l.index = number;
    l.line = record;
    m_session.SetMtObjects({}, {l}, {});
}

void WOP_Control_videoPlayerContainer::setRectPosition(int number, const MT_RECT &record)
{
    RectInfo r;
    r.index = number;
    r.box = record;
    m_session.SetMtObjects({}, {}, {r});
}

void WOP_Control_videoPlayerContainer::deletePoint(int number) { m_session.DeleteMtObjects({number}, {}, {}); }
void WOP_Control_videoPlayerContainer::deleteLine(int number) { m_session.DeleteMtObjects({}, {number}, {}); }
void WOP_Control_videoPlayerContainer::deleteRect(int number) { m_session.DeleteMtObjects({}, {}, {number}); }

void WOP_Control_videoPlayerContainer::clearAllObjects()
{
    HaiSiTcpThead *channel = m_session.GetHaiSiTcpThead();
    if (channel && channel->isConnected())
        channel->Send_ClearAllObj();
}
