#pragma once

#include "DebugOutput.h"
#include "SaveLog.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <mutex>
#include <vector>

// Captures what goes to the debugger output while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        DebugOutput::setHook([this](const QByteArray &text) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_texts << text;
        });
    }
    ~DebugCapture() { DebugOutput::setHook({}); }

    QList<QByteArray> texts() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_texts;
    }

private:
    mutable std::mutex m_lock;
    QList<QByteArray> m_texts;
};

// Records the clean-up jobs the writer starts instead of doing them.
class CleanUpRecorder
{
public:
    SaveLog::Cleaner cleaner()
    {
        return [this](const OldFileCleaner::Job &job) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_jobs.push_back(job);
        };
    }
    std::vector<OldFileCleaner::Job> jobs() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_jobs;
    }

private:
    mutable std::mutex m_lock;
    std::vector<OldFileCleaner::Job> m_jobs;
};

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Puts the process-wide writer back into a neutral state after a test.
inline void resetWriter(const QString &neutralFolder)
{
    SaveLog *log = SaveLog::instance();
    log->stop();
    log->setToNet(false);
    log->setClock({});
    log->setLauncher({});
    log->setAvailableBytes({});
    log->setCleaner({});
    log->waitForCleanUp();
    log->setPath(neutralFolder);
}
