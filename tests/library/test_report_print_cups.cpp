// A real print job: the report printed through the print path to a CUPS queue of a cupsd
// the test starts in its own folder, whose backend (a small script of the test, like
// CUPS-PDF) puts each job's PDF into that folder; read back with poppler.
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsScene.h"
#include "ReportTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Starts a CUPS scheduler, adds a queue to it, prints three pages and waits for the PDF its
// backend leaves. CupsPeer owns the folder and the daemon: start() must have returned true before
// its socket is used, and the destructor stops the daemon before the folder is removed. The order
// in the test matters: the queue is added first, then CUPS_SERVER points Qt at the socket, and
// then the QPrinter is made. Printing is asynchronous, so the test polls the output folder until
// pdfinfo accepts a file.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForStarted(60000) && p.waitForFinished(120000);
    if (exitCode)
        *exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Returns void because ASSERT_TRUE leaves its function with a plain return. A file that cannot be
// opened marks the test as failed, but the caller carries on.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// cupsd in a fresh folder, listening on a socket there only; stopped by its process id.
class CupsPeer
{
public:
    // Returns true once lpstat gets an answer on the socket, and false for an unusable temporary
    // folder, a scheduler that does not start or has ended, or 60 s without an answer.
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        const QString root = m_dir.path();
        // bin/backend is a real folder, so it holds the test's backend alone, while the other
        // folders below bin are links to the installed ones.
        for (const char *sub : {"spool/tmp", "cache", "state", "log", "out", "bin/backend"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        // the scheduler's programs are the installed ones, but for our own backend
        for (const char *sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), root + QStringLiteral("/bin/") + QLatin1String(sub));
        const QString backend = root + QStringLiteral("/bin/backend/moravelfile");
        // CUPS picks the backend by the scheme of the device URI, so the script's file name must
        // be the word before the colon. Called without arguments it lists its device. For a job,
        // $1 is the job number and $6 the document's file if there is one, otherwise the document
        // comes on standard input. Job 1 for "moravelfile:/x/out" ends as /x/out/job-1.pdf.
        writeFile(backend, QStringLiteral("#!/bin/sh\n"
                                          "# Writes each job's document into the folder named in the device URI.\n"
                                          "if [ $# -eq 0 ]; then echo 'direct moravelfile \"Unknown\" \"Job folder\"'; exit 0; fi\n"
                                          "dir=\"${DEVICE_URI#moravelfile:}\"\n"
                                          "if [ $# -ge 6 ]; then cat \"$6\" > \"$dir/job-$1.pdf\"; else cat > \"$dir/job-$1.pdf\"; fi\n"));
        // Qt writes permissions as hexadecimal digits for owner, user, group and others, not as an
        // octal mode. 0x7555 comes out as mode 0755 on disk, and 0x7777 below as 0777.
        QFile::setPermissions(backend, QFileDevice::Permissions(0x7555));
        // the scheduler runs its backends as lp: they must reach the output folder
        for (const QString &d : {root, root + QStringLiteral("/out"), root + QStringLiteral("/spool/tmp")})
            QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        // and it runs backends only from folders no one else may write (0755)
        for (const QString &d : {root + QStringLiteral("/bin"), root + QStringLiteral("/bin/backend")})
            QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
        // The paths all lead into the temporary folder, so no spool, log or state of an installed
        // scheduler is touched. One arg() fills each %1.
        writeFile(root + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nServerBin %1/bin\nUser lp\nGroup lp\nSystemGroup root\n"
                                 "Printcap %1/printcap\n")
                      .arg(root));
        // The scheduler listens on the socket file and on no network port. The policy asks for no
        // user, so lpadmin can add a queue without a password.
        writeFile(root + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(root));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground. Without it the started process would fork and end, and
        // the destructor would have no scheduler left to stop.
        m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!m_cupsd.waitForStarted(30000))
            return false;
        // ready once lpstat can talk to it
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            int code = -1;
            run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-r")}, &code);
            if (code == 0)
                return true;
            if (m_cupsd.state() != QProcess::Running)
                return false;
            QThread::msleep(100);
        }
        return false;
    }
    // Asks the scheduler to end and kills it after 30 s. The second wait collects the killed
    // process, so that it is gone before the members are destroyed.
    ~CupsPeer()
    {
        if (m_cupsd.state() == QProcess::Running) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(30000))
                m_cupsd.kill();
            m_cupsd.waitForFinished(30000);
        }
    }
    QString socket() const { return m_dir.path() + QStringLiteral("/cups.sock"); }
    QString outFolder() const { return m_dir.path() + QStringLiteral("/out"); }
    // Empty when the log cannot be opened, for example because the scheduler never got as far as
    // writing one.
    QString log() const
    {
        QFile f(m_dir.path() + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    // Declared before m_cupsd and therefore destroyed after it, so the folder is removed when the
    // process object has already gone.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/moravel-cups-XXXXXX")};
    QProcess m_cupsd;
};

TEST(ReportPrintCups, PrintJobThroughTestStartedCupsd)
{
    ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
    CupsPeer cups;
    ASSERT_TRUE(cups.start()) << cups.log().toStdString();
    // The process id keeps the name apart from queues of other runs at the same time.
    const QString queue = QStringLiteral("moravel_report_%1").arg(QCoreApplication::applicationPid());
    int code = -1;
    QString added;
    // A scheduler that has just answered lpstat can still drop a connection while it settles
    // on a loaded machine: a refused connection is tried again, within 30 s.
    QDeadlineTimer settle(30000);
    do {
        // -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of
        // -p it would ask for encryption. No driver is named, so the queue passes documents on
        // unconverted.
        added = run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), cups.socket(), QStringLiteral("-p"), queue,
                                                QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("moravelfile:") + cups.outFolder()},
                    &code);
        // Just the refused connection is worth another try. Success and other errors leave the
        // loop at once, and the assertion below shows the message.
        if (code == 0 || !added.contains(QStringLiteral("Unable to connect")))
            break;
        QThread::msleep(200);
    } while (!settle.hasExpired());
    ASSERT_EQ(code, 0) << added.toStdString() << " (connections tried for up to 30 s)";
    // Qt's CUPS support reaches this scheduler only
    qputenv("CUPS_SERVER", cups.socket().toLocal8Bit());
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue));

    ReportGraphicsScene scene;
    while (scene.PageCount() < 3)
        scene.AddPage();
    for (int i = 0; i < 3; ++i)
        scene.AddTextItem(scene.Page(i), QRectF(80, 300, 500, 120), QStringLiteral("Cable tray %1").arg(i + 1));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        // The native format means the pages go to the print system; with PDF output the queue
        // would never see a job.
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        scene.slot_print(&printer);
    }
    // the job is written by the scheduler's file device when it has run
    QString info;
    // lpadmin has left 0 here. Without the reset the check after the loop would pass even if no
    // job had arrived.
    code = -1;
    QDeadlineTimer deadline(60000);
    QString job;
    while (!deadline.hasExpired()) {
        const QStringList jobs = QDir(cups.outFolder()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        job = jobs.isEmpty() ? QString() : cups.outFolder() + QLatin1Char('/') + jobs.first();
        // The file exists before the backend has filled it. An empty one is passed over, and a
        // half-written one makes pdfinfo fail, so both are looked at again 100 ms later.
        if (!job.isEmpty() && QFileInfo(job).size() > 0) {
            info = run(QStringLiteral("pdfinfo"), {job}, &code);
            if (code == 0)
                break;
        }
        QThread::msleep(100);
    }
    ASSERT_EQ(code, 0) << info.toStdString() << cups.log().toStdString()
                       << run(QStringLiteral("lpstat"), {QStringLiteral("-h"), cups.socket(), QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}).toStdString();
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_EQ(pages.captured(1).toInt(), 3);
    // A4 is 595.276 points wide, while Letter would show 612.
    EXPECT_TRUE(info.contains(QStringLiteral("595"))) << info.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {job, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("3/3"))) << text.toStdString();
    ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
}

} // namespace
