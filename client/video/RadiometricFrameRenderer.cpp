#include "RadiometricFrameRenderer.h"

#include "OpenCvCodecs.h"
#include "RadiometricFrameHost.h"
#include "RawAgcHelper.h"
#include "VideoTileSink.h"
#include "qj_IRRawImgProcess.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <cstring>

#define LOG qDebug().noquote()

namespace {

constexpr int kRawShowLimit = 9;
constexpr int kJpegShowLimit = 0;
// No camera sends more; a frame header claiming more would have the decoder allocate
// gigabytes and spend seconds on a few hundred bytes.
constexpr int64_t kJpegMaxPixels = int64_t(1) << 26;

// A JPEG must start with SOI and carry its EOI near the end: the decoder would otherwise
// fill a cut picture with grey and show it as if it were whole. SOI must be followed by a
// marker, as OpenCV's JPEG decoder wants it: other bytes there would have OpenCV pick another
// decoder by the data's look (a "DICM" at byte 128 makes the DICOM reader assert and end the
// program).
bool looksComplete(const uint8_t *b, int n)
{
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF)
        return false;
    const int from = n > 64 ? n - 64 : 2;
    for (int i = n - 2; i >= from; --i)
        if (b[i] == 0xFF && b[i + 1] == 0xD9)
            return true;
    return false;
}

// The picture size a JPEG declares in its frame header, found as libjpeg finds it: markers
// from the start on, each segment skipped by its length, bytes before a marker skipped. False
// without a frame header before the scan data.
bool declaredSize(const uint8_t *b, int n, int *width, int *height)
{
    int p = 2; // after SOI
    for (;;) {
        while (p < n && b[p] != 0xFF)
            ++p;
        while (p < n && b[p] == 0xFF)
            ++p;
        if (p >= n)
            return false;
        const uint8_t marker = b[p++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // stuffed byte or a marker without a segment
        if (marker == 0xD9 || marker == 0xDA || p + 2 > n)
            return false;
        const int length = (b[p] << 8) | b[p + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 7 || p + 7 > n)
                return false;
            *height = (b[p + 3] << 8) | b[p + 4];
            *width = (b[p + 5] << 8) | b[p + 6];
            return true;
        }
        p += length < 2 ? 2 : length; // libjpeg skips nothing more for a length below 2
    }
}

} // namespace

RadiometricFrameRenderer::RadiometricFrameRenderer(RadiometricFrameHost &host) : m_host(host) {}

RadiometricFrameRenderer::~RadiometricFrameRenderer()
{
    if (m_rawAgcHelper)
        m_rawAgcHelper->Free();
}

void RadiometricFrameRenderer::sizeStep(int width, int height)
{
    // A new size is taken also without the flag: a camera that changes its frame size in
    // the middle of playing would otherwise feed the hooks with the old dimensions.
    const bool flagged = m_host.TakeSizeChanged();
    if (flagged || m_host.FrameSize() != QSize(width, height))
        m_host.ApplyFrameSize(width, height);
}

void RadiometricFrameRenderer::hooks(int width, int height)
{
    m_host.HandleRecordAndSnapshot(m_radiometricYuv.data, width, height);
    m_host.StoreSourceFrame(m_radiometricYuv.data, width, height);
}

void RadiometricFrameRenderer::show(const uint8_t *rgb, int width, int height, int limit, bool raiseTile)
{
    VideoTileSink *tile = m_host.GetOpenglWidget();
    const QSize gpu = m_host.GpuSize();
    if (!tile || gpu.width() <= limit || gpu.height() <= limit)
        return;
    if (raiseTile && !tile->IsPictureVisible())
        tile->ShowPicture(true);
    tile->SetRgbFrame(rgb, 1, width, height);
    m_host.CountFrame();
}

bool RadiometricFrameRenderer::renderRawFrame(const uint16_t *frame, int w, int h, QByteArray &out, bool keepRaw)
{
    if (!m_host.IsRawStreamMode())
        return true;
    if (w < 1 || h < 0 || !frame || !m_host.IsDecoderOpen())
        return false;
    if (!m_rawProcessor) {
        m_rawProcessor = std::make_unique<qj_IRRawImgProcess>();
        m_rawProcessor->SetPalette(kNewProcessorPalette);
    }
    if (!m_rawProcessor->pushPacket(frame, w, h))
        return false;
    const uint8_t *picture = m_rawProcessor->GetPicture();
    if (!picture)
        return false;
    const uint8_t *rgb = m_rawProcessor->ApplyPalette(picture, w, h, true);
    if (!rgb)
        return false;
    if (!keepRaw) {
        if (const int16_t *raw = m_rawProcessor->GetLastRawFrame()) {
            out.resize(w * h * 2);
            std::memcpy(out.data(), raw, size_t(w) * size_t(h) * 2);
        }
    }
    sizeStep(w, h);
    show(rgb, w, h, kRawShowLimit, true);
    if ((w | h) & 1) {
        LOG << "Reruvere-VID: raw frame of odd size" << w << "x" << h << "not recorded";
        return true;
    }
    const cv::Mat rgbMat(h, w, CV_8UC3, const_cast<uint8_t *>(rgb));
    cv::cvtColor(rgbMat, m_radiometricYuv, cv::COLOR_RGB2YUV_I420);
    hooks(w, h);
    return true;
}

int RadiometricFrameRenderer::renderRawFrameAgc(const int16_t *samples, int w, int h, int palette)
{
    if (!m_host.IsRawAgcMode() || w < 1 || h < 1 || !samples || !m_host.IsDecoderOpen())
        return 0;
    if (!m_rawAgcHelper) {
        m_rawAgcHelper = std::make_unique<RawAgcHelper>();
        m_rawAgcHelper->Init();
    }
    if (palette >= 9)
        palette = 0;
    if (m_rawAgcHelper->ToGray8(samples, w, h) != 1 ||
        m_rawAgcHelper->ApplyPalette(m_rawAgcHelper->GetGray8(), w, h, palette, true) != 1)
        return 0;
    const uint8_t *rgb = m_rawAgcHelper->GetColour();
    if ((w | h) & 1) {
        LOG << "Reruvere-VID: raw frame of odd size" << w << "x" << h << "not rendered";
        return 0;
    }
    const cv::Mat rgbMat(h, w, CV_8UC3, const_cast<uint8_t *>(rgb));
    cv::cvtColor(rgbMat, m_radiometricYuv, cv::COLOR_RGB2YUV_I420);
    sizeStep(w, h);
    hooks(w, h);
    show(rgb, w, h, kRawShowLimit, false);
    return 1;
}

void RadiometricFrameRenderer::renderJpegFrame(const uint8_t *bytes, int n)
{
    if (!m_host.IsExternalFrameMode() || !bytes || n < 1 || !m_host.IsDecoderOpen())
        return;
    if (!looksComplete(bytes, n)) {
        LOG << "Reruvere-VID: JPEG frame of" << n << "bytes is incomplete, dropped";
        return;
    }
    int declaredWidth = 0, declaredHeight = 0;
    if (declaredSize(bytes, n, &declaredWidth, &declaredHeight)
        && int64_t(declaredWidth) * declaredHeight > kJpegMaxPixels) {
        LOG << "Reruvere-VID: JPEG frame of" << declaredWidth << "x" << declaredHeight << "too large, dropped";
        return;
    }
    const std::vector<uint8_t> copy(bytes, bytes + n);
    try {
        m_jpegImage = OpenCvCodecs::imdecode(copy, OpenCvCodecs::kReadColor);
    } catch (const cv::Exception &e) {
        LOG << "Reruvere-VID: JPEG frame not decoded:" << e.what();
        m_jpegImage.release();
    }
    if (m_jpegImage.empty()) {
        LOG << "Reruvere-VID: JPEG frame of" << n << "bytes not decoded";
        return;
    }
    // I420 needs even sides; an odd last row or column is left out.
    const int w = m_jpegImage.cols & ~1;
    const int h = m_jpegImage.rows & ~1;
    if (w < 2 || h < 2) {
        LOG << "Reruvere-VID: JPEG frame of" << m_jpegImage.cols << "x" << m_jpegImage.rows << "too small";
        return;
    }
    const cv::Mat even = m_jpegImage(cv::Rect(0, 0, w, h));
    cv::cvtColor(even, m_radiometricYuv, cv::COLOR_BGR2YUV_I420);
    sizeStep(w, h);
    hooks(w, h);
    if (m_radiometricYuv.empty())
        return;
    cv::cvtColor(m_radiometricYuv, m_rgbImage, cv::COLOR_YUV2RGB_I420);
    show(m_rgbImage.data, w, h, kJpegShowLimit, false);
}
