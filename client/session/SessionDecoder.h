#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class OpenglWidgetEx;
#include <vector>

struct PointInfo;
struct LineInfo;
struct RectInfo;

// What the measurement session needs of its window's decoder and the decoder's video tile.
// The window's picture object implements it; tests use a recording fake.
class SessionDecoder
{
public:
    virtual ~SessionDecoder() = default;

    // 0 measurement-object camera, 1 camera with a command channel, 2 plain stream camera.
    virtual int GetDeviceKind() const = 0;
    virtual bool IsRawAgcMode() const = 0;
    virtual bool IsRawStreamMode() const = 0;
    // The palette the decoder colours raw frames with.
    virtual int GetPalette() const = 0;

    // Display settings the session's commands carry over to the picture, whatever reaches the
    // camera. Defaults do nothing, for pictures without those settings.
    virtual void SetPalette(int /*palette*/) {}
    virtual void SetAgcMode(int /*mode*/) {}
    virtual void NotifyParamChanged(int /*distanceX10*/) {}
    virtual void SetLenCoff(int /*value*/) {}
    virtual void SetExternalFrameMode(bool /*on*/) {}
    virtual void SetRawAgcMode(bool /*on*/) {}
    // The picture enhancement of the decoder (switch and coefficient).
    virtual bool IsUseEnhanceCoeff() const { return false; }
    virtual void SetUseEnhanceCoeff(bool /*on*/) {}
    virtual void SetEnhanceCoeff(int /*coeff*/) {}

    virtual void renderRawFrameAgc(const char *data, int width, int height, int colorRule) = 0;
    // Renders a raw frame; unless `analysisBusy`, writes its processed frame (w x h x 2 bytes)
    // into `processed`. True when it rendered.
    virtual bool renderRawFrame(const char *data, int width, int height, QByteArray *processed, bool analysisBusy) = 0;
    virtual void renderJpegFrame(const char *data, int length) = 0;
    virtual QSize GetVideoSize() const = 0;

    // The video tile of the window.
    virtual bool HasTile() const { return true; }
    virtual void TileSetFrameSize(int width, int height) = 0;
    virtual void TileSetImageSize(int width, int height) = 0;
    virtual void TileSetMarkers(const char *records, int count) = 0;
    virtual void TileSetTempPoints(const char *records, int count) = 0;
    // Snapshot and recorder of the tile; the decoder announces finished files.
    virtual bool TileSaveImage(const QString &path) = 0;
    virtual void TileSwitchRecord(const QString &path) = 0;
    virtual void EmitAdd2History(const QString &path) = 0;
    // The tile widget itself, for the face camera's boxes; none by default.
    virtual OpenglWidgetEx *GetOpenglWidget() const { return nullptr; }

    // Alarm capture and raw-frame analysis (a decoder without them keeps the defaults).
    // The next picture shown is saved to `path`.
    virtual void RequestSnapshot(const QString &path) { (void)path; }
    virtual bool IsAviRecording() const { return false; }
    virtual int GetAgcMode() const { return 0; }
    // The measured items for the AVI recorder's overlay.
    virtual void SetRecorderMarkers(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                    const std::vector<RectInfo> &rects)
    {
        (void)points;
        (void)lines;
        (void)rects;
    }
};
