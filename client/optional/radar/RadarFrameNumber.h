#pragma once

#include <QByteArray>

// The sector number a scanning radar camera marks into its pictures: a unary count of
// dark-then-bright cells of 4 pixels along the second picture row. `rgb` holds `count`
// bytes of rows of width x 3 bytes. Returns 0..10; 0 also for a picture too small to carry
// the mark (under two rows or narrower than the ten cells). When `rowDump` is given it
// receives the first 80 bytes of row 1 of a picture whose first cell is not marked.
int decodeRadarFrameNumber(const unsigned char *rgb, int count, int width, QByteArray *rowDump = nullptr);
