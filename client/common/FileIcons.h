#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>

// Thumbnails of radiometric and picture files and the sequence-file header test.

// The picture at `path` scaled to width x height (bilinear), with the video mark when
// videoFlag is 1; a null icon when the file cannot be read as a picture.
QIcon MakeFileIcon(const QString &path, int width, int height, int videoFlag);

// True when `header` (the 256-byte head of a ".seq" file) starts with the words 9084, 8369.
bool IsSeqFileHeader(const uint8_t *header);
