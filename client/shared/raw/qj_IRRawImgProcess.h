#pragma once

#include "RawPipelineSteps.h"

#include <cstdint>
#include <vector>

// Turns the raw 14-bit frames of one video window into 8-bit grey and colour pictures:
// non-uniformity correction, temporal filter, bad pixels, column stripes, smoothing, AGC,
// detail layer and brightness stabiliser. Calibration (shutter frames, gain tables, bad-pixel
// maps, auxiliary tables) arrives through the same packet entry as the frames.
//
// Every buffer is allocated once for the largest frame (1,024 × 768); the pipeline
// allocates nothing per frame. One decoder thread owns the processor; nothing is locked.
class qj_IRRawImgProcess
{
public:
    static constexpr int MaxWidth = 1024;
    static constexpr int MaxHeight = 768;
    static constexpr int MaxPixels = MaxWidth * MaxHeight;
    static constexpr int AuxTableCount = 16;
    static constexpr int AuxTableBytes = 262144;
    static constexpr int SlotCount = 4;

    enum PacketType : uint16_t {
        PictureFrame = 0,
        ShutterFrame = 1,
        BadPixelMap = 2,
        GainTable = 3,
        AuxTable = 4,
        ColumnStretchOn = 5,
    };

    qj_IRRawImgProcess();
    virtual ~qj_IRRawImgProcess();
    qj_IRRawImgProcess(const qj_IRRawImgProcess &) = delete;
    qj_IRRawImgProcess &operator=(const qj_IRRawImgProcess &) = delete;

    // 1 when the packet was taken (or is of an unknown type); 0 for a null frame, a size
    // outside 1..1,024 × 1..768 or a packet too short for its header or its type. A refused
    // packet changes nothing.
    int pushPacket(const uint16_t *frame, int width, int height);
    // The shutter-frame action for callers that know the frame is one (same limits).
    int pushShutterFrame(const uint16_t *frame, int width, int height);

    // The full pipeline on one picture frame into out (width × height bytes); returns the
    // brightness correction.
    int processFrame(uint8_t *out, const uint16_t *raw, int width, int height);

    const uint8_t *GetPicture() const { return m_picture.data(); }
    const int16_t *GetLastRawFrame() const { return m_slots[m_lastSlot].data(); }
    int width() const { return m_width; }
    int height() const { return m_height; }

    int SetPalette(int index);
    // Colours a grey picture: 3 bytes a pixel in B, G, R order, or R, G, B with rgbOrder.
    // Null for a null picture or a size outside the buffers.
    const uint8_t *ApplyPalette(const uint8_t *picture, int width, int height, bool rgbOrder);

    int SetAgcMode(int mode);
    int GetAgcMode() const;
    int agcMode() const { return m_agcMode; }
    int SetDetailStrength(int strength);
    int detailStrength() const { return m_detailStrength; }

    int GetFrameWord() const { return m_frameWord; }
    bool IsCalibrated() const;

    // Lens shading.
    void SetLensCoefficient(int c);
    void SetLenCoff(float value);
    int lensCoefficient() const { return m_lensCoefficient; }
    int lensTableBuilds() const { return m_lensTableBuilds; }
    float CorrectPixel(float value, int index) const;
    void CorrectPixels(float *values, int width, int height) const;
    const int16_t *lensTable() const { return m_lensTable.data(); }
    const int16_t *lensShadingTable(int which) const { return m_lensTables[which].data(); }
    const uint16_t *radiusMap() const { return m_radiusMap.data(); }

    // Calibration state, for the window's status and for tests.
    bool columnStretch() const { return m_columnStretch; }
    bool lensCorrection() const { return m_lensCorrection; }
    int lastShutterFrameNumber() const { return m_lastShutterNumber; }
    int shutterCount() const { return int(m_shutterCount); }
    int badPixelCount() const { return m_badPixelCount; }
    int badPixelMaps() const { return m_badPixelMaps; }
    int gainTables() const { return m_gainTables; }
    const uint16_t *offsetTable() const { return m_offset.data(); }
    const int16_t *gainTable() const { return m_gain.data(); }
    const uint16_t *badPixelMap() const { return m_badPixels.data(); }
    const uint8_t *auxTable(int index) const;
    int auxTableLength(int index) const;
    const uint16_t *lastAcceptedRawFrame() const { return m_lastRaw.data(); }
    const int16_t *brightnessHistory() const { return m_brightness; }

private:
    void shutter(const uint16_t *frame, int width, int height);
    void mixLensTable();

    int m_width = 640;
    int m_height = 480;

    std::vector<int16_t> m_slots[SlotCount];
    int m_nextSlot = 0;
    int m_lastSlot = 0;
    std::vector<int16_t> m_previous;

    std::vector<int16_t> m_gain;
    std::vector<uint16_t> m_offset;
    std::vector<uint32_t> m_accumulator;
    uint32_t m_shutterCount = 0;
    int m_lastShutterNumber = 50;
    bool m_averaged = false;

    std::vector<uint16_t> m_badPixels;
    int m_badPixelCount = 0;
    int m_badPixelMaps = 0;
    int m_gainTables = 0;

    std::vector<uint8_t> m_aux[AuxTableCount];
    int m_auxLength[AuxTableCount] = {};

    std::vector<int16_t> m_lensTable;
    std::vector<int16_t> m_lensTables[3];
    std::vector<uint16_t> m_radiusMap;
    int m_lensCoefficient = 30;
    int m_lensTableBuilds = 0;
    bool m_lensCorrection = false;

    std::vector<int32_t> m_columnSums;
    std::vector<int32_t> m_window;
    std::vector<int16_t> m_residual;
    std::vector<int16_t> m_smoothCopy;
    std::vector<int16_t> m_detail;
    std::vector<uint16_t> m_histogram;
    std::vector<uint8_t> m_lut;
    int m_histogramCentre = 0;

    int m_detailStrength = 8;
    int m_agcMode = 0;
    int16_t m_brightness[10];

    std::vector<uint8_t> m_picture;
    uint8_t m_palette[256 * 3] = {};
    std::vector<uint8_t> m_colour;
    std::vector<uint16_t> m_lastRaw;
    int m_frameWord = 0;

    bool m_columnStretch = false;
};
