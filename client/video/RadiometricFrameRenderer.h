#pragma once

#include <QByteArray>

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>

class RadiometricFrameHost;
class RawAgcHelper;
class qj_IRRawImgProcess;

// Colours raw 16-bit frames and decodes JPEG pictures that the measurement session hands to
// a window's decoder, shows them in the window's tile and feeds the decoder's recorder,
// snapshot and source-frame hooks with I420. The decoder owns one and calls it from the
// session thread; the processors are made on first use and kept until the renderer goes.
class RadiometricFrameRenderer
{
public:
    static constexpr int kNewProcessorPalette = 2;

    explicit RadiometricFrameRenderer(RadiometricFrameHost &host);
    ~RadiometricFrameRenderer();
    RadiometricFrameRenderer(const RadiometricFrameRenderer &) = delete;
    RadiometricFrameRenderer &operator=(const RadiometricFrameRenderer &) = delete;

    // True at once when raw stream mode is off; false when the frame is refused or the
    // processor gives no picture. Without keepRaw, `out` receives the processed raw frame.
    bool renderRawFrame(const uint16_t *frame, int width, int height, QByteArray &out, bool keepRaw);
    // 1 after rendering, else 0. Palettes of 9 or more count as 0.
    int renderRawFrameAgc(const int16_t *samples, int width, int height, int palette);
    void renderJpegFrame(const uint8_t *bytes, int length);

    // The processor, once a raw frame made it (for the decoder's palette and AGC setters).
    qj_IRRawImgProcess *rawProcessor() const { return m_rawProcessor.get(); }

private:
    void sizeStep(int width, int height);
    void hooks(int width, int height);
    void show(const uint8_t *rgb, int width, int height, int limit, bool raiseTile);

    RadiometricFrameHost &m_host;
    std::unique_ptr<qj_IRRawImgProcess> m_rawProcessor;
    std::unique_ptr<RawAgcHelper> m_rawAgcHelper;
    cv::Mat m_jpegImage;
    cv::Mat m_radiometricYuv;
    cv::Mat m_rgbImage;
};
