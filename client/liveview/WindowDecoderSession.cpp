/*
 * Answers the decoder's questions from the window's camera session: image size from the
 * measurements, frame rates and connection state from the command thread, the address from the
 * session. It holds the session by reference, so the session must outlive it.
 */
#include "WindowDecoderSession.h"

#include "CameraSession.h"
#include "EventAreaRecords.h"
#include "EventDialogView.h"
#include "HaiSiTcpThead.h"
#include "MeasurementReader.h"

void WindowDecoderSession::GetImageSize(int *width, int *height) const
{
    int w = 0, h = 0;
    m_session.measurements().imageSize(w, h);
    // Either pointer may be null when the caller wants one dimension only.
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
    m_session.deviceAddress(ip, port);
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
    // Calling an empty std::function would throw, so a window that supplied no wiring is skipped.
    if (tile && m_connectTileAlarms)
        m_connectTileAlarms(tile);
}

void WindowDecoderSession::ConnectEventDialog(EventDialogView *dialog)
{
    // The source object bounds the life of the lambdas, which hold a bare dialog pointer; without
    // one, nothing is connected.
    QObject *const context = dialog ? dialog->SignalSource() : nullptr;
    if (!context)
        return;
    // The connections go when the dialog's object goes.
    m_session.eventAreas().onEventAreaRecord(context, [dialog] { dialog->EventIni(); });
    m_session.eventAreas().onExtendedEventAreaRecord(context, [dialog] { dialog->EventIniPlus(); });
}
