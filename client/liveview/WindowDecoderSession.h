#pragma once
// The window's measurement session as its decoder sees it.
#include "DecoderSession.h"

#include <functional>

class CameraSession;

class WindowDecoderSession : public DecoderSession
{
public:
    // `connectTileAlarms`: the window's wiring of its tile's alarms to the session.
    WindowDecoderSession(CameraSession &session, std::function<void(OpenglWidgetEx *)> connectTileAlarms)
        : m_session(session), m_connectTileAlarms(std::move(connectTileAlarms))
    {
    }

    void GetImageSize(int *width, int *height) const override;
    int GetVideoFrameRate() const override;
    int GetRawDataFrameRate() const override;
    QString GetCameraIp() const override;
    void RequestIntelligentAnalysis() override;
    bool IsCommandChannelRunning() const override;
    HaiSiTcpThead *GetHaiSiTcpThead() override;
    void ConnectTileAlarms(OpenglWidgetEx *tile) override;
    void ConnectEventDialog(EventDialogView *dialog) override;

private:
    CameraSession &m_session;
    std::function<void(OpenglWidgetEx *)> m_connectTileAlarms;
};
