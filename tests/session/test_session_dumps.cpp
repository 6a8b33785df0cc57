// Diagnostic dumps of the session and the measurement-log table, checked with the sqlite3
// command-line shell.

#include "CamSim.h"
#include "FakeSessionDecoder.h"
#include "MtSnapshotRecord.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace {

// Each session gets its own measurement port: tests run side by side.
using SessionTest::freeUdpPort;
using SessionTest::shortTiming;
using SessionTest::waitFor;

QStringList fileLines(const QString &path, const QString &separator)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes.constData(), bytes.size()); // the whole file, NULs included
    if (text.endsWith(separator))
        text.chop(separator.size());
    return text.split(separator);
}

const char *const kImageLabels[] = {
    "CtrlFlag ", "InstrumentType ", "InstrumentID ", "stResolution[RESOLUTION_TYPE_DIGITAL]",
    "stResolution[RESOLUTION_TYPE_SIMULATE]", "stResolution[RESOLUTION_TYPE_ORIGINAL]", "HistMaxTemper ",
    "HistMinTemper ", "MaxTemper ", "MinTemper ", "AvgTemper ", "ReviseTemper ", "AgcMode ", "SCMode ",
    "HistMaxGray ", "HistMinGray ", "MaxGray ", "MinGray ", "AvgGray ", "Max Pt", "Min Pt", "ColorRule ",
    "OriTransRatex10 ", "StallNo", "StallNum", "LensType", "Hum", "StallMaxTemper", "StallMinTemper", "Emissivity",
    "AmbientTemper", "BKTemper", "ObjDistX10", "AlarmType", "AlarmlFlag", "HighTemper", "LowTemper",
    "AlarmIoOutSwitch", "SensorTemper[0]", "SensorTemper[1]", "SensorTemper[2]", "SensorTemper[3]",
    "SensorTemper[4]", "ftTransCoff ", "AStallMinTemp ", "AStallMaxTemp ", "BStallMinTemp ", "BStallMAxTemp ",
    "TempEqualFlag", "TempSectionFlag", "SectGray1", "SectGray2", "TempEqColor", "TempEqualMax", "TempEqualMin",
    "ImageMode", "ImageMirroring", "ImageIDE"};

struct Running
{
    TempAppDir app;
    QTemporaryDir dir;
    CamSim sim;
    FakeSessionDecoder decoder;
    PyranoThread session;
    Running()
    {
        const int port = sim.startCommand({"--record", dir.filePath("records.jsonl")});
        EXPECT_GT(port, 0);
        session.SetTiming(shortTiming());
        session.SetDecoder(&decoder);
        session.SetDeviceAddress("127.0.0.1", port);
        session.SetLocalUdpPort(freeUdpPort());
        session.startSession();
        // A pass starts from an empty table: the table is fed only after the first began.
        EXPECT_TRUE(waitFor([&] { return session.runningPasses() > 0; }));
    }
    ~Running() { session.stopSession(); }
    void feedTable()
    {
        RealInfoPacket p;
        p.points = 2;
        p.info.AlarmType.enAlarmType = 4;
        const QByteArray b = p.build();
        session.checkRealInfo(b.constData(), b.size());
    }
};

} // namespace

TEST(SessionDumps, CameraReportCarriesTheLabels)
{
    Running r;
    r.feedTable();
    const QString path = r.app.file("C/camera.txt");
    r.session.DumpCameraReport(); // objects not marked changed: header only
    QStringList lines = fileLines(path, "\r\n");
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Camera Ip:127.0.0.1\t")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "---------------------------------------------------");
    EXPECT_EQ(lines.filter(QRegularExpression("^Point ")).size(), 0);
    EXPECT_EQ(lines.count("---------------------------------------------------"), 1);

    r.session.SetMtObjectsChanged(1);
    r.session.DumpCameraReport();
    lines = fileLines(path, "\r\n");
    EXPECT_EQ(lines.count("---------------------------------------------------"), 2) << lines.join("|").toStdString();
    // The image fields in record order, each label followed by a tab.
    int at = lines.lastIndexOf("---------------------------------------------------");
    for (const char *label : kImageLabels) {
        ++at;
        ASSERT_LT(at, lines.size());
        EXPECT_TRUE(lines[at].startsWith(QString(label) + '\t')) << label << " / " << lines[at].toStdString();
    }
    EXPECT_TRUE(lines.contains("MaxTemper \t55.5"));
    EXPECT_TRUE(lines.contains("stResolution[RESOLUTION_TYPE_DIGITAL]\t (640,480)"));
    // 13 lines per point, each label followed by the index.
    EXPECT_EQ(lines.filter(QRegularExpression("^Point ")).size(), 26);
    EXPECT_TRUE(lines.contains("Point Temper 1\t21.5"));
    EXPECT_TRUE(lines.contains("Point stPt 1\t30,11"));
    EXPECT_EQ(lines.filter(QRegularExpression("^LinesRead ")).size(), 2 * 20);
    EXPECT_EQ(lines.filter(QRegularExpression("^RectsRead ")).size(), 1 * 20);
    EXPECT_TRUE(lines.contains("RectsRead TopLeft0\t0,0"));
}

TEST(SessionDumps, MeasuredValuesAndCsv)
{
    TempAppDir app;
    FakeSessionDecoder decoder;
    PyranoThread s;
    s.SetDecoder(&decoder);
    s.SetDeviceAddress("192.0.2.4", 1);
    s.DumpMtValues(); // no table: no file
    EXPECT_FALSE(QFile::exists(app.file("e/outPyrano.txt")));
    s.ExportMtCsv(app.file("log-"));
    EXPECT_TRUE(QFile::exists(app.file("log-192.0.2.4.csv")));
    EXPECT_EQ(QFile(app.file("log-192.0.2.4.csv")).size(), 0);

    RealInfoPacket p;
    p.points = 2;
    p.lines = 1;
    p.rects = 1;
    p.info.AlarmType.enAlarmType = 4;
    const QByteArray b = p.build();
    s.checkRealInfo(b.constData(), b.size());
    s.DumpMtValues();
    const QStringList lines = fileLines(app.file("e/outPyrano.txt"), "\n");
    EXPECT_EQ(lines, (QStringList{"Point Index0\t 20.5(10,10)", "Point Index1\t 21.5(30,11)",
                                  "Line Index0\t max 0(0,0)(0,0)", "\t min 0", "\t avg 0",
                                  "Rect Index0\t max 0(0,0)(0,0)", "\t min 0", "\t avg 0"}));
    s.ExportMtCsv(app.file("log-"));
    s.ExportMtCsv(app.file("log-"));
    const QStringList csv = fileLines(app.file("log-192.0.2.4.csv"), "\r\n");
    ASSERT_EQ(csv.size(), 2);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d,20\\.5$").match(csv[1]).hasMatch())
        << csv[1].toStdString();
}

TEST(SessionDumps, MeasurementLogTableInSqlite)
{
    MtSnapshotRecord record;
    EXPECT_TRUE(buildMtInfoInsert(record).isEmpty());
    MT_POINT point{};
    MT_LINE line{};
    MT_RECT rect{};
    record.setObjects(&point, 0, &line, 1, &rect, 1);
    EXPECT_TRUE(record.points().empty());
    record.setText("192.0.2.7");
    MT_IMG_INFO info{};
    info.MaxTemper = 55.5f;
    info.MinTemper = -3.25f;
    info.AvgTemper = 20.0f;
    info.MaxGray = 4000;
    info.MinGray = -20;
    info.AvgGray = 1500;
    info.stMaxPt = {5, 2};
    info.stMinPt = {7, 9};
    info.ftTransCoff = 0.5f;
    info.ReviseTemper = 1.5f;
    info.stMtPara.Hum = 45;
    info.stMtPara.Emissivity = 0.75f;
    info.stMtPara.BKTemper = 23.0f;
    info.stMtPara.ObjDistX10 = 30;
    record.setImgInfo(info);
    record.lock();
    MT_IMG_INFO other = info;
    other.MaxTemper = 99;
    record.setImgInfo(other); // locked: unchanged
    record.unlock();
    const QString insert = buildMtInfoInsert(record);
    ASSERT_FALSE(insert.isEmpty());
    const QVariantList values = mtInfoRowValues(record);
    ASSERT_EQ(values.size(), 18);

    QString script = buildMtInfoCreateTable() + ";\n";
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const QString literal = v.type() == QVariant::String ? "'" + v.toString() + "'" : v.toString();
        script += QString(".parameter set ?%1 %2\n").arg(i + 1).arg(literal);
    }
    script += insert + ";\n";
    script += "SELECT * FROM mtInfo;\n";
    QTemporaryDir dir;
    QProcess sqlite;
    sqlite.start("sqlite3", {"-batch", "-separator", "|", dir.filePath("log.db")});
    ASSERT_TRUE(sqlite.waitForStarted(30000)) << "not within 30 s";
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished(60000)) << "not within 60 s";
    const QString err = QString::fromUtf8(sqlite.readAllStandardError());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    const QString row = QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    EXPECT_EQ(row, QString("1|%1|192.0.2.7|55.5|-3.25|20.0|4000|-20|1500|5|2|7|9|0.5|1.5|45|0.75|23.0|30")
                       .arg(record.timeText()));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(record.timeText()).hasMatch());
}
