/*
 * Checks the log writer from its first build to the clean-up of old files, plus the worker that
 * deletes them and the debug output. An environment sets up a temporary application folder before
 * the one shared SaveLog exists; a fixture then gives that object a folder, a clean-up recorder
 * and a ticking clock for each test and resets it afterwards. A saved message normally takes a
 * stamp from the clock, opens the day's file if needed, which posts a clean-up job, and ends up as
 * a CSV line whose bytes the tests compare.
 */
#include "LogTestSupport.h"
#include "TempAppDir.h"

#include "AppPaths.h"
#include "SaveLog.h"
#include "SendLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <memory>

namespace {

// The whole test program runs against a temporary application folder; the writer, built on
// first use, takes its default folder from it.
class LogWriterEnvironment : public ::testing::Environment
{
public:
    // The temporary folder has to exist before the first instance() call, which fixes the writer's
    // default path. Path and name are kept here because the fixture overwrites them later.
    void SetUp() override
    {
        appDir = std::make_unique<TempAppDir>();
        firstPath = SaveLog::instance()->getPath();
        firstName = SaveLog::instance()->getName();
    }
    void TearDown() override
    {
        resetWriter(appDir->path());
        appDir.reset();
    }
    static std::unique_ptr<TempAppDir> appDir;
    static QString firstPath;
    static QString firstName;
};
std::unique_ptr<TempAppDir> LogWriterEnvironment::appDir;
QString LogWriterEnvironment::firstPath;
QString LogWriterEnvironment::firstName;
::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new LogWriterEnvironment);

const QDateTime kMorning(QDate(2024, 3, 5), QTime(10, 0, 0));

// A clock that starts at the given time and goes one second on with every reading.
SaveLog::Clock ticking(const QDateTime &start)
{
    // The time is held by shared_ptr because a std::function may be copied: every copy goes on
    // from the same reading instead of starting again.
    auto next = std::make_shared<QDateTime>(start);
    return [next] {
        const QDateTime now = *next;
        *next = next->addSecs(1);
        return now;
    };
}

// Points the one shared writer at a fresh folder, a recorded clean-up and a clock starting at
// kMorning, so a stamp also tells how many readings came before it.
class LogWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        log = SaveLog::instance();
        log->setPath(dir.path());
        log->setName(QStringLiteral("Viewer"));
        log->setCleaner(recorder.cleaner());
        log->setClock(ticking(kMorning));
    }
    // Runs before the members are destroyed, so the writer is reset while the folder and the
    // recorder it was given still exist.
    void TearDown() override { resetWriter(LogWriterEnvironment::appDir->path()); }

    QString logFile(const QString &date) const
    {
        return dir.path() + QStringLiteral("/Viewer_log_") + date + QStringLiteral(".csv");
    }

    QTemporaryDir dir;
    SaveLog *log = nullptr;
    CleanUpRecorder recorder;
    DebugCapture debug;
};

const QByteArray kNotice =
    "Reruvere-VID: The log file was opened successfully. And Try to Delete Old Log Files\n";

TEST(LogWriterSetup, DefaultsToApplicationFolderAndProgramName)
{
    EXPECT_EQ(LogWriterEnvironment::firstPath, AppPaths::appDir());
    EXPECT_EQ(LogWriterEnvironment::firstName, QStringLiteral("test_log_writer"));
    EXPECT_EQ(SaveLog::instance(), SaveLog::instance());
    ASSERT_NE(SendLog::instance(), nullptr);
    EXPECT_EQ(SendLog::instance(), SendLog::instance());
}

// The first save reads the clock, opens the file and posts the job with that same reading; an
// extra reading would push the second line to 10:00:02.
TEST_F(LogWriter, FirstMessageOpensTodaysFileAndStartsOneCleanUp)
{
    log->save(QStringLiteral("first"));
    log->save(QStringLiteral("second"));

    EXPECT_EQ(log->getCurrentFileName(), logFile("2024-03-05"));
    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 10:00:00],first\r\n[2024-03-05 10:00:01],second\r\n"));
    const auto jobs = recorder.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].folder, dir.path());
    EXPECT_EQ(jobs[0].prefix, QStringLiteral("Viewer_log_"));
    EXPECT_EQ(jobs[0].suffix, QStringLiteral(".csv"));
    EXPECT_EQ(jobs[0].days, 30);
    EXPECT_EQ(jobs[0].now, kMorning);
    EXPECT_EQ(debug.texts(), QList<QByteArray>{kNotice});
}

TEST_F(LogWriter, FirstMessageAfterMidnightSwitchesFileAndCleansUpAgain)
{
    // Three readings follow: 23:59:58, 23:59:59 and 00:00:00 of the next day, so the third message
    // has to change the file.
    log->setClock(ticking(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 58))));
    log->save(QStringLiteral("late"));
    log->save(QStringLiteral("last second"));
    log->save(QStringLiteral("new day"));

    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 23:59:58],late\r\n[2024-03-05 23:59:59],last second\r\n"));
    EXPECT_EQ(readAll(logFile("2024-03-06")), QByteArray("[2024-03-06 00:00:00],new day\r\n"));
    const auto jobs = recorder.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].now.date(), QDate(2024, 3, 6));
    EXPECT_EQ(debug.texts().size(), 2);
}

TEST_F(LogWriter, AppendsToExistingFileOfTheDay)
{
    {
        QFile f(logFile("2024-03-05"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[2024-03-05 09:00:00],earlier run\r\n");
    }
    log->save(QStringLiteral("again"));
    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 09:00:00],earlier run\r\n[2024-03-05 10:00:00],again\r\n"));
}

// A full disk (here a file-size limit, which takes part of a write as a full disk does)
// never leaves a cut line with the next one run onto it: a line is written whole or not at
// all, and the first line that fits again says how many were lost.
TEST_F(LogWriter, FullDiskWritesWholeLinesOrNoneAndCountsTheLostOnes)
{
    log->save(QStringLiteral("before"));
    const QByteArray first = readAll(logFile("2024-03-05"));
    ASSERT_EQ(first, QByteArray("[2024-03-05 10:00:00],before\r\n"));

    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // fails with an error as on a full disk.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // The first line has 30 bytes, so the limit is 40. Lowering just the soft limit lets it be
    // raised again afterwards.
    small.rlim_cur = rlim_t(first.size() + 10); // room for ten bytes of the next line
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Ten bytes of this line can land before the write fails; they have to be taken back, since
    // the file must equal `first` afterwards.
    log->save(QStringLiteral("a line longer than what fits"));
    log->save(QStringLiteral("another"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(readAll(logFile("2024-03-05")), first);

    // The lost lines used up 10:00:01 and 10:00:02. The count and this line share one reading, and
    // the count starts again at zero, so the next line has no notice.
    log->save(QStringLiteral("space again"));
    log->save(QStringLiteral("next"));
    EXPECT_EQ(readAll(logFile("2024-03-05")),
              first + "[2024-03-05 10:00:03],Reruvere-VID: 2 log line(s) before this one could not be written\r\n"
                      "[2024-03-05 10:00:03],space again\r\n"
                      "[2024-03-05 10:00:04],next\r\n");
}

TEST_F(LogWriter, WritesMessageTextUnchangedInUtf8)
{
    struct Case
    {
        QString message;
        QByteArray written;
    };
    // A null message still gives a line with its stamp. The character 𠀀 is a surrogate pair in
    // UTF-16 and four bytes in UTF-8, a line break becomes \r\n, and %1 must not be filled in as a
    // placeholder.
    const Case cases[] = {
        {QStringLiteral("Reruvere-VID: a,b,c"), "Reruvere-VID: a,b,c"},
        {QString(), ""},
        {QString::fromUtf8("温度 42 \u2103"), "\xE6\xB8\xA9\xE5\xBA\xA6 42 \xE2\x84\x83"},
        {QStringLiteral("/tmp/热像/图片/𠀀.jpg"),
         "/tmp/\xE7\x83\xAD\xE5\x83\x8F/\xE5\x9B\xBE\xE7\x89\x87/\xF0\xA0\x80\x80.jpg"},
        {QStringLiteral("two\nlines"), "two\r\nlines"},
        {QStringLiteral("%1 %2 stays"), "%1 %2 stays"},
    };
    QByteArray expected;
    int second = 0;
    for (const Case &c : cases) {
        log->save(c.message);
        expected += "[2024-03-05 10:00:0" + QByteArray::number(second++) + "]," + c.written + "\r\n";
    }
    EXPECT_EQ(readAll(logFile("2024-03-05")), expected);
}

TEST_F(LogWriter, NetworkOutputSuspendsFileOutput)
{
    log->setToNet(true);
    log->save(QStringLiteral("to the net"));
    EXPECT_FALSE(QFile::exists(logFile("2024-03-05")));
    EXPECT_TRUE(recorder.jobs().empty());
    EXPECT_NE(log->getCurrentFileName(), logFile("2024-03-05"));

    log->setToNet(false);
    log->save(QStringLiteral("to the file"));
    // The stamp is still 10:00:00, so the message saved in network mode took no reading.
    EXPECT_EQ(readAll(logFile("2024-03-05")), QByteArray("[2024-03-05 10:00:00],to the file\r\n"));
}

TEST_F(LogWriter, NewPathOrNameTakesEffectWithNextMessage)
{
    QTemporaryDir other;
    log->save(QStringLiteral("one"));
    // The setter leaves the open file alone; the next save notices the change, opens the new file
    // and starts a clean-up, hence three jobs for three files.
    log->setName(QStringLiteral("Player"));
    EXPECT_EQ(log->getCurrentFileName(), logFile("2024-03-05"));
    log->save(QStringLiteral("two"));
    log->setPath(other.path());
    log->save(QStringLiteral("three"));

    EXPECT_EQ(readAll(logFile("2024-03-05")), QByteArray("[2024-03-05 10:00:00],one\r\n"));
    EXPECT_EQ(readAll(dir.path() + "/Player_log_2024-03-05.csv"),
              QByteArray("[2024-03-05 10:00:01],two\r\n"));
    EXPECT_EQ(readAll(other.path() + "/Player_log_2024-03-05.csv"),
              QByteArray("[2024-03-05 10:00:02],three\r\n"));
    EXPECT_EQ(recorder.jobs().size(), 3u);
}

TEST_F(LogWriter, HandlerWritesEveryMessageTypeUntilStopped)
{
    // start() sends Qt's messages to the writer and stop() ends that, so the last one is missing
    // from the file. qFatal() is left out because it aborts the program.
    log->start();
    qDebug("Reruvere-VID: debug");
    qInfo("Reruvere-VID: info");
    qWarning("Reruvere-VID: warning");
    qCritical("Reruvere-VID: critical");
    log->stop();
    qDebug("Reruvere-VID: after stop");

    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 10:00:00],Reruvere-VID: debug\r\n"
                         "[2024-03-05 10:00:01],Reruvere-VID: info\r\n"
                         "[2024-03-05 10:00:02],Reruvere-VID: warning\r\n"
                         "[2024-03-05 10:00:03],Reruvere-VID: critical\r\n"));
}

TEST_F(LogWriter, UnopenableFolderDropsMessagesWithoutCleanUp)
{
    // The tests run as root, so a read-only mode would not stop them: a folder below a
    // regular file can never be opened.
    {
        QFile blocker(dir.path() + "/not-a-folder");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.path() + "/not-a-folder/logs";
    log->setPath(folder);
    log->save(QStringLiteral("dropped"));
    log->save(QStringLiteral("dropped too"));

    EXPECT_FALSE(log->isFileOpen());
    EXPECT_EQ(log->getCurrentFileName(), folder + "/Viewer_log_2024-03-05.csv");
    EXPECT_TRUE(recorder.jobs().empty());
    EXPECT_TRUE(debug.texts().isEmpty());
    EXPECT_EQ(QFileInfo(dir.path() + "/not-a-folder").size(), 0);

    // The program goes on: a usable folder is written to again.
    log->setPath(dir.path());
    log->save(QStringLiteral("back"));
    // Each dropped message took a reading, so this one is stamped 10:00:02. No count of lost lines
    // precedes it: a file that never opened is not counted like a failed write.
    EXPECT_EQ(readAll(logFile("2024-03-05")), QByteArray("[2024-03-05 10:00:02],back\r\n"));
    EXPECT_EQ(recorder.jobs().size(), 1u);
}

TEST_F(LogWriter, FatalMessageAlsoGoesToDebugOutput)
{
    // Qt aborts right after a fatal message; without a log file it would leave no trace.
    const QMessageLogContext context;
    // The handler is called directly, as qFatal() would end the test program.
    logMessageHandler(QtFatalMsg, context, QStringLiteral("Reruvere-VID: fatal"));
    logMessageHandler(QtCriticalMsg, context, QStringLiteral("Reruvere-VID: critical"));

    EXPECT_EQ(debug.texts().count("Reruvere-VID: fatal\n"), 1);
    EXPECT_FALSE(debug.texts().contains("Reruvere-VID: critical\n"));
    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 10:00:00],Reruvere-VID: fatal\r\n"
                         "[2024-03-05 10:00:01],Reruvere-VID: critical\r\n"));
}

TEST_F(LogWriter, MessageRaisedInsideTheWriterGoesToDebugOutput)
{
    // A Qt message raised while the writer holds its lock would otherwise wait for that lock
    // on the same thread.
    auto inner = ticking(kMorning);
    // The writer reads the clock under its lock, so this warning arrives while the same thread
    // holds it. It has to bypass the file.
    log->setClock([inner] {
        qWarning("Reruvere-VID: raised inside");
        return inner();
    });
    // The handler has to be installed, or the warning would never come back to the writer and the
    // test would prove nothing.
    log->start();
    log->save(QStringLiteral("Reruvere-VID: saved directly"));
    qDebug("Reruvere-VID: through the handler");
    log->stop();

    EXPECT_EQ(readAll(logFile("2024-03-05")),
              QByteArray("[2024-03-05 10:00:00],Reruvere-VID: saved directly\r\n"
                         "[2024-03-05 10:00:01],Reruvere-VID: through the handler\r\n"));
    EXPECT_TRUE(debug.texts().contains("Reruvere-VID: raised inside\n"));
}

TEST_F(LogWriter, PythonCsvReaderReadsTheFileAsUtf8)
{
    log->save(QStringLiteral("plain"));
    log->save(QString::fromUtf8("Reruvere-VID: 摄像机 192.168.1.10"));
    // The raw bytes are checked first, as the csv module would accept other line ends too: each
    // line must end in \r\n and the last piece be empty. Strict decoding then fails on a byte that
    // is not UTF-8.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "lines = raw.split(b'\\r\\n')\n"
        "assert lines[-1] == b'' and all(b'\\n' not in l and b'\\r' not in l for l in lines)\n"
        "with open(sys.argv[1], encoding='utf-8', errors='strict', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f))))\n");
    QProcess python;
    python.start(QStringLiteral(MORAVEL_PYTHON), {QStringLiteral("-c"), script, logFile("2024-03-05")});
    ASSERT_TRUE(python.waitForFinished(30000)) << "not within 30 s";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"[2024-03-05 10:00:00]", "plain"}));
    EXPECT_EQ(rows[1].toArray(),
              (QJsonArray{"[2024-03-05 10:00:01]", QString::fromUtf8("Reruvere-VID: 摄像机 192.168.1.10")}));
}

TEST_F(LogWriter, GrepFindsNonAsciiText)
{
    log->save(QStringLiteral("Reruvere-VID: plain"));
    log->save(QStringLiteral("Reruvere-VID: 摄像机 192.168.1.10 温度 42 ℃"));
    // In a UTF-8 locale "." is one character, so the pattern matches only UTF-8 text.
    QProcess grep;
    // Copied from the system so that PATH stays; LC_ALL outranks the other locale variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(env);
    // -n puts the line number 2 in front and -o prints just the match, so the text before it is
    // gone. Exit code 0 means a match was found.
    grep.start(QStringLiteral("grep"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("摄像. .*温度 .. ."),
                                        logFile("2024-03-05")});
    ASSERT_TRUE(grep.waitForFinished(30000)) << "not within 30 s";
    ASSERT_EQ(grep.exitCode(), 0) << grep.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(grep.readAllStandardOutput()),
              QStringLiteral("2:摄像机 192.168.1.10 温度 42 ℃\n"));
}

TEST_F(LogWriter, OpenExploreStartsTheOpenerWithTheFolderAsOneArgument)
{
    struct Call
    {
        QString program;
        QStringList arguments;
    };
    std::vector<Call> calls;
    log->setLauncher([&calls](const QString &program, const QStringList &arguments) {
        calls.push_back({program, arguments});
        return true;
    });

    log->setPath(QString());
    log->OpenExplore();
    EXPECT_TRUE(calls.empty());

    // Quotes, spaces, & and ; would break a command line put together as text; as one list element
    // the path passes unchanged.
    const QString tricky = dir.path() + "/a \"b\" & c; rm -rf x";
    log->setPath(tricky);
    log->OpenExplore();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(calls[0].arguments, QStringList{tricky});
}

TEST_F(LogWriter, FreeSpaceMustExceedTwoGiBInSinglePrecision)
{
    struct Case
    {
        qint64 bytes;
        bool enough;
    };
    // A float has 24 significant bits, so from 2 GiB on its neighbours are 2^31 / 2^23 = 256 bytes
    // apart. Adding 128 lands halfway and rounds to the even neighbour, exactly 2.0, which does
    // not exceed the limit.
    const qint64 twoGiB = qint64(2) << 30;
    const Case cases[] = {
        {twoGiB, false},
        {twoGiB + 128, false},       // rounds to 2.0 as a float
        {twoGiB + 256, true},        // the next float above 2 GiB
        {twoGiB + (1 << 20), true},
        {twoGiB - 1, false},
        {0, false},
        {-1, false},                 // the query failed
        {qint64(1) << 40, true},
    };
    for (const Case &c : cases) {
        QString asked;
        log->setAvailableBytes([&asked, &c](const QString &folder) {
            asked = folder;
            return c.bytes;
        });
        EXPECT_EQ(log->GetDiskByteAvailable(QStringLiteral("/data/pictures")), c.enough) << c.bytes;
        EXPECT_EQ(asked, QStringLiteral("/data/pictures"));
    }

    // An empty function brings back the real query and drops the lambda, whose references ended
    // with the loop. A missing or empty folder counts as too little space.
    log->setAvailableBytes({});
    EXPECT_FALSE(log->GetDiskByteAvailable(dir.path() + "/missing/folder"));
    EXPECT_FALSE(log->GetDiskByteAvailable(QString()));
}

// Sets a file's last change time, creating the file (and its folders) first.
void makeFile(const QString &path, const QDateTime &changed)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x\r\n");
    ASSERT_TRUE(f.flush()); // a later flush would change the time again
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
}

TEST_F(LogWriter, CleanUpDeletesOnlyThisProgramsOldLogFiles)
{
    struct Case
    {
        const char *file;
        QDateTime changed;
        bool deleted;
    };
    // The cutoff is a date compared with the change time: 5 March less 30 days is 4 February 2024,
    // a leap year. All of that day is deleted, even 23:59:59, and 5 February 00:00:00 is kept. The
    // name must start with Viewer_log_ in that exact case and end in .csv; subfolders are searched
    // too.
    const Case cases[] = {
        {"Viewer_log_2024-01-01.csv", kMorning.addDays(-64), true},
        {"Viewer_log_2024-02-04.csv", kMorning.addDays(-30), true},
        {"Viewer_log_late.csv", QDateTime(QDate(2024, 2, 4), QTime(23, 59, 59)), true},
        {"Viewer_log_2024-02-05.csv", QDateTime(QDate(2024, 2, 5), QTime(0, 0, 0)), false},
        {"Viewer_log_2024-03-04.csv", kMorning.addDays(-1), false},
        {"archive/2023/Viewer_log_2023-12-31.csv", kMorning.addDays(-65), true},
        {"LibDir/Reports/temperatures.csv", kMorning.addDays(-400), false},
        {"LibDir/export.csv", kMorning.addDays(-31), false},
        {"LibDir/Viewer_log_notes.txt", kMorning.addDays(-90), false},
        {"Player_log_2024-01-01.csv", kMorning.addDays(-60), false},
        {"viewer_log_2024-01-01.csv", kMorning.addDays(-60), false},
        {"MyViewer_log_2024-01-01.csv", kMorning.addDays(-60), false},
        {"Viewer_log_2024-01-01.csv.bak", kMorning.addDays(-60), false},
        {"data.csv", kMorning.addDays(-60), false},
    };
    for (const Case &c : cases)
        makeFile(dir.path() + "/" + c.file, c.changed);
    // A link to a folder outside the log folder is not followed.
    QTemporaryDir outside;
    // Its name and age would both match, so only the link keeps it from being deleted.
    makeFile(outside.path() + "/Viewer_log_2020-01-01.csv", kMorning.addDays(-800));
    ASSERT_TRUE(QFile::link(outside.path(), dir.path() + "/linked"));

    log->setCleaner({}); // the real clean-up, on its worker
    log->save(QStringLiteral("opens the file"));
    // The worker runs on its own; without the wait the checks below could see files it has yet to
    // delete.
    log->waitForCleanUp();

    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(dir.path() + "/" + c.file), !c.deleted) << c.file;
    EXPECT_TRUE(QFile::exists(outside.path() + "/Viewer_log_2020-01-01.csv"));
    // Today's file matches the pattern as well, but was changed just now and stays.
    EXPECT_EQ(readAll(logFile("2024-03-05")), QByteArray("[2024-03-05 10:00:00],opens the file\r\n"));
}

TEST(OldFileCleaner, RunGivesRemovedFilesAndWorkerFinishesQueuedJobs)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
    makeFile(dir.path() + "/app_log_a.csv", now.addDays(-40));
    makeFile(dir.path() + "/sub/app_log_b.csv", now.addDays(-40));
    makeFile(dir.path() + "/app_log_c.csv", now.addDays(-2));

    OldFileCleaner::Job job;
    job.folder = dir.path();
    job.prefix = QStringLiteral("app_log_");
    job.suffix = QStringLiteral(".csv");
    job.days = 30;
    job.now = now;
    QStringList removed = OldFileCleaner::run(job);
    // The order depends on how the folders are walked, so the list is sorted before it is
    // compared.
    removed.sort();
    EXPECT_EQ(removed, (QStringList{dir.path() + "/app_log_a.csv", dir.path() + "/sub/app_log_b.csv"}));

    // The same job a week later, through the worker.
    OldFileCleaner cleaner;
    // app_log_c.csv was 2 days old; 28 more make 30, which is just old enough.
    job.now = now.addDays(28);
    cleaner.post(job);
    cleaner.waitForIdle();
    EXPECT_FALSE(QFile::exists(dir.path() + "/app_log_c.csv"));

    // Jobs without a folder or a time do nothing.
    makeFile(dir.path() + "/app_log_d.csv", now.addDays(-100));
    job.now = QDateTime();
    EXPECT_TRUE(OldFileCleaner::run(job).isEmpty());
    // The time is valid again, so the empty folder alone has to stop this job. app_log_d.csv, 100
    // days old, would otherwise go.
    job.now = now;
    job.folder.clear();
    EXPECT_TRUE(OldFileCleaner::run(job).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.path() + "/app_log_d.csv"));
}

TEST(DebugOutput, WritesToStandardErrorAndNotThroughQt)
{
    // Send standard error to a file for the length of the write.
    QTemporaryDir dir;
    const QByteArray errPath = QFile::encodeName(dir.path() + "/stderr.txt");
    FILE *sink = std::fopen(errPath.constData(), "w");
    ASSERT_NE(sink, nullptr);
    // Text still buffered has to go to the real standard error before descriptor 2 is redirected.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(::fileno(sink), 2);

    std::atomic<int> qtMessages{0};
    // A Qt message handler is a plain function pointer, so the lambda can capture nothing; it
    // reaches the counter through this static pointer.
    static std::atomic<int> *seen = nullptr;
    seen = &qtMessages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { ++*seen; });
    DebugOutput::write("Reruvere-VID: to the debugger\n");
    DebugOutput::write(QByteArray("second"));
    // Null writes nothing: the file ends with "second", to which no line end is added.
    DebugOutput::write(static_cast<const char *>(nullptr));
    qInstallMessageHandler(previous);

    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(sink);
    EXPECT_EQ(readAll(dir.path() + "/stderr.txt"), QByteArray("Reruvere-VID: to the debugger\nsecond"));
    EXPECT_EQ(qtMessages.load(), 0);

    DebugCapture capture;
    DebugOutput::write("captured");
    EXPECT_EQ(capture.texts(), QList<QByteArray>{"captured"});
}

} // namespace
