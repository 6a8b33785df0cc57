#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

class QSaveFile;

// Whole-file writes that never leave a truncated or half-written file in place: the new
// contents go to a temporary file first and replace the target by a rename only when every
// byte was written, flushed and synced to disk. A failing write leaves the old file as it was.
namespace AtomicFileWrite {

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. The file gets
// `permissions` when they are not zero. `beforeReplace`, when given, runs once the new contents
// are safely on disk and just before the rename; returning false cancels the save. False on
// any failure, with the reason in `error`; the old file is then untouched.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                 QFileDevice::Permissions permissions = {},
                 const std::function<bool()> &beforeReplace = {});

// Writes the bytes to an opened QSaveFile and finishes it as finish() does.
bool commit(QSaveFile &file, const QByteArray &bytes, QString *error = nullptr);

// Ends a save streamed into an opened QSaveFile: flushes, syncs to disk and commits. A write,
// flush or sync error cancels the save before the commit (QSaveFile alone renames a short
// file over the good one when the error only shows at its final flush, and ignores a failed
// sync). False on any failure; `error` gets the reason.
bool finish(QSaveFile &file, QString *error = nullptr, const std::function<bool()> &beforeReplace = {});

// Writes the bytes to `tempPath` (created or truncated), flushes it to disk, closes it and
// renames it over `path` in one step. On a failure before the rename the temporary file is
// removed and `path` is untouched; false with the reason in `error`.
bool writeViaTemp(const QString &path, const QString &tempPath, const char *data, qint64 size,
                  QString *error = nullptr);

} // namespace AtomicFileWrite
