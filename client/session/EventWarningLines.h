#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The warning lines of a camera's two event flag bytes: bit i of the 16 (byte 0 bits 0-7,
// then byte 1) is area i of the camera's names table, in the table's order of cross-border
// lines 1-5, full-screen motion, motion areas 1-5 and invasion areas 1-5. Full-screen motion
// (bit 5) has no warning. One line per other set bit, in bit order: "[Warning],", the English
// text, the area's name, "," and the Chinese text, separated by single spaces.
// `namesTable` is the 256-byte IntelligentNamesTable; names it does not hold are empty.
QStringList EventWarningLines(const uint8_t flags[2], const QByteArray &namesTable);
