#pragma once

#include "SeqFileFormat.h"

#include <QFile>
#include <QString>

#include <functional>

// Writes a sequence into "<target>.tmp" and only then renames it over the target, so the
// file being replaced (possibly still mapped by the reader that feeds the frames) is never
// truncated and survives a failed write or rename whole. The header is written first and
// written again at the end with the number of frames actually appended.
class SeqFileWriter
{
public:
    // The rename step (POSIX rename: replaces the target atomically); tests replace it.
    using Renamer = std::function<bool(const QString &from, const QString &to, QString *error)>;
    static void setRenamer(Renamer renamer);

    explicit SeqFileWriter(const QString &target);
    ~SeqFileWriter(); // an unfinished temporary file is removed

    QString tempPath() const { return m_temp.fileName(); }
    bool open(const SeqFileHeader &header);
    bool append(const uint8_t *block, int64_t length);
    int32_t frames() const { return m_frames; }
    // Final header with the frame count, flush to disk and close. The rename is separate so
    // the caller can release its mapping of the target in between.
    bool finish();
    bool commit(QString *error);

private:
    QString m_target;
    QFile m_temp;
    SeqFileHeader m_header{};
    int32_t m_frames = 0;
    bool m_ok = false;
    bool m_finished = false;
};
