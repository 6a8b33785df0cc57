#pragma once

#include "MtItems.h"

#include <QByteArray>
#include <QPair>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PyranoThread;
struct MT_IMG_INFO;

// Raw-frame analysis of one session on the caller's thread: the client measures the camera's
// raw 16-bit frames itself with the measurement library, for the whole image and for the
// overlay's spots, lines and boxes, and the temperature under the probe point.
class SessionAnalysis
{
public:
    explicit SessionAnalysis(PyranoThread &session);
    ~SessionAnalysis();
    SessionAnalysis(const SessionAnalysis &) = delete;
    SessionAnalysis &operator=(const SessionAnalysis &) = delete;

    // Whole image, then at most 10 spots, lines and boxes, whose records are written in place.
    void analyseRawFrame(std::vector<PointInfo> &points, std::vector<LineInfo> &lines, std::vector<RectInfo> &rects);
    QPair<int, int> rawFrameSize() const;
    void setProbePoint(double xRatio, double yRatio, bool enable);
    void analyseProbePoint();

private:
    uint8_t *libraryMemory();
    void measureFrame(const QByteArray &frame, const QByteArray &block, int W, int H, std::vector<PointInfo> &points,
                      std::vector<LineInfo> &lines, std::vector<RectInfo> &rects);
    void publish(const std::function<void(MT_IMG_INFO &)> &fill, int W, int H, const std::vector<PointInfo> &points,
                 const std::vector<LineInfo> &lines, const std::vector<RectInfo> &rects);
    void emitProbeTemperature(int16_t gray, const QByteArray &block);

    PyranoThread &m_session;
    std::unique_ptr<uint8_t[]> m_mtLibMemory;
    double m_probeX = 0.0, m_probeY = 0.0;
    bool m_probeEnabled = false;
};
