/*
 * Adapts the window's decoder to the interface its session calls. Most calls pass straight
 * through; the others turn raw bytes into typed samples or records, or reach the tile through the
 * decoder. The tile is fetched anew on each call and may be absent, in which case the tile calls
 * do nothing or report false. History notices are the exception in timing, being queued to the
 * decoder's thread.
 */
#include "WindowSessionDecoder.h"

#include "DecoderRecordThread.h"
#include "MtItems.h"
#include "OpenglWidgetEx.h"
#include "RecordThread.h"
#include "RtpDecodeh264.h"

#include <QMetaObject>

#include <vector>

int WindowSessionDecoder::GetDeviceKind() const { return m_decoder.GetDeviceKind(); }
bool WindowSessionDecoder::IsRawAgcMode() const { return m_decoder.IsRawAgcMode(); }
bool WindowSessionDecoder::IsRawStreamMode() const { return m_decoder.IsRawStreamMode(); }
int WindowSessionDecoder::GetPalette() const { return m_decoder.GetPalette(); }

void WindowSessionDecoder::renderRawFrameAgc(const char *data, int width, int height, int colorRule)
{
    // The bytes are read as signed 16-bit samples here, but as unsigned ones in renderRawFrame.
    m_decoder.renderRawFrameAgc(reinterpret_cast<const int16_t *>(data), width, height, colorRule);
}

bool WindowSessionDecoder::renderRawFrame(const char *data, int width, int height, QByteArray *processed,
                                          bool analysisBusy)
{
    // The decoder takes the output array by reference, so a caller that passes null gets a
    // throwaway one that ends with this call.
    QByteArray scratch;
    return m_decoder.renderRawFrame(reinterpret_cast<const uint16_t *>(data), width, height,
                                    processed ? *processed : scratch, analysisBusy);
}

void WindowSessionDecoder::renderJpegFrame(const char *data, int length)
{
    m_decoder.renderJpegFrame(reinterpret_cast<const uint8_t *>(data), length);
}

QSize WindowSessionDecoder::GetVideoSize() const { return m_decoder.GetVideoSize(); }
bool WindowSessionDecoder::HasTile() const { return m_decoder.GetOpenglWidget() != nullptr; }

void WindowSessionDecoder::TileSetFrameSize(int width, int height)
{
    if (VideoTileSink *tile = m_decoder.GetOpenglWidget())
        tile->SetFrameSize(width, height);
}

void WindowSessionDecoder::TileSetImageSize(int width, int height)
{
    if (VideoTileSink *tile = m_decoder.GetOpenglWidget())
        tile->SetImageSize(QSize(width, height));
}

void WindowSessionDecoder::TileSetMarkers(const char *records, int count)
{
    VideoTileSink *tile = m_decoder.GetOpenglWidget();
    // Negative counts are refused before they could turn into a huge vector size. A count of 0
    // goes on, and the tile is handed an empty list.
    if (!tile || !records || count < 0)
        return;
    std::vector<MT_POLYGON> polygons(static_cast<size_t>(count));
    // Records lie kSize bytes apart, so record 2 starts at byte 2 * kSize. Each is decoded by
    // fromBytes instead of casting the buffer, so the struct's layout in memory need not match the
    // record's.
    for (int i = 0; i < count; ++i)
        polygons[size_t(i)] = MT_POLYGON::fromBytes(reinterpret_cast<const uint8_t *>(records) + size_t(i) * MT_POLYGON::kSize);
    tile->SetMarkers(polygons.data(), count);
}

void WindowSessionDecoder::TileSetTempPoints(const char *records, int count)
{
    VideoTileSink *tile = m_decoder.GetOpenglWidget();
    if (!tile || !records || count < 0)
        return;
    std::vector<TempPoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[size_t(i)] = TempPoint::fromBytes(reinterpret_cast<const uint8_t *>(records) + size_t(i) * TempPoint::kSize);
    // The array is local, so the pointer handed over is good only during this call.
    tile->SetTempPoints(points.data(), count);
}

bool WindowSessionDecoder::TileSaveImage(const QString &path)
{
    // The decoder knows its tile as a VideoTileSink, while saving needs the full widget. The cast
    // gives null both for no tile and for another kind of sink, and either case returns false.
    auto *tile = dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget());
    return tile && tile->SaveImage(path);
}

void WindowSessionDecoder::TileSwitchRecord(const QString &path)
{
    // The recorder's state at this moment decides the rate passed: 0 if it is running, the
    // decoder's recording rate if not.
    if (auto *tile = dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget())) {
        // Only a start needs the rate; a stop leaves it alone.
        tile->SwitchRecord(path, tile->Recorder().isRunning() ? 0 : m_decoder.RecordingFrameRate());
    }
}

// The path is captured by value because the lambda runs after this returns. The decoder is the
// call's context object, so a call still queued when it is destroyed is dropped.
void WindowSessionDecoder::EmitAdd2History(const QString &path)
{
    // The session calls from its own thread; the decoder's signal reaches the GUI queued.
    QMetaObject::invokeMethod(&m_decoder, [d = &m_decoder, path] { emit d->signalAdd2History(path); },
                              Qt::QueuedConnection);
}

void WindowSessionDecoder::SetPalette(int palette) { m_decoder.SetPalette(palette); }
void WindowSessionDecoder::SetAgcMode(int mode) { m_decoder.SetAgcMode(mode); }
// The argument is ignored: the decoder's notification takes none.
void WindowSessionDecoder::NotifyParamChanged(int) { m_decoder.NotifyParamChanged(); }
void WindowSessionDecoder::SetLenCoff(int value) { m_decoder.SetLenCoff(value); }
void WindowSessionDecoder::SetExternalFrameMode(bool on) { m_decoder.SetExternalFrameMode(on); }
void WindowSessionDecoder::SetRawAgcMode(bool on) { m_decoder.SetRawAgcMode(on); }
bool WindowSessionDecoder::IsUseEnhanceCoeff() const { return m_decoder.IsUseEnhanceCoeff(); }
// The decoder's slots are called directly here and below, so they run on the caller's thread,
// unlike the queued history signal.
void WindowSessionDecoder::SetUseEnhanceCoeff(bool on) { m_decoder.slot_setUseEnhanceCoeff(on); }
void WindowSessionDecoder::SetEnhanceCoeff(int coeff) { m_decoder.slot_setEnhanceCoeff(coeff); }
int WindowSessionDecoder::GetAgcMode() const { return m_decoder.GetAgcMode(); }
bool WindowSessionDecoder::IsAviRecording() const { return m_decoder.IsRecordThreadRunning(); }

OpenglWidgetEx *WindowSessionDecoder::GetOpenglWidget() const
{
    // Null for a sink that is not an OpenglWidgetEx, so HasTile can be true while this returns
    // null.
    return dynamic_cast<OpenglWidgetEx *>(m_decoder.GetOpenglWidget());
}

void WindowSessionDecoder::RequestSnapshot(const QString &path)
{
    // The path first: the decoder writes the next picture to whatever path it holds then.
    m_decoder.SetSnapshotPath(path);
    m_decoder.RequestSnapshot();
}

void WindowSessionDecoder::SetRecorderMarkers(const std::vector<PointInfo> &points, const std::vector<LineInfo> &lines,
                                              const std::vector<RectInfo> &rects)
{
    // Markers are passed on only while a recorder and its record thread object exist; otherwise
    // they are dropped, not kept for a later recording.
    if (m_recorder)
        if (RecordThread *record = m_recorder->recorder())
            record->SetMarkerInfo(points, lines, rects);
}
