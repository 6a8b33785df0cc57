#pragma once

#include "MtRecords.h"

#include <QByteArray>
#include <QString>
#include <vector>

// A real-time information block taken apart: every object the camera reported, by value.
struct RealInfoBlock
{
    RealInfoHead head{};
    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    MT_IMG_INFO imageInfo{};
    bool hasAux = false;
    RealInfoAux aux{};       // when hasAux
    QByteArray tempPoints;   // whole 28-byte records for the video tile
    QByteArray markers;      // whole 104-byte records for the video tile

    // Reads a block of `size` received bytes. Every directory offset and length is checked
    // against the block's own length and the bytes received before anything is copied.
    // Returns false with `error` set for a block that must be rejected.
    static bool read(const uint8_t *data, size_t size, RealInfoBlock &out, QString *error = nullptr);
};
