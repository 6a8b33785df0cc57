#pragma once
// Follows a fragmented MP4 (empty moov, a fragment per key frame or per second, flushed
// after every sample) while it is written, so that a file whose writes start failing (a
// full disk) can be cut back to its last whole fragment: the muxer writes a fragment in one
// go just before it takes the first sample of the next, so when the file grew during a
// sample, everything handed over before that sample is on the disk.
#include <QString>

#include <cstdint>

struct AVIOContext;

class Mp4FragmentTracker
{
public:
    // After the header: what is in the file so far is whole.
    void HeaderWritten(AVIOContext *pb);
    // After one sample went to the muxer (`rc` its answer). False once the file could not be
    // written; a muxer's refusal of one sample (rc < 0, the file fine) is no write failure.
    bool SampleWritten(AVIOContext *pb, int rc, bool video);
    // After the trailer: false when it could not be written whole.
    bool TrailerWritten(AVIOContext *pb);

    bool Failed() const { return error != 0; }
    // errno of the first failed write.
    int Errno() const { return error; }
    bool OutOfSpace() const;
    // After the output was closed: a file whose writes failed is cut back to its last whole
    // fragment. The video samples the file holds.
    int64_t Finish(const QString &path);
    // Whether the file holds a fragment (valid after Finish).
    bool HoldsSamples() const { return holds; }

private:
    bool noteError(AVIOContext *pb);

    int error = 0;
    bool trailerDone = false;
    bool holds = false;
    int64_t headerEnd = 0;
    int64_t wholeEnd = 0;   // file size at the end of the last whole fragment
    int64_t wholeVideo = 0; // video samples up to there
    int64_t video = 0;      // video samples handed over
};
