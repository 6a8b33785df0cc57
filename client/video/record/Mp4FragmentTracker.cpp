/*
 * Remembers where the header and the last whole fragment end, and counts the video samples up to
 * there. Growth of the file across a sample moves that mark forward. The first write error is kept
 * and stops the counting, and Finish then cuts the file at the mark.
 */
#include "Mp4FragmentTracker.h"

#include <QFile>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <cerrno>

bool Mp4FragmentTracker::OutOfSpace() const
{
    return error == ENOSPC || error == EDQUOT;
}

bool Mp4FragmentTracker::noteError(AVIOContext *pb)
{
    if (!pb || pb->error >= 0)
        return false;
    if (!error)
        error = AVUNERROR(pb->error);
    return true;
}

void Mp4FragmentTracker::HeaderWritten(AVIOContext *pb)
{
    *this = Mp4FragmentTracker();
    if (!pb)
        return;
    avio_flush(pb);
    if (noteError(pb))
        return;
    headerEnd = wholeEnd = avio_tell(pb);
}

bool Mp4FragmentTracker::SampleWritten(AVIOContext *pb, int rc, bool isVideo)
{
    if (error || noteError(pb))
        return false;
    // A refused sample leaves the file as it was.
    if (rc >= 0) {
        const int64_t at = avio_tell(pb);
        if (at != wholeEnd) {
            // The fragment just written holds every sample before this one.
            wholeEnd = at;
            // The counter does not include the sample in hand yet: if the file grows while the
            // 51st picture is taken, wholeVideo becomes 50.
            wholeVideo = video;
        }
        if (isVideo)
            ++video;
    }
    return true;
}

bool Mp4FragmentTracker::TrailerWritten(AVIOContext *pb)
{
    if (error)
        return false;
    if (pb)
        avio_flush(pb);
    if (noteError(pb))
        return false;
    trailerDone = true;
    return true;
}

int64_t Mp4FragmentTracker::Finish(const QString &path)
{
    if (trailerDone) {
        holds = video > 0 || wholeEnd > headerEnd;
        return video;
    }
    // wholeEnd is still 0 when the header itself failed, so nothing is cut then.
    if (error && wholeEnd > 0)
        QFile::resize(path, wholeEnd);
    holds = wholeEnd > headerEnd;
    return wholeVideo;
}
