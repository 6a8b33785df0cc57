#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdint>

// Thumbnails of radiometric and picture files.

// The picture at `path` scaled to width x height (bilinear), with the video mark when
// videoFlag is 1; a null icon when the file cannot be read as a picture. A ".seq" file gets
// the thumbnail of its first frame from the sequence code (always with the video mark).
QIcon MakeFileIcon(const QString &path, int width, int height, int videoFlag);
// The same as a picture (null for a null icon); safe on any thread.
QImage MakeFileImage(const QString &path, int width, int height, int videoFlag);

// The sequence thumbnail maker (safe on any thread), registered at start-up by the sequence
// code, which sits above this library; without one a sequence has no thumbnail.
using SeqFileIconMaker = QImage (*)(const QString &path, int width, int height);
void setSeqFileIconMaker(SeqFileIconMaker maker);
