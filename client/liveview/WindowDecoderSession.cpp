#include "WindowDecoderSession.h"

#include "EventDialogView.h"
#include "OpenglWidgetEx.h"
#include "PyranoThread.h"

void WindowDecoderSession::GetImageSize(int *width, int *height) const
{
    int w = 0, h = 0;
    m_session.GetImageSize(w, h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int WindowDecoderSession::GetVideoFrameRate() const
{
    return int(m_session.GetHaiSiTcpThead()->videoFrameRate());
}

int WindowDecoderSession::GetRawDataFrameRate() const
{
    return int(m_session.GetHaiSiTcpThead()->rawDataFrameRate());
}

QString WindowDecoderSession::GetCameraIp() const
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    return ip;
}

void WindowDecoderSession::RequestIntelligentAnalysis()
{
    m_session.GetHaiSiTcpThead()->Send_GetIntelligentAnalysis();
}

bool WindowDecoderSession::IsCommandChannelRunning() const
{
    return m_session.GetHaiSiTcpThead()->isConnected();
}

HaiSiTcpThead *WindowDecoderSession::GetHaiSiTcpThead() { return m_session.GetHaiSiTcpThead(); }

void WindowDecoderSession::ConnectTileAlarms(OpenglWidgetEx *tile)
{
    if (!tile)
        return;
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    QObject::connect(tile, &OpenglWidgetEx::sigFindHumanAlarm, &m_session, &PyranoThread::CaptureHumanImage, queued);
    QObject::connect(tile, &OpenglWidgetEx::signal_SoundAlarmOpen, &m_session, &PyranoThread::slot_SoundAlarmOpen,
                     queued);
    QObject::connect(tile, &OpenglWidgetEx::sigIOAlarm, &m_session, &PyranoThread::slot_humanIOAlarm, queued);
}

void WindowDecoderSession::ConnectEventDialog(EventDialogView *dialog)
{
    QObject *const context = dialog ? dialog->SignalSource() : nullptr;
    if (!context)
        return;
    // The connections go when the dialog's object goes.
    QObject::connect(&m_session, &PyranoThread::signal_queue_EventIni, context, [dialog] { dialog->EventIni(); },
                     Qt::QueuedConnection);
    QObject::connect(&m_session, &PyranoThread::signal_queue_EventIniPlus, context,
                     [dialog] { dialog->EventIniPlus(); }, Qt::QueuedConnection);
}
