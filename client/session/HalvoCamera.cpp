#include "HalvoCamera.h"

#include "DspRecords.h"
#include "FaceBox.h"
#include "FaceCameraSdk.h"
#include "OpenglWidgetEx.h"
#include "PyranoThread.h"
#include "SessionDecoder.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

uint16_t u16At(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

// value x 8192 / extent, truncated and kept in 16 bits.
uint16_t scaled(uint32_t value, double extent)
{
    const int32_t shifted = int32_t(value) << 13;
    return uint16_t(uint32_t(std::trunc(double(shifted) / extent)));
}

void faceTargetCallback(int, const uint8_t *report, size_t length, void *user)
{
    if (!user)
        return;
    static_cast<HalvoCamera *>(user)->forwardReport(report, length);
}

const char *outcome(bool ok) { return ok ? "success" : "failure"; }

} // namespace

HalvoCamera::HalvoCamera(QObject *parent)
    : QObject(parent)
{
}

HalvoCamera::~HalvoCamera() { CloseDevice(); }

void HalvoCamera::Client_Setup()
{
    const int r = VzLPRClient_Setup();
    qDebug().noquote().nospace() << "HalvoCamera: Client_Setup " << outcome(r == 0);
}

void HalvoCamera::Client_Cleanup()
{
    VzLPRClient_Cleanup();
    qDebug().noquote().nospace() << "HalvoCamera: Client_Cleanup ";
}

void HalvoCamera::SetLoginInfo(const QString &ip, const QString &user, const QString &password)
{
    m_ip = ip.toUtf8();
    m_user = user.toUtf8();
    m_password = password.toUtf8();
}

void HalvoCamera::Login() { qDebug().noquote().nospace() << "HalvoCamera: Login is disabled"; }

void HalvoCamera::SetVideoTile(SessionDecoder *decoder) { SetVideoTile(decoder ? decoder->GetOpenglWidget() : nullptr); }

bool HalvoCamera::OpenAndPlay(HalvoCamera *client)
{
    if (!client)
        return false;
    m_connection = VzLPRClient_Open(m_ip.constData(), uint16_t(m_port), m_user.constData(), m_password.constData());
    qDebug().noquote().nospace() << "HalvoCamera: OpenDevice " << outcome(m_connection != 0);
    if (m_connection == 0)
        return false;
    m_realPlay = VzLPRClient_StartRealPlay(m_connection, 0);
    qDebug().noquote().nospace() << "HalvoCamera: StartRealPlay " << m_realPlay << " if -1(failure)";
    int r = VzLPRClient_FaceSetIsDrawTargetRect(m_connection, 1);
    qDebug().noquote().nospace() << "HalvoCamera: FaceSetIsDrawTargetRect " << r << " " << outcome(r == 0);
    r = VzLPRClient_SetFaceTargetInfoCallBack(m_connection, faceTargetCallback, client);
    qDebug().noquote().nospace() << "HalvoCamera: SetFaceTargetInfoCallBack " << r << " " << outcome(r == 0);
    return true;
}

void HalvoCamera::CloseDevice()
{
    if (m_realPlay != -1) {
        VzLPRClient_StopRealPlay(m_realPlay);
        m_realPlay = -1;
    }
    if (m_connection != 0) {
        const int r = VzLPRClient_Close(m_connection);
        qDebug().noquote().nospace() << "HalvoCamera: CloseDevice " << m_connection << " " << outcome(r == 0);
        m_connection = 0;
    }
}

bool HalvoCamera::IsConnected()
{
    if (m_connection == 0)
        return false;
    uint8_t state = 0;
    const int r = VzLPRClient_IsConnected(m_connection, &state);
    qDebug().noquote().nospace() << "HalvoCamera: IsConnected ret:" << outcome(r == 0) << " " << (state ? "true" : "false");
    return state != 0;
}

int HalvoCamera::convertReport(const uint8_t *report, size_t length, QJ_SENSE_RECT sense[kMaxFaces],
                               FaceBox pixels[kMaxFaces])
{
    std::fill(sense, sense + kMaxFaces, QJ_SENSE_RECT{0, 0, 0, 0});
    std::fill(pixels, pixels + kMaxFaces, FaceBox{0, 0, 0, 0});
    if (!report || length < 4) {
        qWarning() << "HalvoCamera: face report too short:" << length << "bytes, dropped";
        return -1;
    }
    const uint32_t n = uint32_t(report[0]) | uint32_t(report[1]) << 8 | uint32_t(report[2]) << 16
        | uint32_t(report[3]) << 24;
    // Only records that lie wholly inside the report are read.
    const size_t present = length >= 12 ? (length - 12) / 24 : 0;
    const uint32_t usable = uint32_t(std::min<size_t>({size_t(n), present, size_t(kMaxFaces)}));
    if (usable < std::min<uint32_t>(n, kMaxFaces))
        qWarning() << "HalvoCamera: face report announces" << n << "faces but holds" << present;
    for (uint32_t i = 0; i < usable; ++i) {
        const uint8_t *r = report + 12 + 24 * i;
        const uint16_t x = u16At(r), y = u16At(r + 2), w = u16At(r + 4), h = u16At(r + 6);
        sense[i].left = scaled(x, kSourceWidth);
        sense[i].top = scaled(y, kSourceHeight);
        sense[i].right = scaled(uint32_t(x) + w, kSourceWidth);
        sense[i].bottom = scaled(uint32_t(y) + h, kSourceHeight);
        pixels[i] = FaceBox{x, y, uint16_t(x + w), uint16_t(y + h)};
        qDebug().noquote() << n << sense[i].left << sense[i].top << sense[i].right << sense[i].bottom;
    }
    return int(usable);
}

void HalvoCamera::forwardReport(const uint8_t *report, size_t length)
{
    QJ_SENSE_RECT sense[kMaxFaces];
    FaceBox pixels[kMaxFaces];
    const int m = convertReport(report, length, sense, pixels);
    if (m < 0)
        return;
    if (PyranoThread *partner = m_partner.load())
        partner->SendFaceRects(sense, m);
    if (OpenglWidgetEx *tile = m_tile.load())
        tile->SetFaceRects(pixels, m);
}
