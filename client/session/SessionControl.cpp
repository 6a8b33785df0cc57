// The command sinks of a session's device kinds and its face camera.

#include "SessionControl.h"

#include "FaceCameraApi.h"
#include "HaiSiTcpThead.h"
#include "PyranoThread.h"

#include <cmath>

namespace {

// Picks the command sink for a device kind, drives the face camera and sends drawn polygons to the
// command channel. sendLimitPolygons works out the view-to-image scale and checks the vertex count
// before it calls scaledPolygon, which relies on that check.
MT_POLYGON scaledPolygon(const QVector<QPoint> &vertices, float sx, float sy)
{
    MT_POLYGON polygon{};
    polygon.valid = 1;
    polygon.count = uint16_t(vertices.size());
    for (int v = 0; v < vertices.size(); ++v) {
        polygon.points[v].x = int16_t(std::trunc(float(vertices[v].x()) * sx + 0.5f));
        polygon.points[v].y = int16_t(std::trunc(float(vertices[v].y()) * sy + 0.5f));
    }
    return polygon;
}

} // namespace

SessionControl::SessionControl(PyranoThread &session, HaiSiTcpThead &channel)
    : m_session(session)
    , m_channel(channel)
    , m_tcpCommands(m_pendingRequests, m_commandQueue, session)
    , m_channelCommands(channel)
{
}

// Kinds other than 0 and 1, negative ones included, get the sink that takes no commands, so
// callers need no null check.
CameraCommands &SessionControl::forKind(int kind) const
{
    if (kind == 0)
        return m_tcpCommands;
    if (kind == 1)
        return m_channelCommands;
    return m_noCommands;
}

void SessionControl::loginFaceCamera(SessionDecoder *tile)
{
    if (m_faceCamera) {
        m_faceCamera->Login();
        m_faceCamera->SetVideoTile(tile);
    }
}

void SessionControl::closeFaceCamera()
{
    if (m_faceCamera)
        m_faceCamera->CloseDevice();
}

void SessionControl::sendLimitPolygons(const QList<QVector<QPoint>> &objects, int viewWidth, int viewHeight)
{
    int width = 0, height = 0;
    m_session.GetImageSize(width, height);
    if (viewWidth <= 0 || viewHeight <= 0 || width <= 0 || height <= 0)
        return;
    const float sx = float(width) / float(viewWidth);
    const float sy = float(height) / float(viewHeight);
    for (int i = 0; i < objects.size(); ++i) {
        const QVector<QPoint> &vertices = objects.at(i);
        // A skipped object still uses up its number: if the second of three is skipped, the others
        // go out as 0 and 2.
        if (vertices.size() < 3 || vertices.size() > 10)
            continue;
        // With an 800-pixel view and a 640-pixel image, x = 101 becomes 80.8 and is rounded to 81.
        MT_POLYGON polygon = scaledPolygon(vertices, sx, sy);
        m_channel.Send_LimitPoly(uint8_t(i), &polygon);
    }
}
