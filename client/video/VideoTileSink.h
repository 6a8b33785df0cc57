#pragma once
// What the decoder object needs of the window's video tile: the RGB picture, showing and
// hiding it, its size and the measurement overlay. The tile implements it; tests record.
#include "DspRecords.h"
#include "TempPoint.h"

#include <QImage>
#include <QSize>

#include <cstdint>

class VideoTileSink
{
public:
    virtual ~VideoTileSink() = default;

    // One RGB picture, 3 bytes per pixel, rows of width * 3 bytes; the tile copies it
    // under its own lock. Called on the decoding thread.
    virtual void SetRgbFrame(const uint8_t *rgb, int length, int width, int height) = 0;
    // The same picture as QImage::Format_RGB32 words (B, G, R, 255 in memory), rows of
    // width * 4 bytes: what the tile paints from without converting. A sink that takes
    // 24-bit pictures only gets it packed into RGB and handed to SetRgbFrame.
    virtual void SetRgb32Frame(const uint8_t *bgrx, int width, int height);
    // The tile's signalShow(bool): crosses to the GUI thread queued.
    virtual void ShowPicture(bool shown) = 0;
    virtual bool IsPictureVisible() const = 0;
    virtual void ResizeTile(int width, int height) = 0;
    virtual void SetOverlayImage(const QImage &image) = 0;
    virtual void ClearOverlayImage() = 0;
    // Whether the overlay shown is this very picture, handed last and not cleared since: the
    // window then need not draw it anew. A sink that cannot tell says no.
    virtual bool HoldsOverlayImage(const QImage &) const { return false; }

    // Measurement data of the session, drawn over the picture; a sink that draws no
    // overlay ignores it.
    virtual void SetFrameSize(int, int) {}
    virtual void SetImageSize(const QSize &) {}
    virtual void SetTempPoints(const TempPoint *, int) {}
    virtual void SetMarkers(const MT_POLYGON *, int) {}
    virtual void ResetMarkers() {}
};
