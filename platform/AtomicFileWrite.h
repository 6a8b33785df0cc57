#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Whole-file writes that never leave a truncated or half-written file in place: the new
// contents go to a temporary file first and replace the target by a rename only when every
// byte was written and flushed. A failing write leaves the old file as it was.
namespace AtomicFileWrite {

// Writes the bytes to an opened QSaveFile and commits it. A write or flush error cancels the
// save before the commit (QSaveFile alone would rename a short file over the good one when
// the error only shows at the final flush). False on any failure; `error` gets the reason.
bool commit(QSaveFile &file, const QByteArray &bytes, QString *error = nullptr);

// Writes the bytes to `tempPath` (created or truncated), flushes it to disk, closes it and
// renames it over `path` in one step. On a failure before the rename the temporary file is
// removed and `path` is untouched; false with the reason in `error`.
bool writeViaTemp(const QString &path, const QString &tempPath, const char *data, qint64 size,
                  QString *error = nullptr);

} // namespace AtomicFileWrite
