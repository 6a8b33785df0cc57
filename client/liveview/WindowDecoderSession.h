#pragma once
// The window's measurement session as its decoder sees it.
#include "DecoderSession.h"

class PyranoThread;

class WindowDecoderSession : public DecoderSession
{
public:
    explicit WindowDecoderSession(PyranoThread &session) : m_session(session) {}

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
    PyranoThread &m_session;
};
