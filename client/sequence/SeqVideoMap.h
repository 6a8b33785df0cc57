#pragma once

#include "JoinableWorker.h"
#include "JpgPlusImg.h"
#include "SeqFileFormat.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A sequence opened for the image analysis editor: mapped one window at a time (windows
// start every 200 MiB and map 205 MiB, so a block of up to 5 MiB starting in a window's first
// 200 MiB lies wholly in it), the offset of every frame listed, one frame decoded at a time
// with the sequence header applied. Maps are private and read-only; a rewrite goes through a
// temporary file renamed over the original after the mapping is gone. GUI thread only; the
// rewrite started by StartWriteSeqFile runs on a worker with a reader and copies of its own.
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
    // Rewrites the sequence here and returns when it is done (tests and tools).
    bool WriteSeqFile(const QString &path, JpgPlusImg *image);
    // Rewrites the sequence on a worker and returns at once: the worker reads the frames through
    // a mapping of its own, writes them with the items of `image` (copied now) into frame 0,
    // renames the new file over `path` and lists it. This map then maps it and says so with
    // signal_SeqFileWritten. The job keeps its own copies, so the map may go meanwhile: the
    // file is still replaced whole or not at all. False (nothing started) during a rewrite.
    bool StartWriteSeqFile(const QString &path, const JpgPlusImg *image);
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
    // A rewrite started by StartWriteSeqFile ended: `written` when the new file replaced the
    // old one, `readable` when the file now at the path (new or old) was listed and is mapped.
    void signal_SeqFileWritten(bool written, bool readable);

private:
    // What a listing found: enough to map and read the file again on another object.
    struct Listing
    {
        QString path;
        SeqFileHeader header{};
        std::vector<int64_t> offsets;
        int64_t fileSize = 0;
        int windowCount = 0;
        int currentFrame = -1;
        int currentWindow = -1;
    };
    using Progress = std::function<void(int done, int count)>;

    explicit SeqVideoMap(bool quiet);
    Listing listing() const;
    // Opens the listed file and takes the listing over, mapping no window.
    bool adopt(const Listing &from);
    // OpenSeqFile's walk over every window, without mapping the first one at the end.
    bool listFile(const QString &path, const Progress &progress);
    // The rewrite itself, reading the frames from `reader`, which is closed before the rename.
    static bool rewrite(SeqVideoMap &reader, const QString &path, const JpgPlusImg *image,
                        const Progress &progress);
    // The progress signal, and with `tip` the percentage in the tip dialog when there is one.
    void reportProgress(int done, int count, bool tip);
    void rewriteEnded(bool written, bool readable, const Listing &after);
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
    bool m_quiet = false; // a worker's reader: no line of its own end
    std::unique_ptr<JoinableWorker> m_worker; // the last rewrite's
};
