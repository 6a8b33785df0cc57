#pragma once
// The window's decoder and tile as its measurement session sees them: raw, AGC and JPEG
// frames go to the decoder's renderer, measurement data and snapshots to its tile.
#include "SessionDecoder.h"

class RtpDecodeh264;

class WindowSessionDecoder : public SessionDecoder
{
public:
    explicit WindowSessionDecoder(RtpDecodeh264 &decoder) : m_decoder(decoder) {}

    int GetDeviceKind() const override;
    bool IsRawAgcMode() const override;
    bool IsRawStreamMode() const override;
    int GetPalette() const override;
    void renderRawFrameAgc(const char *data, int width, int height, int colorRule) override;
    bool renderRawFrame(const char *data, int width, int height, QByteArray *processed, bool analysisBusy) override;
    void renderJpegFrame(const char *data, int length) override;
    QSize GetVideoSize() const override;
    bool HasTile() const override;
    void TileSetFrameSize(int width, int height) override;
    void TileSetImageSize(int width, int height) override;
    void TileSetMarkers(const char *records, int count) override;
    void TileSetTempPoints(const char *records, int count) override;
    bool TileSaveImage(const QString &path) override;
    void TileSwitchRecord(const QString &path) override;
    void EmitAdd2History(const QString &path) override;

private:
    RtpDecodeh264 &m_decoder;
};
