#include "AviRecordingFile.h"

#include "AviFileRepair.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {
// FFmpeg's output buffer, written only when full or at the end.
constexpr int64_t kBufferedBytes = 32 * 1024;
}

bool AviRecordingFile::Open(const QString &file, double fps, int width, int height)
{
    path = file;
    folder = QFileInfo(file).absolutePath();
    pictures = lastSize = largestStep = 0;
    outOfSpace = false;
    // An MPEG-4 picture hardly gets larger than the raw 4:2:0 one.
    frameBound = int64_t(std::max(width, 1)) * std::max(height, 1) * 3 / 2;
    return writer.open(file.toUtf8().toStdString(), OpenCvVideoWriter::fourcc('M', 'P', '4', '2'), fps,
                       cv::Size(width, height), true);
}

bool AviRecordingFile::room()
{
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return true;  // unknown: the writes tell, and Close mends
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        largestStep = std::max<int64_t>(largestStep, int64_t(st.st_size) - lastSize);
        lastSize = st.st_size;
    }
    // This picture, what waits in the buffer, and the index of every picture (16 bytes each).
    const int64_t needed = 2 * kBufferedBytes + std::max(frameBound, 2 * largestStep) + 16 * (pictures + 1) + 4096;
    return int64_t(fs.f_bavail) * int64_t(fs.f_frsize) >= needed;
}

bool AviRecordingFile::Write(const cv::Mat &frame)
{
    if (!writer.isOpened() || outOfSpace)
        return false;
    if (!room()) {
        outOfSpace = true;
        return false;
    }
    writer.write(frame);
    ++pictures;
    return true;
}

void AviRecordingFile::Close()
{
    const bool wasOpen = writer.isOpened();
    writer.release();
    if (!wasOpen)
        return;
    AviFileRepair::Result mend;
    if (!AviFileRepair::Mend(path, mend)) {
        qWarning().noquote() << "Reruvere-VID: AVI recording could not be finished:" << path;
        return;
    }
    if (mend.mended) {
        pictures = mend.pictures;
        outOfSpace = true;  // its end could not be written
    }
    if (outOfSpace || mend.mended)
        qWarning().noquote() << "Reruvere-VID: AVI recording ended early, the disk is full:" << path << "keeps"
                             << pictures << "pictures";
}
