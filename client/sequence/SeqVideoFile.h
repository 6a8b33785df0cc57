#pragma once

#include "JpgPlusImg.h"
#include "SeqFileFormat.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

// A sequence held whole: read into memory (LoadFile) or mapped as one private read-only map
// (MapFile). Frame pointers point into those bytes and are dropped whenever either is
// replaced. Writing goes through a temporary file renamed over the target after the mapping
// is released, so writing back the file it maps is safe. GUI thread only.
class SeqVideoFile
{
public:
    SeqVideoFile();
    ~SeqVideoFile();
    SeqVideoFile(const SeqVideoFile &) = delete;
    SeqVideoFile &operator=(const SeqVideoFile &) = delete;

    bool LoadFile(const QString &path);
    bool MapFile(const QString &path);
    bool WriteSeqFile(const QString &path, JpgPlusImg *image);
    void Clear();

    int GetFrameCount() const { return int(m_frames.size()); }
    int GetCurrentIndex() const { return m_currentFrame; }
    void SetCurrentIndex(int index);
    JpgPlusImg *FrameAt(int index);
    JpgPlusImg *CurrentFrame() { return FrameAt(m_currentFrame); }
    void SetPalette(int index) { m_header.setPalette(index); }
    void SetEmissivity(float value) { m_header.setEmissivity(value); }
    void SetBackgroundTemper(float celsius) { m_header.setReflected(celsius); }
    void SetDistant(int distanceX10) { m_header.setDistance(distanceX10); }
    const SeqFileHeader &Header() const { return m_header; }

private:
    struct Frame
    {
        const uint8_t *block;
        uint32_t length;
    };
    void release();
    // Lists the frames of the bytes: steps by the length word from every position, listing
    // those that are whole blocks; ends where a step would not move forward or leave the data.
    void listFrames(const uint8_t *data, int64_t size);

    std::vector<Frame> m_frames;
    JpgPlusImg m_frame;
    SeqFileHeader m_header{};
    int m_currentFrame = -1;
    QByteArray m_loaded;
    QFile m_file;
    uchar *m_mapping = nullptr;
};
