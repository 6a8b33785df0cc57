#pragma once
// One AVI recording file (MPEG-4 v2, "MP42") written through OpenCV's FFmpeg writer, which
// does not tell of failed writes. Before every picture the free space of the file's drive
// is looked at: when what is left could not take the picture and the file's end (its
// index), the file ends there, whole. Should the disk fill anyway (another program took the
// room), the file is mended on Close to play up to its last whole picture (AviFileRepair).
#include "OpenCvVideoWriter.h"

#include <QString>

#include <opencv2/core.hpp>

#include <cstdint>

class AviRecordingFile
{
public:
    // Throws what cv::VideoWriter::open throws.
    bool Open(const QString &path, double fps, int width, int height);
    bool IsOpen() const { return writer.isOpened(); }
    // Writes one BGR picture of the file's size. False, and nothing written, when the disk
    // has no room left for it: the recording ends (Close).
    bool Write(const cv::Mat &frame);
    // Finishes the file; one that could not be finished is mended, and either is logged.
    void Close();

    // The recording ended because the disk was full.
    bool OutOfSpace() const { return outOfSpace; }
    // Pictures written; after Close the pictures the file holds.
    int64_t Pictures() const { return pictures; }

private:
    bool room();

    OpenCvVideoWriter writer;
    QString path;
    QString folder;
    int64_t frameBound = 0;  // bytes a picture may take at most, before any was seen
    int64_t pictures = 0;
    int64_t lastSize = 0;
    int64_t largestStep = 0;
    bool outOfSpace = false;
};
