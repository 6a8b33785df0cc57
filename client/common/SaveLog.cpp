#include "SaveLog.h"

#include "AppPaths.h"
#include "DebugOutput.h"
#include "SendLog.h"
#include "UserTextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <atomic>
#include <mutex>

namespace {
// The process-wide log lock: the whole writing of one message, file switch included, and
// every change of the writer's settings happen under it.
std::mutex g_logLock;

// Set while this thread is inside the writer. A message raised there (a Qt warning from the
// file or process classes, or from a replaced service) would come back into the handler and
// wait for the lock this thread already holds; it goes to the debugger output instead.
thread_local bool t_insideWriter = false;

std::atomic<bool> g_writerGone{false};

struct InsideWriter
{
    InsideWriter() { t_insideWriter = true; }
    ~InsideWriter() { t_insideWriter = false; }
};

struct SaveLogHolder
{
    SaveLog *writer = nullptr;
    ~SaveLogHolder()
    {
        g_writerGone = true;
        // The network output goes first, then the writer.
        SendLog::destroyInstance();
        delete writer;
        writer = nullptr;
    }
};

QString programFilePath()
{
    // QCoreApplication::applicationFilePath warns when no application object exists, and a
    // warning here could come back into the writer being built; ask /proc instead then.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QString programBaseName()
{
    const QString filePath = programFilePath();
    const QString last = filePath.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0);
}

// The free-space rule: the byte count is scaled three times by 1/1024 in single precision and
// must then be strictly above 2.0, so exactly 2 GiB, and 2 GiB plus 128 bytes (which rounds to
// 2.0 as a float), are not enough.
bool moreThanTwoGiB(quint64 bytes)
{
    float amount = static_cast<float>(bytes);
    for (int i = 0; i < 3; ++i)
        amount *= 0.0009765625f;
    return amount > 2.0f;
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

qint64 storageAvailable(const QString &folder)
{
    if (folder.isEmpty())
        return -1;
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}
}

SaveLog *SaveLog::instance()
{
    // The function-local static gives a once-only, thread-safe creation.
    static SaveLogHolder holder{new SaveLog};
    return holder.writer;
}

SaveLog::SaveLog()
    : file(new QFile(this))
    , path(AppPaths::appDir())
    , name(programBaseName())
{
    connect(this, &SaveLog::send, SendLog::instance(), &SendLog::send);
}

SaveLog::~SaveLog()
{
    // Hand the message stream back to Qt if it still points here.
    const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    if (previous != logMessageHandler)
        qInstallMessageHandler(previous);
    std::lock_guard<std::mutex> guard(g_logLock);
    file->close();
}

QString SaveLog::getPath() const
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return path;
}

QString SaveLog::getName() const
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return name;
}

QString SaveLog::getCurrentFileName() const
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return currentFileName;
}

bool SaveLog::getToNet() const
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return toNet;
}

bool SaveLog::isFileOpen() const
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return file->isOpen();
}

void SaveLog::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    m_clock = std::move(clock);
}

void SaveLog::setLauncher(Launcher launcher)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    m_launcher = std::move(launcher);
}

void SaveLog::setAvailableBytes(AvailableBytes availableBytes)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    m_availableBytes = std::move(availableBytes);
}

void SaveLog::setCleaner(Cleaner cleaner)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    m_cleaner = std::move(cleaner);
}

void SaveLog::waitForCleanUp()
{
    m_oldFiles.waitForIdle();
}

void SaveLog::start()
{
    qInstallMessageHandler(logMessageHandler);
}

void SaveLog::stop()
{
    qInstallMessageHandler(nullptr);
}

void SaveLog::save(const QString &message)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    InsideWriter inside;
    if (toNet)
        return;

    // One reading of the clock names the file and stamps the line, so a line stamped
    // 23:59:59 always lands in that day's file.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // One formatting gives both the date of the file name and the stamp of the line.
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString fileName = QStringLiteral("%1/%2_log_%3.csv").arg(path, name, stamp.left(10));
    if (fileName != currentFileName)
        openFile(fileName, now);

    if (!file->isOpen())
        return; // the open failed: dropped until the name changes

    QString line = QLatin1Char('[') + stamp + QStringLiteral("],") + message + QLatin1Char('\n');
    if (m_droppedLines > 0)
        line.prepend(QStringLiteral("[%1],Reruvere-VID: %2 log line(s) before this one could not be written\n")
                         .arg(stamp)
                         .arg(m_droppedLines));
    // Text-mode writing: every line feed, also one inside the message, becomes CR LF.
    line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // One write per line on an unbuffered file: the line is on disk when save returns. A full
    // disk takes only part of it; that part is cut off again, so the file holds whole lines.
    const QByteArray bytes = UserTextFile::encode(line);
    const qint64 end = file->size();
    if (file->write(bytes) != bytes.size()) {
        file->resize(end);
        file->unsetError();
        ++m_droppedLines;
        return;
    }
    m_droppedLines = 0;
}

void SaveLog::openFile(const QString &fileName, const QDateTime &now)
{
    currentFileName = fileName;
    file->close();
    file->setFileName(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return; // no clean-up either; tried again when the name changes

    // Old log files of this program only, in the log folder and its sub-folders. The folder
    // is the application folder, whose sub-folders hold the user's library and exported CSV
    // data, so nothing but "<name>_log_*.csv" is ever touched. The worker does the deleting
    // so logging never waits for it.
    OldFileCleaner::Job job;
    job.folder = path;
    job.prefix = name + QStringLiteral("_log_");
    job.suffix = QStringLiteral(".csv");
    job.days = OldLogDays;
    job.now = now;
    if (m_cleaner)
        m_cleaner(job);
    else
        m_oldFiles.post(job);

    DebugOutput::write("Reruvere-VID: The log file was opened successfully. And Try to Delete Old Log Files\n");
}

void SaveLog::setToNet(bool value)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    toNet = value;
}

void SaveLog::setPath(const QString &value)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    path = value;
}

void SaveLog::setName(const QString &value)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    name = value;
}

void SaveLog::OpenExplore()
{
    QString folder;
    Launcher launcher;
    {
        std::lock_guard<std::mutex> guard(g_logLock);
        folder = path;
        launcher = m_launcher;
    }
    if (folder.isEmpty())
        return;
    if (!launcher)
        launcher = startDetached;
    // The folder is one argument of the file manager's opener, never part of a command line.
    launcher(QStringLiteral("xdg-open"), {QDir::toNativeSeparators(folder)});
}

bool SaveLog::GetDiskByteAvailable(const QString &folder)
{
    AvailableBytes availableBytes;
    {
        std::lock_guard<std::mutex> guard(g_logLock);
        availableBytes = m_availableBytes;
    }
    const qint64 bytes = availableBytes ? availableBytes(folder) : storageAvailable(folder);
    if (bytes < 0)
        return false;
    return moreThanTwoGiB(static_cast<quint64>(bytes));
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context)
    if (t_insideWriter || g_writerGone) {
        // A message raised by the writer itself, or one after it is gone at exit.
        DebugOutput::write(message.toLocal8Bit() + '\n');
        return;
    }
    // Qt ends the process right after a fatal message: it also goes to the debugger output,
    // so it is seen even when no log file could be opened.
    if (type == QtFatalMsg)
        DebugOutput::write(message.toLocal8Bit() + '\n');
    SaveLog *writer = nullptr;
    {
        InsideWriter inside; // a message raised while the writer is being built
        writer = SaveLog::instance();
    }
    writer->save(QStringLiteral("%1").arg(message));
}
