// Feeds arbitrary bytes to the renderer as one JPEG frame of the measurement session: the
// completeness check, the decode, the cut to even sides and the I420 conversion for the
// hooks. The hooks must receive a whole I420 picture of even size at least 2 x 2.
#include "RadiometricFrameHost.h"
#include "RadiometricFrameRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The decoder as the renderer sees it, without a tile: every picture goes to the hooks.
struct Host : RadiometricFrameHost
{
    QSize frame{0, 0};
    bool sizeChanged = true;
    uint32_t sum = 0;

    bool IsRawStreamMode() const override { return false; }
    bool IsRawAgcMode() const override { return false; }
    bool IsExternalFrameMode() const override { return true; }
    bool IsDecoderOpen() const override { return true; }
    bool TakeSizeChanged() override
    {
        const bool was = sizeChanged;
        sizeChanged = false;
        return was;
    }
    QSize FrameSize() const override { return frame; }
    void ApplyFrameSize(int w, int h) override { frame = QSize(w, h); }
    void HandleRecordAndSnapshot(const uint8_t *p, int w, int h) override { check(p, w, h); }
    void StoreSourceFrame(const uint8_t *p, int w, int h) override { check(p, w, h); }
    VideoTileSink *GetOpenglWidget() const override { return nullptr; }
    QSize GpuSize() const override { return QSize(1920, 1080); }
    void CountFrame() override {}

    void check(const uint8_t *p, int w, int h)
    {
        if (!p || w < 2 || h < 2 || (w | h) & 1 || frame != QSize(w, h))
            std::abort();
        // Every byte of the I420 picture is read, so a short one is caught.
        const size_t n = size_t(w) * size_t(h) * 3 / 2;
        for (size_t i = 0; i < n; ++i)
            sum += p[i];
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    static Host host;
    static RadiometricFrameRenderer renderer(host);
    // An exactly sized copy, so reads past the input are caught.
    const std::vector<uint8_t> bytes(data, data + size);
    renderer.renderJpegFrame(bytes.empty() ? nullptr : bytes.data(), int(bytes.size()));
    return 0;
}
