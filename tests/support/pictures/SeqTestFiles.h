#pragma once

#include "JpgPlusImg.h"
#include "SeqFileFormat.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Sequence files for the tests: real measurement blocks from the picture code, headers, and
// sparse files (a size set with ftruncate and a few blocks written where they matter).
namespace SeqTestFiles {

// A block of a width x height ramp frame in `palette` with `note` (its frame marker).
QByteArray block(int width, int height, int palette, const QString &note, float emissivity = 1.0f);
SeqFileHeader header(int32_t frameCount = 0);
// Header followed by the blocks back to back.
QByteArray sequence(const SeqFileHeader &h, const std::vector<QByteArray> &blocks);
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// A sparse file of `size` bytes holding `bytes` at each offset.
bool writeSparse(const QString &path, int64_t size, const std::vector<std::pair<int64_t, QByteArray>> &parts);

} // namespace SeqTestFiles
