#include "OldFileCleaner.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

OldFileCleaner::OldFileCleaner() = default;

OldFileCleaner::~OldFileCleaner() = default;

QStringList OldFileCleaner::run(const Job &job)
{
    QStringList removed;
    if (job.folder.isEmpty() || !job.now.isValid())
        return removed;
    // Calendar days, as the Windows clean-up counted them: a file changed on or before this
    // date is old enough, whatever the time of day.
    const QDate lastOldDay = job.now.date().addDays(-job.days);
    QDirIterator it(job.folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString filePath = it.next();
        const QFileInfo info = it.fileInfo();
        const QString fileName = info.fileName();
        if (!fileName.startsWith(job.prefix) || !fileName.endsWith(job.suffix)
            || fileName.size() < job.prefix.size() + job.suffix.size())
            continue;
        if (info.lastModified().date() > lastOldDay)
            continue;
        if (QFile::remove(filePath))
            removed << filePath;
    }
    return removed;
}

void OldFileCleaner::post(const Job &job)
{
    m_queue.post([job] { run(job); });
}

void OldFileCleaner::waitForIdle() { m_queue.waitForIdle(); }
