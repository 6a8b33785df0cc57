#pragma once

#include <atomic>

// The window's instance of the vendor H.264 decoder with its attributes, the record of the
// last decoded picture, the enhancement setting, and the packed I420 picture buffer that
// every decoding path of the window packs into.
#include "Hi264Dec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class HiH264Decoder
{
public:
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;

    HiH264Decoder();
    ~HiH264Decoder();
    HiH264Decoder(const HiH264Decoder &) = delete;
    HiH264Decoder &operator=(const HiH264Decoder &) = delete;

    // Creates the decoder instance and the picture buffer when absent.
    void Open();
    void Close();

    Hi264DecHandle handle = nullptr;
    Hi264DecAttributes attributes;
    Hi264DecPicture decodedPicture{};
    // Set from the GUI thread while the decoding thread reads them.
    std::atomic<int> enhanceCoeff{40};
    std::atomic<bool> useEnhance{true};

    // The packed I420 picture: sized for 1920 x 1080 when opened and grown for a larger
    // picture, never written past its end.
    uint8_t *EnsureBuffer(size_t bytes);
    uint8_t *Buffer() { return yuvBuffer.empty() ? nullptr : yuvBuffer.data(); }
    size_t BufferSize() const { return yuvBuffer.size(); }

private:
    std::vector<uint8_t> yuvBuffer;
};
