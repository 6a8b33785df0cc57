#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Thumbnail of a sequence from its first frame, read from at most the first 5 MiB of the
// file, with the video mark; an empty icon when the file is not a sequence or its first
// frame cannot be decoded. GUI thread only.
QIcon MakeSeqFileIcon(const QString &path, int width, int height);
// The same as a picture (null for an empty icon); safe on any thread (each thread keeps one
// decoded picture for all its calls).
QImage MakeSeqFileImage(const QString &path, int width, int height);

// Lets the file library's thumbnails (which sit below the sequence code) use MakeSeqFileIcon.
// Called once at start-up.
void InstallSeqFileIcons();
