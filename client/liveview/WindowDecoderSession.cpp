#include "WindowDecoderSession.h"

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

QObject *WindowDecoderSession::SessionObject() { return &m_session; }
