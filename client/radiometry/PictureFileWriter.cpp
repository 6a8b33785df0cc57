#include "PictureFileWriter.h"

#include "AtomicFileWrite.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

PictureFileWriter &PictureFileWriter::instance()
{
    static PictureFileWriter writer;
    return writer;
}

PictureFileWriter::PictureFileWriter()
{
    // One thread: writes to one path land in the order they were queued.
    m_pool.setMaxThreadCount(1);
}

PictureFileWriter::~PictureFileWriter() { waitForAll(); }

QString PictureFileWriter::keyOf(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

QFuture<bool> PictureFileWriter::write(const QString &path, const QByteArray &bytes, qint64 length)
{
    if (length < 0 || length > bytes.size())
        length = bytes.size();
    const QString key = keyOf(path);
    {
        QMutexLocker lock(&m_mutex);
        ++m_pending[key];
    }
    return QtConcurrent::run(&m_pool,
                             [this, key, path, bytes, length] { return writeNow(key, path, bytes, length); });
}

bool PictureFileWriter::writeNow(const QString &key, const QString &path, const QByteArray &bytes, qint64 length)
{
    QString error;
    const bool ok =
        AtomicFileWrite::writeViaTemp(path, path + QStringLiteral(".tmp"), bytes.constData(), length, &error);
    if (!ok)
        qWarning().noquote()
            << QStringLiteral("Reruvere-VID: Saving picture failed, previous file kept: %1 (%2)").arg(path, error);
    QMutexLocker lock(&m_mutex);
    auto it = m_pending.find(key);
    if (it != m_pending.end() && --it.value() <= 0)
        m_pending.erase(it);
    m_ended.wakeAll();
    return ok;
}

void PictureFileWriter::waitFor(const QString &path)
{
    const QString key = keyOf(path);
    QMutexLocker lock(&m_mutex);
    while (m_pending.contains(key))
        m_ended.wait(&m_mutex);
}

void PictureFileWriter::waitForAll()
{
    {
        QMutexLocker lock(&m_mutex);
        while (!m_pending.isEmpty())
            m_ended.wait(&m_mutex);
    }
    m_pool.waitForDone();
}
