#pragma once

#include "JpgPlusImg.h"
#include "SeqFileFormat.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

// A sequence opened for the image analysis editor: mapped one window at a time (windows
// start every 200 MiB and map 205 MiB, so a block of up to 5 MiB starting in a window's first
// 200 MiB lies wholly in it), the offset of every frame listed, one frame decoded at a time
// with the sequence header applied. Maps are private and read-only; a rewrite goes through a
// temporary file renamed over the original after the mapping is gone. GUI thread only.
class SeqVideoMap : public QObject
{
    Q_OBJECT
public:
    static constexpr int64_t WindowStride = 209715200; // 200 MiB
    static constexpr int64_t WindowSize = 214958080;   // 205 MiB

    explicit SeqVideoMap(QObject *parent = nullptr);
    ~SeqVideoMap() override;

    bool OpenSeqFile(const QString &path);
    void Close();
    int GetFrameCount() const { return int(m_offsets.size()); }
    int GetCurrentIndex() const { return m_currentFrame; }
    int SetCurrentIndex(int index);
    JpgPlusImg *FrameAt(int index);
    JpgPlusImg *CurrentFrame() { return FrameAt(m_currentFrame); }
    void SetPalette(int index) { m_header.setPalette(index); }
    void SetEmissivity(float value) { m_header.setEmissivity(value); }
    void SetBackgroundTemper(float celsius) { m_header.setReflected(celsius); }
    void SetDistant(int distanceX10) { m_header.setDistance(distanceX10); }
    bool WriteSeqFile(const QString &path, JpgPlusImg *image);
    void MapSegment(int index);

    // Inspection for the editor and tests.
    const SeqFileHeader &Header() const { return m_header; }
    int WindowCount() const { return m_windowCount; }
    int CurrentWindow() const { return m_currentWindow; }
    int MappedLength() const { return m_mappedLength; }
    int64_t FrameOffset(int index) const { return m_offsets.at(size_t(index)); }
    bool IsRewriting() const { return m_rewriting; }

signals:
    void signal_CurrentProgress(double fraction);

private:
    void unmapWindow();
    void closeNow();
    // Lists the blocks of the mapped window from `position` (relative to the window).
    void listWindow(int64_t position, bool *success);

    SeqFileHeader m_header{};
    JpgPlusImg m_frame;
    QFile m_file;
    uchar *m_mapped = nullptr;
    int m_mappedLength = 0;
    int m_currentWindow = -1;
    int m_windowCount = 0;
    int64_t m_fileSize = 0;
    int m_currentFrame = -1;
    std::vector<int64_t> m_offsets;
    bool m_rewriting = false;
};
