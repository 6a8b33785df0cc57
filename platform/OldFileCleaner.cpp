#include "OldFileCleaner.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

OldFileCleaner::OldFileCleaner() = default;

OldFileCleaner::~OldFileCleaner()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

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
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop)
            return;
        m_jobs.push_back(job);
        if (!m_worker.joinable())
            m_worker = std::thread(&OldFileCleaner::loop, this);
    }
    m_wake.notify_one();
}

void OldFileCleaner::waitForIdle()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_idle.wait(guard, [this] { return m_jobs.empty() && !m_busy; });
}

void OldFileCleaner::loop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            break;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_busy = true;
        guard.unlock();
        run(job);
        guard.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}
