#pragma once

#include "DspRecords.h"
#include "FaceBox.h"
#include "FaceCameraApi.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>

class OpenglWidgetEx;
class PyranoThread;

// Client of a face-detection camera. Every face box the camera reports becomes a sense
// rectangle in 0..8192 coordinates for the paired thermal window's camera and a pixel box
// for this window's tile. The client never opens the camera by itself: Login is disabled.
class HalvoCamera : public QObject, public FaceCameraApi
{
    Q_OBJECT
public:
    static constexpr int kMaxFaces = 30;
    static constexpr int kSourceWidth = 1920;
    static constexpr int kSourceHeight = 1080;

    explicit HalvoCamera(QObject *parent = nullptr);
    ~HalvoCamera() override;

    static void Client_Setup();
    static void Client_Cleanup();

    void SetLoginInfo(const QString &ip, const QString &user, const QString &password);
    void SetOption(PyranoThread *partner) { m_partner.store(partner); }
    void SetVideoTile(OpenglWidgetEx *tile) { m_tile.store(tile); }
    bool OpenAndPlay(HalvoCamera *client);
    bool IsConnected();

    // FaceCameraApi
    void Login() override;
    void SetVideoTile(SessionDecoder *decoder) override;
    void CloseDevice() override;

    // Converts one report and hands the boxes on (the library's callback lands here).
    void forwardReport(const uint8_t *report, size_t length);
    // The boxes of one report: the number converted (at most 30), -1 for a report too short
    // to hold its count.
    static int convertReport(const uint8_t *report, size_t length, QJ_SENSE_RECT sense[kMaxFaces],
                             FaceBox pixels[kMaxFaces]);

private:
    int m_connection = 0;
    int m_realPlay = -1;
    QByteArray m_ip;
    int m_port = 80;
    QByteArray m_user;
    QByteArray m_password;
    std::atomic<PyranoThread *> m_partner{nullptr};
    std::atomic<OpenglWidgetEx *> m_tile{nullptr};
};
