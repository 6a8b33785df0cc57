#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWaitCondition>

// Durable picture file writes off the caller's thread: the bytes go to the path with ".tmp"
// appended, are flushed to disk and renamed over the path, on one worker thread in the order
// they were queued. Until a queued write has ended its path counts as pending; readers wait
// for it (waitFor) so nothing reads a file that is still being written. A failed write is
// logged and leaves the previous file as it was; its future says false.
class PictureFileWriter
{
public:
    // The program-wide writer; its destruction at exit waits for every queued write.
    static PictureFileWriter &instance();

    PictureFileWriter();
    ~PictureFileWriter();
    PictureFileWriter(const PictureFileWriter &) = delete;
    PictureFileWriter &operator=(const PictureFileWriter &) = delete;

    // Writes the first `length` bytes (all when negative) of the array.
    QFuture<bool> write(const QString &path, const QByteArray &bytes, qint64 length = -1);
    // Returns once no write to the path is queued or running.
    void waitFor(const QString &path);
    void waitForAll();

private:
    bool writeNow(const QString &key, const QString &path, const QByteArray &bytes, qint64 length);
    static QString keyOf(const QString &path);

    QThreadPool m_pool;
    QMutex m_mutex;
    QWaitCondition m_ended;
    QHash<QString, int> m_pending;
};
