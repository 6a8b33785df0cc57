// The session's switch of measurement packets (raw frames, calibration, MTS chunks,
// real-time information, JPEG frames, events) on a run of packets cut from the input.
// Each packet: type selector (1 byte), flags (1 byte), length (2 bytes, little-endian), the
// payload. Raw frames are too large to come from a fuzzer: flags 1 and 2 repeat the payload
// to the two frame sizes the session knows. Flags 4 and 8 put the window's decoder in raw
// stream and raw AGC mode, as the camera's stream modes do.
#include "PyranoThread.h"
#include "SessionDecoder.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace {

class QuietDecoder : public SessionDecoder
{
public:
    bool rawStream = false;
    bool agc = false;

    int GetDeviceKind() const override { return 1; }
    bool IsRawAgcMode() const override { return agc; }
    bool IsRawStreamMode() const override { return rawStream; }
    int GetPalette() const override { return 0; }
    void renderRawFrameAgc(const char *, int, int, int) override {}
    bool renderRawFrame(const char *data, int width, int height, QByteArray *processed, bool busy) override
    {
        if (!busy)
            *processed = QByteArray(data, width * height * 2);
        return true;
    }
    void renderJpegFrame(const char *, int) override {}
    QSize GetVideoSize() const override { return QSize(640, 480); }
    void TileSetFrameSize(int, int) override {}
    void TileSetImageSize(int, int) override {}
    void TileSetMarkers(const char *, int) override {}
    void TileSetTempPoints(const char *, int) override {}
    bool TileSaveImage(const QString &) override { return false; }
    void TileSwitchRecord(const QString &) override {}
    void EmitAdd2History(const QString &) override {}
};

constexpr uint32_t kTypes[] = {1, 2, 3, 4, PyranoThread::kPacketJpeg, PyranoThread::kPacketEvent};

QByteArray repeated(const uint8_t *payload, int length, int size)
{
    QByteArray out(size, '\0');
    if (length > 0)
        for (int i = 0; i < size; ++i)
            out[i] = char(payload[i % length]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QuietDecoder *decoder = new QuietDecoder;
    static PyranoThread *session = [] {
        auto *s = new PyranoThread;
        s->SetDecoder(decoder);
        return s;
    }();
    size_t at = 0;
    while (at + 4 <= size) {
        const uint32_t type = kTypes[data[at] % (sizeof kTypes / sizeof kTypes[0])];
        const uint8_t flags = data[at + 1];
        const int length = int(data[at + 2] | (data[at + 3] << 8));
        at += 4;
        const int available = int(std::min<size_t>(size_t(length), size - at));
        const uint8_t *payload = data + at;
        at += size_t(available);
        decoder->rawStream = flags & 4;
        decoder->agc = flags & 8;
        QByteArray packet;
        if (type == 1 && (flags & 3) == 1)
            packet = repeated(payload, available, PyranoThread::kRawBytes640);
        else if (type == 1 && (flags & 3) == 2)
            packet = repeated(payload, available, PyranoThread::kRawBytes384);
        else
            // A copy, so the packet ends exactly where its bytes end.
            packet = QByteArray(reinterpret_cast<const char *>(payload), available);
        session->buildMeasureObjects(type, packet.constData(), packet.size());
    }
    if (size % 7 == 0)
        session->resetSessionState();
    return 0;
}
