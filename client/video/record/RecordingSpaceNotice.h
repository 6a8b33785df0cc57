#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <mutex>

// Whether the recording folders have room (RecordingSpaceGuard's limit), as the recorders
// last found it. A recorder reports every attempt from its own thread; only a change is
// logged and signalled, so a disk that stays full is said once, not at every retry.
class RecordingSpaceNotice : public QObject
{
    Q_OBJECT
public:
    static RecordingSpaceNotice &instance();

    // From any thread: what the last attempt to record into `folder` found.
    void report(const QString &folder, bool enough);
    // The folders whose last report said there is no room.
    QStringList lowFolders() const;

    // What the operator is told when `folder` runs out of room or has room again.
    static QString text(const QString &folder, bool enough);

signals:
    // A folder ran out of room (`enough` false) or has room again; emitted on the reporting
    // thread, so receivers on the GUI thread get it queued.
    void changed(const QString &folder, bool enough);

private:
    RecordingSpaceNotice() = default;

    mutable std::mutex m_lock;
    QMap<QString, bool> m_enough;
};
