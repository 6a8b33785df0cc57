#pragma once

#include "UpgradeTiming.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

class ChannelOwnerSession;

// The one-shot upgrade server: listens on a free port, announces it with the file size
// through the owner's command channel (COMMAND_BEGIN_UPGRADE), accepts the camera's
// connection and streams the upgrade file to it block by block. Only the camera's address
// is accepted: anyone else could otherwise pull the firmware.
class UpgradeTcpThread : public QThread
{
    Q_OBJECT
public:
    explicit UpgradeTcpThread(QObject *parent = nullptr);
    ~UpgradeTcpThread() override;

    // Intervals; set before the thread starts.
    void setTiming(const UpgradeTiming &timing);

    void setOwner(ChannelOwnerSession *owner) { m_owner.store(owner); }
    void setFilePath(const QString &path);
    void setBlockSize(int bytes) { m_blockSize.store(bytes > 0 ? bytes : 1); }
    void setFileSize(uint32_t bytes) { m_fileSize.store(bytes); }
    // Finds a port that binds from a random start in 30000..49999 up to 59999 and stores it.
    bool pickFreePort();
    uint16_t port() const { return m_port.load(); }

    void startUpgrade();
    // Clearing a set flag tells the camera to stop (COMMAND_STOP_UPGRADE) and reports
    // progress 0; the transfer ends before its next block.
    void setRunFlag(bool flag);
    bool runFlag() const { return m_runFlag.load(); }
    // Stops a running upgrade and waits for the thread to end.
    void stopUpgrade();

    // Observations of the current or last run.
    bool listening() const { return m_listening.load(); }
    uint64_t refusedConnections() const { return m_refused.load(); }

signals:
    void signal_CurrentProgress(int blocks);
    void signal_LockSoftware(bool lock);

protected:
    void run() override;

private:
    QString filePath() const;
    int stopWaitMs() const;
    // Waits until `fd` is readable (or writable) for at most `ms`, in poll steps; false on
    // time-out or when the run flag falls.
    bool waitSteps(int fd, bool writable, int ms) const;

    std::atomic<bool> m_runFlag{false};
    std::atomic<ChannelOwnerSession *> m_owner{nullptr};
    std::atomic<uint16_t> m_port{0};
    std::atomic<int> m_blockSize{1024};
    std::atomic<uint32_t> m_fileSize{0};
    std::atomic<bool> m_listening{false};
    std::atomic<uint64_t> m_refused{0};
    mutable std::mutex m_mutex; // path and timing
    QString m_filePath;
    UpgradeTiming m_timing;
    UpgradeTiming m_runTiming;
};
