// The measurement-log writer: file names, the table and its index as the sqlite3 shell sees
// them, a row's values field for field, the day changing at midnight on an injected clock,
// and samples of addresses that are not camera IPs dropped.
#include "LogCapture.h"
#include "MainThreadRecorder.h"
#include "MtLogWriter.h"
#include "MtSnapshotRecord.h"
#include "SqliteCli.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The fractions, such as 0.25, 0.875 and 0.96875, are exact in binary, so the shell prints them
// back digit for digit and the tests can compare text. N shifts the temperatures, grays, points,
// humidity and distance, so that rows differ and a swapped field is noticed; MinGray moves
// downwards, from -3000 to -3001 for N = 1.
MT_IMG_INFO infoFor(int n)
{
    // The braces set fields that are not assigned below to zero.
    MT_IMG_INFO i{};
    i.MaxTemper = 40.5f + float(n);
    i.MinTemper = 12.25f + float(n);
    i.AvgTemper = 25.75f + float(n);
    i.MaxGray = int16_t(9000 + n);
    i.MinGray = int16_t(-3000 - n);
    i.AvgGray = int16_t(5000 + n);
    i.stMaxPt.x = uint16_t(600 + n);
    i.stMaxPt.y = uint16_t(400 + n);
    i.stMinPt.x = uint16_t(3 + n);
    i.stMinPt.y = uint16_t(7 + n);
    i.ftTransCoff = 0.875f;
    i.ReviseTemper = 1.5f;
    // An 8-bit field: N above 195 would wrap round to 0. The tests go up to 19.
    i.stMtPara.Hum = uint8_t(60 + n);
    i.stMtPara.Emissivity = 0.96875f;
    i.stMtPara.BKTemper = 23.5f;
    i.stMtPara.ObjDistX10 = 125u + uint32_t(n);
    return i;
}

QDateTime at(const char *text) { return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// m_writer is the last member and is therefore destroyed first, before m_dir removes the folder it
// writes to.
class MtLogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.path() + QStringLiteral("/Log");
        // The folder is set before the thread starts. SetUp does not create it; making it is left
        // to the writer.
        m_writer.setLogDir(m_log);
        m_writer.StartThread();
    }
    // Hands the batch over and waits until the writer has written it.
    void write(const QVector<MtLogSample> &batch)
    {
        // The recorder has to be there before the batch is handed over, or a fast writer could
        // send the signal unheard. After the wait the rows can be read with the shell. A timeout
        // leaves only this helper, not the test.
        MainThreadRecorder done(&m_writer, &MtLogWriter::signal_BatchWritten);
        m_writer.append(batch);
        ASSERT_TRUE(done.waitFor());
    }
    QString file(const char *name) const { return m_log + QLatin1Char('/') + QLatin1String(name); }

    TempAppDir m_app;
    QTemporaryDir m_dir;
    QString m_log;
    MtLogWriter m_writer;
};

TEST_F(MtLogWriterTest, NewFileHoldsTheTableAndTheTimeIndex)
{
    write({MtLogSample{QStringLiteral("192.168.1.20"), at("2024-03-15 10:11:12"), infoFor(0)}});
    const QString path = file("[192.168.1.20][20240315].mtg");
    ASSERT_TRUE(QFileInfo::exists(path));
    QString error;
    // The shell opens the file on its own connection while the writer is still running, so the
    // schema must already be on disk at this point.
    const QStringList schema = textLines(runSqlite(path, QStringLiteral(".schema\n"), {}, &error));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The shell writes a table as "CREATE TABLE IF NOT EXISTS"; the stored text is the writer's.
    QString table = buildMtInfoCreateTable() + QLatin1Char(';');
    table.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
    EXPECT_TRUE(schema.contains(table)) << schema.join('\n').toStdString();
    EXPECT_EQ(textLines(runSqlite(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'mtInfo';\n"))),
              QStringList{buildMtInfoCreateTable()});
    EXPECT_TRUE(schema.contains(QStringLiteral("CREATE INDEX \"mtInfo_dateTime\" ON \"mtInfo\" (\"dateTime\");")))
        << schema.join('\n').toStdString();
    // The 19 columns in their order.
    const QStringList columns =
        textLines(runSqlite(path, QStringLiteral("SELECT name FROM pragma_table_info('mtInfo') ORDER BY cid;\n")));
    // Names such as stMaxPt.x are single columns with a dot in the name. Ordering by cid gives the
    // order of the table's declaration, on which a SELECT * depends.
    EXPECT_EQ(columns, (QStringList{"index", "dateTime", "ip", "ftMaxTemper", "ftMinTemper", "ftAvgTemper",
                                    "s16MaxGray", "s16MinGray", "s16AvgGray", "stMaxPt.x", "stMaxPt.y", "stMinPt.x",
                                    "stMinPt.y", "ftTransCoff", "ftReviseTemper", "u8Hum", "ftEmissivity",
                                    "ftBKTemper", "u32ObjDistX10"}));
}

TEST_F(MtLogWriterTest, RowsHoldTheImageInformationFieldForField)
{
    write({MtLogSample{QStringLiteral("10.1.2.3"), at("2024-03-15 10:11:12"), infoFor(0)},
           MtLogSample{QStringLiteral("10.1.2.3"), at("2024-03-15 10:11:13"), infoFor(1)}});
    const QStringList rows = textLines(runSqlite(file("[10.1.2.3][20240315].mtg"),
                                                 QStringLiteral("SELECT * FROM \"mtInfo\" ORDER BY \"index\";\n"),
                                                 {QStringLiteral("-csv")}));
    // The first value is the row number given by the table, as the samples carry none. In the
    // second row the shifted fields differ by one, for example humidity 61 and distance 126, while
    // 0.875, 1.5, 0.96875 and 23.5 repeat. The time is quoted for its space.
    EXPECT_EQ(rows, (QStringList{
                        "1,\"2024-03-15 10:11:12\",10.1.2.3,40.5,12.25,25.75,9000,-3000,5000,600,400,3,7,0.875,1.5,"
                        "60,0.96875,23.5,125",
                        "2,\"2024-03-15 10:11:13\",10.1.2.3,41.5,13.25,26.75,9001,-3001,5001,601,401,4,8,0.875,1.5,"
                        "61,0.96875,23.5,126"}));
}

TEST_F(MtLogWriterTest, TheDayChangesAtMidnightAndEachCameraHasItsFile)
{
    struct Step
    {
        const char *ip;
        const char *time;
    };
    const Step steps[] = {{"10.0.0.1", "2024-12-31 23:59:58"}, {"10.0.0.2", "2024-12-31 23:59:59"},
                          {"10.0.0.1", "2024-12-31 23:59:59"}, {"10.0.0.1", "2025-01-01 00:00:00"},
                          {"10.0.0.2", "2025-01-01 00:00:01"}};
    // The hand-over stamps its samples with the writer's clock.
    QDateTime clock;
    // The lambda reads the local variable by reference, so assigning to clock is enough to move
    // the writer's time.
    m_writer.setClock([&clock] { return clock; });
    for (const Step &s : steps) {
        clock = at(s.time);
        // write() waits for the batch, so the next turn changes the clock only after this sample
        // has been stored.
        write({MtLogSample{QLatin1String(s.ip), m_writer.now(), infoFor(0)}});
    }
    struct Expect
    {
        const char *name;
        const char *rows;
    };
    const Expect expected[] = {{"[10.0.0.1][20241231].mtg", "2024-12-31 23:59:58\n2024-12-31 23:59:59"},
                               {"[10.0.0.1][20250101].mtg", "2025-01-01 00:00:00"},
                               {"[10.0.0.2][20241231].mtg", "2024-12-31 23:59:59"},
                               {"[10.0.0.2][20250101].mtg", "2025-01-01 00:00:01"}};
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(textLines(runSqlite(file(e.name), QStringLiteral("SELECT \"dateTime\" FROM \"mtInfo\";\n"))),
                  QString::fromLatin1(e.rows).split('\n'));
    }
    EXPECT_EQ(QDir(m_log).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(m_writer.writtenRows(), 5);
}

TEST_F(MtLogWriterTest, AddressesThatAreNotCameraIpsAreDropped)
{
    LogCapture log;
    // These cover path parts, too few numbers, an IPv6 address, a leading zero and an address
    // already in brackets. The address becomes part of the file name, so a slash in it would lead
    // to another folder.
    const char *bad[] = {"../../etc", "1.2.3", "::1", "192.168.001.1", "10.0.0.1/..", "", "[1.2.3.4]"};
    QVector<MtLogSample> batch;
    for (const char *ip : bad)
        batch.append(MtLogSample{QLatin1String(ip), at("2024-03-15 10:11:12"), infoFor(0)});
    // The good sample comes last in the same batch: dropping the ones before it must not end the
    // batch.
    batch.append(MtLogSample{QStringLiteral("10.0.0.7"), at("2024-03-15 10:11:12"), infoFor(0)});
    write(batch);
    EXPECT_EQ(QDir(m_log).entryList(QDir::Files), QStringList{"[10.0.0.7][20240315].mtg"});
    EXPECT_EQ(m_writer.writtenRows(), 1);
    // One message per dropped sample, seven in all.
    EXPECT_EQ(log.count(QStringLiteral("MtLogWriter: sample dropped, not a camera address")), int(std::size(bad)));
    // Nothing outside the log folder was made.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Log"});
}

TEST_F(MtLogWriterTest, StopWritesWhatIsStillQueued)
{
    for (int n = 0; n < 20; ++n)
        m_writer.append({MtLogSample{QStringLiteral("10.0.0.8"), at("2024-03-15 10:00:00").addSecs(n), infoFor(n)}});
    // Nothing waits for the written signals here, so part of the twenty batches may still be
    // queued. StopThread() must write those before it returns, which is why the shell is expected
    // to count 20 rows straight afterwards.
    m_writer.StopThread();
    EXPECT_FALSE(m_writer.isRunning());
    EXPECT_TRUE(m_writer.isIdle());
    EXPECT_EQ(textLines(runSqlite(file("[10.0.0.8][20240315].mtg"), QStringLiteral("SELECT COUNT(*) FROM \"mtInfo\";\n"))),
              QStringList{"20"});
}

TEST(MtLogWriterNames, FileNameOfCameraAndDay)
{
    // Month and day are padded to two digits: 5 January gives 0105.
    EXPECT_EQ(MtLogWriter::fileName(QStringLiteral("127.0.0.2"), QDate(2026, 1, 5)), QStringLiteral("[127.0.0.2][20260105].mtg"));
    // An empty name is the answer for an invalid date or for text that is not an address, so a
    // caller has to check for it before opening a file.
    EXPECT_TRUE(MtLogWriter::fileName(QStringLiteral("127.0.0.2"), QDate()).isEmpty());
    EXPECT_TRUE(MtLogWriter::fileName(QStringLiteral("host"), QDate(2026, 1, 5)).isEmpty());
}

} // namespace
