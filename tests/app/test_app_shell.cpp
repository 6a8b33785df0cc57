// The shell's helpers, restore point, crash record and notice, autosave, screen lock and user
// page, in process with a temporary application folder.

#include "AppHelpers.h"
#include "CrashRecord.h"
#include "CrashSupervisor.h"
#include "DebugExeParams.h"
#include "DialogTip.h"
#include "GuiSettingsFile.h"
#include "LogCapture.h"
#include "NetworkProbe.h"
#include "PeriodicSaver.h"
#include "ProgramSettings.h"
#include "RestorePoint.h"
#include "TempAppDir.h"
#include "TipDialogRef.h"
#include "WUM_Control.h"
#include "WidgetLock.h"
#include "WidgetUnLock.h"
#include "WidgetUserManagement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Must stay void, because ASSERT_TRUE leaves the function with a plain return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker text, so it is not mistaken for an empty file
    // and the failure message shows the cause.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Records the tips the shell shows through the registered tip dialog.
struct TipRecorder
{
    DialogTip dialog;
    QStringList tips;
    TipRecorder()
    {
        // The direct connection stores the tip before the emitting call returns, so tests can read
        // the list without running an event loop.
        QObject::connect(&dialog, &DialogTip::signalShowTip, &dialog,
                         [this](const QString &t) { tips << t; }, Qt::DirectConnection);
        setTipDialog(&dialog);
    }
    // The destructor body runs before the members are destroyed, so the dialog is unregistered
    // while it still exists.
    ~TipRecorder() { setTipDialog(nullptr); }
};

} // namespace

TEST(AppHelpers, LogFilePathOnFifthOfMarch2024)
{
    // The application folder is a temporary one, so the expected paths are built from it. Month
    // and day are padded to two digits, which keeps the log names in date order.
    TempAppDir dir;
    EXPECT_EQ(logFilePath(QDate(2024, 3, 5)), dir.path() + "/Log/2024-03-05-log.txt");
    EXPECT_EQ(logDirPath(), dir.path() + "/Log");
}

// The label inside the frame is styled although the frame is not, so the walker must pass through
// widgets that it leaves alone. The widget it starts from stays unstyled too.
TEST(AppHelpers, StyleWalkerStylesLeavesButNotFramesOrPushButtons)
{
    QWidget top;
    auto *frame = new QFrame(&top);
    auto *layout = new QVBoxLayout(frame);
    auto *label = new QLabel(QStringLiteral("in frame"), frame);
    auto *button = new QPushButton(QStringLiteral("no"), frame);
    layout->addWidget(label);
    layout->addWidget(button);
    auto *looseLabel = new QLabel(&top);
    applyStyleRecursive(&top);
    EXPECT_FALSE(label->styleSheet().isEmpty());
    EXPECT_FALSE(looseLabel->styleSheet().isEmpty());
    EXPECT_TRUE(frame->styleSheet().isEmpty());
    EXPECT_TRUE(button->styleSheet().isEmpty());
    EXPECT_TRUE(top.styleSheet().isEmpty());
}

// The lookup runs in a forked child, so that the test process keeps its own network. The child
// sends its result back through a pipe.
TEST(AppHelpers, FirstMacAddressIsEmptyWithOnlyLoopback)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a network namespace needs root";
    // A child in a fresh network namespace: only the loopback interface, and that down.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The exit codes separate the causes: 2 means that no namespace could be made, 3 that the
        // write failed. _exit() ends the child without running the exit handlers and test
        // reporting it copied from the parent.
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(2);
        // The added mark makes an empty address visible: "#" alone means that the lookup returned
        // nothing, while an empty pipe means that the child sent nothing.
        const QByteArray mac = firstMacAddress().toLatin1() + '#';
        if (::write(fds[1], mac.constData(), size_t(mac.size())) < 0)
            ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[64] = {};
    // The parent has closed its own write end above. If the child ends without writing, read()
    // therefore returns 0 and does not wait for ever.
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QByteArray(buffer, int(n)), QByteArray("#"));
}

TEST(CrashNotice, TextForAccessViolation)
{
    // The literal is split after each escape on purpose. A hex escape takes in every hex digit
    // that follows, so "c0000005" or "401000" written directly behind it would become part of the
    // escape. The numbers appear in lower-case hex without a prefix.
    EXPECT_EQ(crashNoticeText(0xC0000005u, 0x401000u),
              QString::fromUtf8("I'm sorry For that Exe is Crashed!\nError Code\xEF\xBC\x9A" "c0000005\n"
                                "Error Addr\xEF\xBC\x9A" "401000\nThe Exe will automatically restart after 5 seconds"));
}

TEST(CrashNotice, RecordRoundTripAndSignalCodes)
{
    CrashRecord r;
    r.signal = SIGSEGV;
    r.code = CrashRecord::codeForSignal(SIGSEGV);
    // The address needs more than 32 bits, so a record that stored only the lower half would fail
    // the comparison below.
    r.address = 0x7f0012345678ull;
    unsigned char bytes[CrashRecord::kSize];
    r.pack(bytes);
    CrashRecord back;
    ASSERT_TRUE(CrashRecord::unpack(QByteArray(reinterpret_cast<char *>(bytes), CrashRecord::kSize), &back));
    EXPECT_EQ(back.signal, uint32_t(SIGSEGV));
    EXPECT_EQ(back.code, 0xC0000005u);
    EXPECT_EQ(back.address, 0x7f0012345678ull);
    // A short or foreign record is no crash.
    EXPECT_FALSE(CrashRecord::unpack(QByteArray(reinterpret_cast<char *>(bytes), 23), &back));
    // A buffer full of zeros is refused as well, so a blank file is not reported as a crash.
    EXPECT_FALSE(CrashRecord::unpack(QByteArray(24, '\0'), &back));

    // SIGSEGV and SIGBUS share one code. The code alone cannot tell them apart, while the signal
    // stored in the record can.
    const struct { int signal; uint32_t code; } table[] = {
        {SIGSEGV, 0xC0000005u}, {SIGBUS, 0xC0000005u}, {SIGILL, 0xC000001Du},
        {SIGFPE, 0xC0000094u}, {SIGABRT, 0x40000015u},
    };
    for (const auto &row : table)
        EXPECT_EQ(CrashRecord::codeForSignal(row.signal), row.code) << row.signal;
}

// The delay depends on how many earlier crashes lie within the window. None or one gives 0; from
// two on it is the base doubled for each crash after the first, so 2 give 5000 * 2 = 10000, 3 give
// 20000 and 4 give 40000. Eight would give 5000 * 128 = 640000 and are held at 300000. In the row
// with crashes 900 and 800 seconds ago only the newest counts, so the delay is 0.
TEST(CrashNotice, RestartBacksOffInCrashLoops)
{
    // The time is a fixed number passed in, so the result does not depend on the clock.
    const qint64 now = 1000000;
    const int window = 60000, base = 5000;
    const struct { QList<qint64> earlier; int delay; } table[] = {
        {{}, 0},
        {{now - 1000}, 0},
        {{now - 2000, now - 1000}, 10000},
        {{now - 3000, now - 2000, now - 1000}, 20000},
        {{now - 4000, now - 3000, now - 2000, now - 1000}, 40000},
        // Crashes outside the window do not count.
        {{now - 900000, now - 800000, now - 1000}, 0},
        // Never more than five minutes.
        {QList<qint64>() << now - 10 << now - 9 << now - 8 << now - 7 << now - 6 << now - 5 << now - 4 << now - 3, 300000},
    };
    for (const auto &row : table)
        EXPECT_EQ(CrashSupervisor::backoffMs(row.earlier, now, window, base), row.delay) << row.earlier.size();
}

// Gives each test a new application folder with the three live files and a recorder for the tips.
// The folder is declared first and is therefore removed last.
class RestorePointTest : public ::testing::Test
{
protected:
    TempAppDir dir;
    TipRecorder tips;
    void SetUp() override
    {
        // The request flag is static and outlives a test, so a restore requested by one test has
        // to be cleared before the next.
        RestorePoint::setRequested(false);
        writeFile(dir.file("gui.json"), "{\"live\":1}");
        writeFile(dir.file("debug.ini"), "[Debug]\nLogPort=1\n");
        writeFile(dir.file("config"), "live-config");
    }
    // Makes a question handler that gives a fixed answer and notes the question. The list is held
    // by pointer and must outlive the handler.
    static RestorePoint::Asker answer(bool yes, QStringList *asked)
    {
        return [yes, asked](const QString &q) {
            *asked << q;
            return yes;
        };
    }
};

TEST_F(RestorePointTest, SaveAsSnapshotCopiesTheThreeFiles)
{
    LogCapture log;
    QStringList asked;
    int configWrites = 0;
    EXPECT_FALSE(RestorePoint::available());
    // The first argument is the caller's own step for writing the config file. Here it only
    // counts, which is why the copy checked below still holds the text from SetUp.
    ASSERT_TRUE(RestorePoint::create([&] { ++configWrites; }, answer(true, &asked)));
    EXPECT_EQ(asked, QStringList{"Save as snapshot configuration ?"});
    EXPECT_EQ(configWrites, 1);
    EXPECT_TRUE(RestorePoint::available());
    EXPECT_EQ(readFile(dir.file("restore/config")), QByteArray("live-config"));
    // The settings were saved before copying: the copy is what the program holds now.
    EXPECT_EQ(readFile(dir.file("restore/gui.json")), readFile(dir.file("gui.json")));
    EXPECT_EQ(readFile(dir.file("restore/debug.ini")), readFile(dir.file("debug.ini")));
    EXPECT_EQ(tips.tips, QStringList{"Saved successfully"});
    EXPECT_TRUE(log.contains("Reruvere-VID: mkpath restore success"));
    for (const char *line : {"Reruvere-VID: copy gui.json true", "Reruvere-VID: copy debug.ini true",
                             "Reruvere-VID: copy config true"})
        EXPECT_TRUE(log.contains(line)) << line;
}

TEST_F(RestorePointTest, NoLeavesEverythingAsItWas)
{
    QStringList asked;
    int configWrites = 0;
    // The question comes first: on "no", neither the config step nor the folder creation has
    // happened.
    EXPECT_FALSE(RestorePoint::create([&] { ++configWrites; }, answer(false, &asked)));
    EXPECT_EQ(configWrites, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.file("restore")));
    EXPECT_TRUE(tips.tips.isEmpty());

    // request() only sets a flag. The files are replaced later by applyAtExit(), so a refusal here
    // has nothing to roll back.
    EXPECT_FALSE(RestorePoint::request(answer(false, &asked)));
    EXPECT_FALSE(RestorePoint::requested());
    EXPECT_TRUE(RestorePoint::request(answer(true, &asked)));
    EXPECT_TRUE(RestorePoint::requested());
    EXPECT_EQ(asked.last(), "Load snapshot configuration ?");
}

TEST_F(RestorePointTest, UncreatableFolderIsReportedAndNothingCopied)
{
    LogCapture log;
    // A plain file with the folder's name makes mkpath fail, even for root, which a folder without
    // write permission would not.
    writeFile(dir.file("restore"), "a file where the folder should be");
    QStringList asked;
    // An empty function is accepted as the config step.
    EXPECT_FALSE(RestorePoint::create({}, answer(true, &asked)));
    EXPECT_EQ(tips.tips, QStringList{"mkpath restore Error"});
    EXPECT_TRUE(log.contains("Reruvere-VID: mkpath restore Error"));
    EXPECT_EQ(readFile(dir.file("restore")), QByteArray("a file where the folder should be"));
}

TEST_F(RestorePointTest, FailedCopyIsReportedAsSaveFailed)
{
    LogCapture log;
    // The source is removed, and the empty config step does not write it again, so exactly this
    // copy fails.
    QFile::remove(dir.file("config"));
    QStringList asked;
    EXPECT_FALSE(RestorePoint::create({}, answer(true, &asked)));
    EXPECT_TRUE(log.contains("Reruvere-VID: copy config false"));
    // One failed copy does not stop the others, but it does make the whole save fail.
    EXPECT_TRUE(log.contains("Reruvere-VID: copy gui.json true"));
    EXPECT_EQ(tips.tips, QStringList{"Save failed"});
    // The folder exists and holds some copies by now, so available() must ask for more than the
    // folder.
    EXPECT_FALSE(RestorePoint::available());
}

TEST_F(RestorePointTest, ApplyReplacesLiveFilesAndRestartsWithOwnPath)
{
    // The snapshot is written by hand so that its contents differ from the live files and each
    // replacement shows.
    ASSERT_TRUE(QDir().mkpath(dir.file("restore")));
    writeFile(dir.file("restore/gui.json"), "{\"restored\":1}");
    writeFile(dir.file("restore/config"), "restored-config");
    // No copy of debug.ini: it is logged false and the live file stays.
    LogCapture log;
    QString program;
    QStringList arguments;
    // The second argument takes the place of starting a process. It notes the program and its
    // arguments, so nothing is launched in the test.
    RestorePoint::applyAtExit("/opt/x/client", [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    });
    EXPECT_EQ(readFile(dir.file("gui.json")), QByteArray("{\"restored\":1}"));
    EXPECT_EQ(readFile(dir.file("config")), QByteArray("restored-config"));
    EXPECT_EQ(readFile(dir.file("debug.ini")), QByteArray("[Debug]\nLogPort=1\n"));
    EXPECT_EQ(program, "/opt/x/client");
    EXPECT_EQ(arguments, QStringList{"/opt/x/client"});
    const QStringList lines = log.lines();
    const int gui = lines.indexOf("Reruvere-VID: copy from restore gui.json true");
    const int debug = lines.indexOf("Reruvere-VID: copy from restore debug.ini false");
    const int config = lines.indexOf("Reruvere-VID: copy from restore config true");
    // indexOf() gives -1 for a missing line. The first index must be at least 0 and each next one
    // larger, which proves that all three lines are there and in this order.
    EXPECT_GE(gui, 0);
    EXPECT_GT(debug, gui);
    EXPECT_GT(config, debug);
}

TEST(PeriodicSaverTest, SavesOnlyWhatChanged)
{
    TempAppDir dir;
    resetProgramSettings();
    writeFile(dir.file("debug.ini"), "[Debug]\nLogPort=9526\n");
    // With an interval of one hour the timer does not fire during the test, so the counts come
    // only from the direct calls.
    PeriodicSaver saver(3600 * 1000);
    saver.saveChanged();
    ASSERT_TRUE(QFileInfo::exists(dir.file("gui.json")));
    const int first = saver.saveCount();
    EXPECT_EQ(first, 3); // gui.json, debug.ini, the alarm files

    const QByteArray guiBefore = readFile(dir.file("gui.json"));
    // The file is deleted to show that the saver compares the settings with what it last saved and
    // not with the disk: while the settings stay the same, the file is not written again.
    QFile::remove(dir.file("gui.json"));
    saver.saveChanged(); // nothing changed: nothing written
    EXPECT_EQ(saver.saveCount(), first);
    EXPECT_FALSE(QFileInfo::exists(dir.file("gui.json")));

    // The port is a global, so it is kept here and put back at the end for the tests that follow.
    const int oldPort = LogPort;
    LogPort = 4242;
    writeTextSetting(LockUsername, QStringLiteral("operator"));
    saver.saveChanged();
    // Two more saves: the user name goes to gui.json and the port to debug.ini. The alarm files
    // did not change and are not counted.
    EXPECT_EQ(saver.saveCount(), first + 2);
    EXPECT_TRUE(readFile(dir.file("gui.json")).contains("operator"));
    EXPECT_TRUE(readFile(dir.file("debug.ini")).contains("LogPort=4242"));
    EXPECT_NE(readFile(dir.file("gui.json")), guiBefore);
    LogPort = oldPort;
    resetProgramSettings();
}

// Sets a known account before each test, so the results do not depend on the defaults, and resets
// the settings afterwards.
class LockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetProgramSettings();
        writeTextSetting(LockUsername, QStringLiteral("admin"));
        writeTextSetting(LockPassword, QStringLiteral("90716"));
    }
    void TearDown() override { resetProgramSettings(); }
};

TEST_F(LockTest, LockBarIgnoresEscapeAndClose)
{
    WidgetLock lock;
    lock.show();
    EXPECT_TRUE(lock.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(lock.windowFlags() & Qt::FramelessWindowHint);
    // Bottom-left, clear of the title bar and the page tabs.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(lock.frameGeometry().bottomLeft(), area.bottomLeft());
    EXPECT_EQ(lock.findChild<QLabel *>("_labelTitle")->text(), "System has been locked");
    EXPECT_EQ(lock.findChild<QPushButton *>("_btnUnlock")->toolTip(), "Unlock");
    // Escape rejects an ordinary QDialog. The lock has to swallow it, and the unchanged result
    // shows that no exec() would have ended.
    QTest::keyClick(&lock, Qt::Key_Escape);
    EXPECT_TRUE(lock.isVisible());
    EXPECT_EQ(lock.result(), 0);
    // close() returns false when the window ignores the close event.
    EXPECT_FALSE(lock.close());
    EXPECT_TRUE(lock.isVisible());
    EXPECT_FALSE(lock.isUnlocked());
}

TEST_F(LockTest, UnlockDialogAcceptsOnlyTheExactAccount)
{
    // Only the exact pair is accepted. The other rows change one thing each: the case of the name,
    // a missing password, one wrong digit and a missing name.
    const struct { const char *user; const char *password; bool accepted; } table[] = {
        {"admin", "90716", true},
        {"Admin", "90716", false},
        {"admin", "", false},
        {"admin", "90717", false},
        {"", "90716", false},
    };
    for (const auto &row : table) {
        // Each attempt closes the dialog, right or wrong, so every row needs a new one.
        WidgetUnLock unlock;
        unlock.show();
        auto *user = unlock.findChild<QLineEdit *>("_lineEditUserName");
        auto *password = unlock.findChild<QLineEdit *>("_lineEditPassWord");
        EXPECT_EQ(user->text(), "admin"); // filled in advance
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        user->setText(QString::fromLatin1(row.user));
        password->setText(QString::fromLatin1(row.password));
        password->setFocus();
        // Return in the password field acts as the unlock button; either way it closes.
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_FALSE(unlock.isVisible()) << row.user << "/" << row.password;
        // As the dialog closes in both cases, the caller has only result() to tell success from
        // failure.
        EXPECT_EQ(unlock.result() == QDialog::Accepted, row.accepted) << row.user << "/" << row.password;
    }
}

TEST_F(LockTest, EscapeInUnlockDialogClosesOnlyTheDialog)
{
    WidgetLock lock;
    lock.show();
    WidgetUnLock unlock;
    unlock.show();
    // The key goes to the unlock dialog alone. Giving up there must leave the lock in place, so
    // the screen stays locked.
    QTest::keyClick(&unlock, Qt::Key_Escape);
    EXPECT_FALSE(unlock.isVisible());
    EXPECT_EQ(unlock.result(), int(QDialog::Rejected));
    EXPECT_TRUE(lock.isVisible());
}

TEST(UserPage, ListsTheOneAccount)
{
    WidgetUserManagement page;
    EXPECT_EQ(page.pageTitle(), "User Management");
    ASSERT_NE(page.control(), nullptr);
    EXPECT_EQ(page.control()->page(), &page);
    auto *table = page.findChild<QTableWidget *>("_tableWidgetUserManagement");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Index");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "User Name");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "1");
    EXPECT_EQ(table->item(0, 1)->text(), "admin");
    // Delete has no effect on the only account, so the row count stays at one.
    page.findChild<QPushButton *>("_btnDeleteUser")->click();
    EXPECT_EQ(table->rowCount(), 1);
}
