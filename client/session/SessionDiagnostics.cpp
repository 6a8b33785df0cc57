// Text dumps of what the camera reported, for service staff.
#include "SessionDiagnostics.h"

#include "PyranoThread.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// A dump file under the application folder; its folder is made when absent.
bool openDump(QFile &file, const QString &relative, QIODevice::OpenMode mode)
{
    // The relative name brings its own subfolder, so "C/camera.txt" ends up in a folder C below
    // the application folder.
    file.setFileName(AppPaths::appDir() + QLatin1Char('/') + relative);
    // Missing parent folders are made as well, and a folder that exists already counts as success.
    // If it could not be made, that shows in the false from open below.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return file.open(mode | QIODevice::Text);
}

// Drawn above the device section and again above the image information, so that the sections can
// be told apart in plain text.
const char *const kDashes = "---------------------------------------------------";

// The leading space is part of the value, which follows a tab: 640 and 480 give " (640,480)". The
// two arg calls fill %1 and then %2, and since the values are numbers the first cannot bring in a
// new place marker.
QString pair(int a, int b) { return QStringLiteral(" (%1,%2)").arg(a).arg(b); }
QString at(const MtXY &p) { return QStringLiteral("%1,%2").arg(p.x).arg(p.y); }

// The fields of a line or box record under their labels ("LinesRead ..." / "RectsRead ...").
template <typename Record>
void writeSegment(QTextStream &out, const QString &prefix, const QString &startLabel, const QString &endLabel,
                  int i, const Record &r, const MtXY &start, const MtXY &end)
{
    const QString nl = QStringLiteral("\r\n");
    // The index follows the label with nothing between them, so record 2 gives "LinesRead
    // AvgTemper2", a tab and the value. Labels passed in must therefore carry any space they want
    // before the number.
    auto line = [&](const QString &label, const QString &value) { out << label << i << '\t' << value << nl; };
    line(prefix + QStringLiteral(" CtrlFlag"), QString::number(r.CtrlFlag));
    // Lines and boxes share the other field names used here but call their two ends differently
    // (StartPt and EndPt, TopLeft and DownRight), so the caller passes both points and their
    // labels beside the record.
    line(startLabel, at(start));
    line(endLabel, at(end));
    // Written as stored: neither this value nor the X10 distance below is scaled back before
    // printing.
    line(prefix + QStringLiteral(" EmissX1000"), QString::number(r.EmissX1000));
    line(prefix + QStringLiteral(" AvgGray"), QString::number(r.AvgGray));
    line(prefix + QStringLiteral(" MinGray"), QString::number(r.MinGray));
    line(prefix + QStringLiteral(" MaxGray"), QString::number(r.MaxGray));
    line(prefix + QStringLiteral(" ObjDistX10"), QString::number(r.ObjDistX10));
    // A floating-point value gets QString::number's default of six significant digits, so 36.54321
    // is printed as 36.5432.
    line(prefix + QStringLiteral(" AvgTemper"), QString::number(r.AvgTemper));
    line(prefix + QStringLiteral(" MinTemper"), QString::number(r.MinTemper));
    line(prefix + QStringLiteral(" MaxTemper"), QString::number(r.MaxTemper));
    line(prefix + QStringLiteral(" BKTemper"), QString::number(r.BKTemper));
    line(prefix + QStringLiteral(" ReviseTemper"), QString::number(r.ReviseTemper));
    line(prefix + QStringLiteral(" MaxPt"), at(r.MaxPt));
    line(prefix + QStringLiteral(" MinPt"), at(r.MinPt));
    // The alarm settings sit in a nested record, whose name is repeated in the label ahead of the
    // field's own.
    line(prefix + QStringLiteral(" AlarmType AlarmType"), QString::number(r.AlarmType.enAlarmType));
    line(prefix + QStringLiteral(" AlarmType AlarmlFlag"), QString::number(r.AlarmType.AlarmlFlag));
    line(prefix + QStringLiteral(" AlarmType HighTemper"), QString::number(r.AlarmType.HighTemper));
    line(prefix + QStringLiteral(" AlarmType LowTemper"), QString::number(r.AlarmType.LowTemper));
    line(prefix + QStringLiteral(" AlarmType AlarmIoOutSwitch"), QString::number(r.AlarmType.AlarmIoOutSwitch));
}

// The image information's fields under their labels.
void writeImgInfo(QTextStream &out, const MT_IMG_INFO &i)
{
    const QString nl = QStringLiteral("\r\n");
    auto field = [&](const char *label, const QString &value) { out << label << '\t' << value << nl; };
    // Generic so that the overload is chosen by each field's own type. A byte-sized field is
    // promoted to int and prints as digits, not as a character.
    auto num = [](auto v) { return QString::number(v); };
    field("CtrlFlag ", num(i.CtrlFlag));
    field("InstrumentType ", num(i.InstrumentType));
    field("InstrumentID ", num(i.InstrumentID));
    // The indices are literals while the labels name constants, so the two have to be kept in step
    // by hand if the order of the resolutions changes.
    field("stResolution[RESOLUTION_TYPE_DIGITAL]", pair(i.stResolution[0].x, i.stResolution[0].y));
    field("stResolution[RESOLUTION_TYPE_SIMULATE]", pair(i.stResolution[1].x, i.stResolution[1].y));
    field("stResolution[RESOLUTION_TYPE_ORIGINAL]", pair(i.stResolution[2].x, i.stResolution[2].y));
    field("HistMaxTemper ", num(i.HistMaxTemper));
    field("HistMinTemper ", num(i.HistMinTemper));
    field("MaxTemper ", num(i.MaxTemper));
    field("MinTemper ", num(i.MinTemper));
    field("AvgTemper ", num(i.AvgTemper));
    field("ReviseTemper ", num(i.ReviseTemper));
    field("AgcMode ", num(i.AgcMode));
    field("SCMode ", num(i.SCMode));
    field("HistMaxGray ", num(i.HistMaxGray));
    field("HistMinGray ", num(i.HistMinGray));
    field("MaxGray ", num(i.MaxGray));
    field("MinGray ", num(i.MinGray));
    field("AvgGray ", num(i.AvgGray));
    field("Max Pt", pair(i.stMaxPt.x, i.stMaxPt.y));
    field("Min Pt", pair(i.stMinPt.x, i.stMinPt.y));
    field("ColorRule ", num(i.enColorRule));
    field("OriTransRatex10 ", num(i.OriTransRatex10));
    // From here the values come from the nested stMtPara record, but the labels leave that prefix
    // out.
    field("StallNo", num(i.stMtPara.StallNo));
    field("StallNum", num(i.stMtPara.StallNum));
    field("LensType", num(i.stMtPara.LensType));
    field("Hum", num(i.stMtPara.Hum));
    field("StallMaxTemper", num(i.stMtPara.StallMaxTemper));
    field("StallMinTemper", num(i.stMtPara.StallMinTemper));
    field("Emissivity", num(i.stMtPara.Emissivity));
    field("AmbientTemper", num(i.stMtPara.AmbientTemper));
    field("BKTemper", num(i.stMtPara.BKTemper));
    field("ObjDistX10", num(i.stMtPara.ObjDistX10));
    field("AlarmType", num(i.AlarmType.enAlarmType));
    field("AlarmlFlag", num(i.AlarmType.AlarmlFlag));
    field("HighTemper", num(i.AlarmType.HighTemper));
    field("LowTemper", num(i.AlarmType.LowTemper));
    field("AlarmIoOutSwitch", num(i.AlarmType.AlarmIoOutSwitch));
    // Gives the labels SensorTemper[0] to SensorTemper[4]. The bytes behind qPrintable live until
    // the end of the whole call expression, which is enough because field writes the label before
    // it returns.
    for (int k = 0; k < 5; ++k)
        field(qPrintable(QStringLiteral("SensorTemper[%1]").arg(k)), num(i.SensorTemper[k]));
    field("ftTransCoff ", num(i.ftTransCoff));
    field("AStallMinTemp ", num(i.AStallMinTemp));
    field("AStallMaxTemp ", num(i.AStallMaxTemp));
    field("BStallMinTemp ", num(i.BStallMinTemp));
    field("BStallMAxTemp ", num(i.BStallMAxTemp));
    field("TempEqualFlag", num(i.TempEqualFlag));
    field("TempSectionFlag", num(i.TempSectionFlag));
    field("SectGray1", num(i.SectGray1));
    field("SectGray2", num(i.SectGray2));
    field("TempEqColor", num(i.TempEqColor));
    field("TempEqualMax", num(i.TempEqualMax));
    field("TempEqualMin", num(i.TempEqualMin));
    field("ImageMode", num(i.ImageMode));
    field("ImageMirroring", num(i.ImageMirroring));
    field("ImageIDE", num(i.ImageIDE));
}

// Points have a writer of their own because the record holds one position, one gray value and one
// temperature, where a line or box has two ends and a minimum, maximum and average.
void writePoint(QTextStream &out, int k, const MT_POINT &r)
{
    const QString nl = QStringLiteral("\r\n");
    auto num = [](auto v) { return QString::number(v); };
    // Most labels here end in a space and the alarm ones do not, so point 0 prints "Point Temper
    // 0" but "Point AlarmType HighTemper0".
    auto line = [&](const char *label, const QString &value) { out << label << k << '\t' << value << nl; };
    line("Point CtrlFlag ", num(r.CtrlFlag));
    line("Point stPt ", at(r.stPt));
    line("Point EmissX1000 ", num(r.EmissX1000));
    line("Point Gray ", num(r.Gray));
    line("Point ObjDistX10 ", num(r.ObjDistX10));
    line("Point Temper ", num(r.Temper));
    line("Point BKTemper ", num(r.BKTemper));
    line("Point ReviseTemper ", num(r.ReviseTemper));
    line("Point AlarmType enAlarmType", num(r.AlarmType.enAlarmType));
    line("Point AlarmType AlarmlFlag", num(r.AlarmType.AlarmlFlag));
    line("Point AlarmType HighTemper", num(r.AlarmType.HighTemper));
    line("Point AlarmType LowTemper", num(r.AlarmType.LowTemper));
    line("Point AlarmType AlarmIoOutSwitch", num(r.AlarmType.AlarmIoOutSwitch));
}

// The first `count` records of each published table, as the camera reported them.
void writeObjects(QTextStream &out, const MtObjectCount &count, const std::vector<MT_POINT> &points,
                  const std::vector<MT_LINE> &lines, const std::vector<MT_RECT> &rects)
{
    // The count and the vectors reach this function from separate session calls and may differ in
    // size, so the smaller one bounds the index. A count of 10 with 3 records writes 3, and a
    // count of zero writes none.
    const int np = std::min<int>(count.points, int(points.size()));
    for (int k = 0; k < np; ++k)
        writePoint(out, k, points[size_t(k)]);
    const int nl_ = std::min<int>(count.lines, int(lines.size()));
    for (int k = 0; k < nl_; ++k)
        writeSegment(out, QStringLiteral("LinesRead"), QStringLiteral("LinesRead StartPt"),
                     QStringLiteral("LinesRead EndPt"), k, lines[size_t(k)], lines[size_t(k)].StartPt,
                     lines[size_t(k)].EndPt);
    const int nr = std::min<int>(count.rects, int(rects.size()));
    for (int k = 0; k < nr; ++k)
        writeSegment(out, QStringLiteral("RectsRead"), QStringLiteral("RectsRead TopLeft"),
                     QStringLiteral("RectsRead DownRight"), k, rects[size_t(k)], rects[size_t(k)].TopLeft,
                     rects[size_t(k)].DownRight);
}

} // namespace

// Stores a reference and takes no ownership, so the session has to outlive this object.
SessionDiagnostics::SessionDiagnostics(PyranoThread &session)
    : m_session(session)
{
}

void SessionDiagnostics::dumpCameraReport()
{
    QFile file;
    // The session is tested first because opening truncates: with a stopped session the dump of an
    // earlier run stays as it was.
    if (!m_session.sessionRunning() || !openDump(file, QStringLiteral("C/camera.txt"), QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString ip;
    // GetDeviceAddress fills both values, but the port does not go into the report.
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    const QString nl = QStringLiteral("\r\n");
    QTextStream out(&file);
    out << "Camera Ip:" << ip << '\t'
        << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")) << nl;
    out << kDashes << nl;
    // The channel writes its section into the same stream, which keeps it in place between the
    // heading and the image information.
    m_session.GetHaiSiTcpThead()->dumpDeviceInfo(out);
    // When this is false the report ends after the device section.
    if (m_session.IsMtObjectsChanged()) {
        MT_IMG_INFO i;
        MtObjectCount count;
        m_session.GetImgInfoAndCount(&i, &count);
        out << kDashes << nl;
        writeImgInfo(out, i);
        std::vector<MT_POINT> points;
        std::vector<MT_LINE> lines;
        std::vector<MT_RECT> rects;
        // The result needs no test here: vectors left empty give a bound of zero in writeObjects,
        // and no object lines follow.
        m_session.GetPublishedObjects(points, lines, rects);
        writeObjects(out, count, points, lines, rects);
    }
    // Pushes the buffered text into the file while it is still open.
    out.flush();
}

void SessionDiagnostics::dumpMtValues()
{
    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    // Fetched before the file is opened, since opening truncates it: without published objects the
    // previous values stay on disk.
    if (!m_session.GetPublishedObjects(points, lines, rects))
        return;
    QFile file;
    if (!openDump(file, QStringLiteral("e/outPyrano.txt"), QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    // A point 0 of 36.5 at 120,80 becomes "Point Index0", a tab and " 36.5(120,80)".
    for (size_t i = 0; i < points.size(); ++i)
        out << "Point Index" << i << "\t " << points[i].Temper << "(" << points[i].stPt.x << "," << points[i].stPt.y
            << ")\n";
    // The two bracketed positions are the ends of the line or the corners of the box, not the
    // place where the maximum was found.
    auto segment = [&](const char *label, size_t i, float mx, float mn, float avg, const MtXY &a, const MtXY &b) {
        out << label << i << "\t max " << mx << "(" << a.x << "," << a.y << ")" << "(" << b.x << "," << b.y << ")"
            << "\n";
        // The minimum and average lines carry no label or index; they belong to the labelled
        // maximum line just above them.
        out << "\t min " << mn << "\n";
        out << "\t avg " << avg << "\n";
    };
    for (size_t i = 0; i < lines.size(); ++i)
        segment("Line Index", i, lines[i].MaxTemper, lines[i].MinTemper, lines[i].AvgTemper, lines[i].StartPt,
                lines[i].EndPt);
    for (size_t i = 0; i < rects.size(); ++i)
        segment("Rect Index", i, rects[i].MaxTemper, rects[i].MinTemper, rects[i].AvgTemper, rects[i].TopLeft,
                rects[i].DownRight);
}

void SessionDiagnostics::exportMtCsv(const QString &prefix)
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    // The prefix is used as it stands, with no separator added and no folder made, so it must
    // already hold the path. The address in the name gives each camera address a file of its own.
    QFile file(prefix + ip + QStringLiteral(".csv"));
    // Append keeps the lines of earlier calls and creates the file when it is absent. Text mode is
    // not set, so the line end below is written byte for byte.
    if (!file.open(QIODevice::Append))
        return;
    std::vector<MT_POINT> points;
    std::vector<MT_LINE> lines;
    std::vector<MT_RECT> rects;
    // The test for an empty vector guards points[0] below, the one object this line reports.
    if (!m_session.GetPublishedObjects(points, lines, rects) || points.empty())
        return;
    // One decimal is kept, so 36.54 is written as 36.5. QString::number uses a point whatever the
    // locale, so the comma stays a pure column separator.
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh:mm:ss"))
        + QLatin1Char(',') + QString::number(double(points[0].Temper), 'f', 1) + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}
