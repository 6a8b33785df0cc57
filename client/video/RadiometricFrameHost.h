#pragma once

#include <QSize>

#include <cstdint>

class VideoTileSink;

// What the session-frame renderer needs of the window's decoder object: its frame-source
// modes, the output size state, the tile and the hooks every picture goes through. The
// decoder implements it; calls come on the session thread.
class RadiometricFrameHost
{
public:
    virtual ~RadiometricFrameHost() = default;

    virtual bool IsRawStreamMode() const = 0;
    virtual bool IsRawAgcMode() const = 0;
    virtual bool IsExternalFrameMode() const = 0;
    virtual bool IsDecoderOpen() const = 0;

    // Reads and clears the size-changed flag.
    virtual bool TakeSizeChanged() = 0;
    // frameWidth, frameHeight.
    virtual QSize FrameSize() const = 0;
    // The size step: frameWidth/frameHeight, ResetWidthHeightScale(width, height), the
    // snapshot request cleared, the AVI recorder stopped.
    virtual void ApplyFrameSize(int width, int height) = 0;

    // The hooks with a packed I420 picture.
    virtual void HandleRecordAndSnapshot(const uint8_t *i420, int width, int height) = 0;
    virtual void StoreSourceFrame(const uint8_t *i420, int width, int height) = 0;

    virtual VideoTileSink *GetOpenglWidget() const = 0; // the tile, OpenglWidgetEx
    virtual QSize GpuSize() const = 0; // gpuWidth, gpuHeight
    virtual void CountFrame() = 0;
};
