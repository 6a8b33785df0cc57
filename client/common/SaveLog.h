#pragma once

#include "OldFileCleaner.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;

// The log writer: one process-wide object that turns Qt's message stream into daily log files
// "<folder>/<program>_log_<yyyy-MM-dd>.csv", one line "[yyyy-MM-dd hh:mm:ss],message" per
// message, CR LF line ends, in UTF-8 so grep and editors read them. Messages may come from
// any thread; one process-wide lock serialises the writing.
class SaveLog : public QObject
{
    Q_OBJECT
public:
    // Replaceable services, so tests can fix the time, see which program would be started,
    // feed disk-space figures and watch or hold the old-file clean-up.
    using Clock = std::function<QDateTime()>;
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    using AvailableBytes = std::function<qint64(const QString &folder)>; // < 0: query failed
    using Cleaner = std::function<void(const OldFileCleaner::Job &job)>;

    // Old log files are deleted when their last change is this many days ago or more.
    static constexpr int OldLogDays = 30;

    // The process-wide writer, created on the first call (thread-safe).
    static SaveLog *instance();
    ~SaveLog() override;

    QString getPath() const;
    QString getName() const;
    QString getCurrentFileName() const;
    bool getToNet() const;
    bool isFileOpen() const;

    // An empty function restores the real service.
    void setClock(Clock clock);
    void setLauncher(Launcher launcher);
    void setAvailableBytes(AvailableBytes availableBytes);
    void setCleaner(Cleaner cleaner);

    // Blocks until the clean-ups started so far on the built-in worker are done.
    void waitForCleanUp();

signals:
    void send(QString message);

public slots:
    void start();
    void stop();
    void save(const QString &message);
    void setToNet(bool toNet);
    void setPath(const QString &path);
    void setName(const QString &name);
    void OpenExplore();
    bool GetDiskByteAvailable(const QString &folder);

private:
    SaveLog();
    void openFile(const QString &fileName, const QDateTime &now);

    QFile *file;
    bool toNet = false;
    QString path;
    QString name;
    QString currentFileName;
    qint64 m_droppedLines = 0; // not written since the last line that was

    Clock m_clock;
    Launcher m_launcher;
    AvailableBytes m_availableBytes;
    Cleaner m_cleaner;
    OldFileCleaner m_oldFiles;
};

// The Qt message handler that SaveLog::start installs: every message of every type goes to
// SaveLog::save unchanged (type and context are dropped).
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
