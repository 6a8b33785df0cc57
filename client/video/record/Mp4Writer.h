#pragma once
// A small MP4 writer over libavformat with the calls the recorders need: create a file,
// add an H.264 track and an A-law track, hand over the H.264 parameter sets, write
// samples with their durations and sync flags, close. The file header is written with
// the first video sample, once the parameter sets are known (they go into the avcC
// record); samples of any track before that are refused. Files are fragmented (a
// fragment per key frame or per second), so one cut off by a crash still plays. A write
// that fails (a full disk) ends the file: nothing more is written, and Close cuts the file
// back to its last whole fragment, so it plays up to the last picture it holds.
#include "Mp4FragmentTracker.h"

#include <QString>

#include <cstdint>
#include <vector>

struct AVFormatContext;

class Mp4Writer
{
public:
    // Mp4 is the plain MP4 muxer; Mov is needed as soon as the file carries A-law audio,
    // which the MP4 muxer refuses. Both write the name they are given.
    enum class Container { Mp4, Mov };

    Mp4Writer() = default;
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer &) = delete;
    Mp4Writer &operator=(const Mp4Writer &) = delete;

    // Opens the file for writing; false (and nothing created) when it cannot be opened.
    bool Create(const QString &path, Container container);
    // Track ids from 0; -1 on failure or after the header is written.
    int AddH264Track(int timeScale, int width, int height);
    int AddALawTrack(int sampleRate);
    // Raw NAL units without start code; repeated identical sets are kept once.
    void AddSequenceParameterSet(const uint8_t *nal, int length);
    void AddPictureParameterSet(const uint8_t *nal, int length);
    bool HasParameterSets() const { return !sps.empty() && !pps.empty(); }
    // One sample of `duration` ticks of the track's time scale, placed after the previous
    // one. Video samples are length-prefixed NAL units (4 bytes, big-endian).
    bool WriteSample(int track, const uint8_t *data, int length, int64_t duration, bool sync);
    // Writes the trailer; a file that never got a sample is removed. True when a file
    // with samples remains.
    bool Close();

    bool IsOpen() const { return context != nullptr; }
    bool HeaderWritten() const { return headerWritten; }
    int64_t SamplesWritten() const { return samples; }
    // The file could not be written; every later sample is refused. Kept after Close.
    bool WriteFailed() const { return fragments.Failed(); }
    // Whether that was a full disk (or quota).
    bool OutOfSpace() const { return fragments.OutOfSpace(); }
    // Video samples the last closed file holds.
    int64_t VideoSamplesKept() const { return keptVideo; }

private:
    struct Track
    {
        int stream = -1;
        int timeScale = 1;
        bool video = false;
        int64_t nextDts = 0;
    };
    bool writeHeader();
    std::vector<uint8_t> avcConfiguration() const;
    void release();

    AVFormatContext *context = nullptr;
    QString filePath;
    std::vector<Track> tracks;
    std::vector<std::vector<uint8_t>> sps;
    std::vector<std::vector<uint8_t>> pps;
    bool headerWritten = false;
    bool failed = false;
    int64_t samples = 0;
    Mp4FragmentTracker fragments;
    int64_t keptVideo = 0;
};
