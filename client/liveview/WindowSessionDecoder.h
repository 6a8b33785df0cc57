#pragma once
// The window's decoder and tile as its measurement session sees them: raw, AGC and JPEG
// frames go to the decoder's renderer, measurement data and snapshots to its tile.
#include "SessionDecoder.h"

class DecoderRecordThread;
class RtpDecodeh264;

class WindowSessionDecoder : public SessionDecoder
{
public:
    // `recorder` is the window's AVI recorder, which draws the measured items into its frames;
    // a decoder without one (a paired window's) keeps them nowhere.
    explicit WindowSessionDecoder(RtpDecodeh264 &decoder, DecoderRecordThread *recorder = nullptr)
        : m_decoder(decoder), m_recorder(recorder)
    {
    }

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

    // Display settings and the tile, alarm capture and the recorder's overlay.
    void SetPalette(int palette) override;
    void SetAgcMode(int mode) override;
    void NotifyParamChanged(int distanceX10) override;
    void SetLenCoff(int value) override;
    void SetExternalFrameMode(bool on) override;
    void SetRawAgcMode(bool on) override;
    bool IsUseEnhanceCoeff() const override;
    void SetUseEnhanceCoeff(bool on) override;
    void SetEnhanceCoeff(int coeff) override;
    OpenglWidgetEx *GetOpenglWidget() const override;
    void RequestSnapshot(const QString &path) override;
    bool IsAviRecording() const override;
    int GetAgcMode() const override;
    void SetRecorderMarkers(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                            const std::vector<RectInfo> &rects) override;

private:
    RtpDecodeh264 &m_decoder;
    DecoderRecordThread *m_recorder;
};
