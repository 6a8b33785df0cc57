/*
 * Owns the decoder handle and a picture buffer from Open to Close; repeating either call is
 * harmless.
 */
#include "HiH264Decoder.h"

#include <QDebug>

HiH264Decoder::HiH264Decoder()
    // 4:2:0, byte stream, 45 x 36 macroblocks (720 x 576), 16 reference buffers, mode 0x30.
    : attributes{0, 0, 45, 36, 16, 0x30, nullptr, 0}
{
}

HiH264Decoder::~HiH264Decoder()
{
    Close();
}

void HiH264Decoder::Open()
{
    if (!handle)
        handle = Hi264DecCreate(&attributes);
    if (yuvBuffer.empty()) {
        // 4:2:0 needs 3/2 bytes per pixel; the cast makes the whole product size_t arithmetic.
        yuvBuffer.resize(static_cast<size_t>(kMaxWidth) * kMaxHeight * 3 / 2);
        qDebug().noquote() << "Reruvere-VID: Warning, Maximum video resolution W:" << kMaxWidth << " H:" << kMaxHeight;
    }
}

void HiH264Decoder::Close()
{
    if (handle)
        Hi264DecDestroy(handle);
    handle = nullptr;
    decodedPicture = Hi264DecPicture{};
    // Swapping with an empty vector gives the memory back, which clear() would keep.
    std::vector<uint8_t>().swap(yuvBuffer);
}

// Only grows; growth may move the buffer, so pointers from earlier calls must be fetched again.
uint8_t *HiH264Decoder::EnsureBuffer(size_t bytes)
{
    if (yuvBuffer.size() < bytes)
        yuvBuffer.resize(bytes);
    return yuvBuffer.data();
}
