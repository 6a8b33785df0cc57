// The preset-marker store "Xml/presetMarkers.xml": byte-exact saving, loading rules,
// checked against xmllint and Python's ElementTree, and the atomic save.
#include "PresetMarkers.h"
#include "SystemConfig.h"
#include "TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The placeholder keeps a file that cannot be opened distinct from an empty one, which gives empty
// bytes.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on after
// a failed open. The file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Section 0 to -2 drops the last path part, so "/a/Xml/m.xml" creates "/a/Xml"; opening a file
    // for writing does not create its directory.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Builds a marker in the form the loader is expected to give, with CtrlFlag 1. Coordinates outside
// 0 to 65535 would wrap in the casts.
PointInfo point(int no, int x, int y)
{
    PointInfo p;
    p.index = no;
    p.spot.CtrlFlag = 1;
    p.spot.stPt.x = uint16_t(x);
    p.spot.stPt.y = uint16_t(y);
    return p;
}

LineInfo line(int no, int x1, int y1, int x2, int y2)
{
    LineInfo l;
    l.index = no;
    l.line.CtrlFlag = 1;
    // The casts are needed because braces do not allow an int variable to be narrowed to 16 bits.
    l.line.StartPt = {uint16_t(x1), uint16_t(y1)};
    l.line.EndPt = {uint16_t(x2), uint16_t(y2)};
    return l;
}

RectInfo box(int no, int x1, int y1, int x2, int y2)
{
    RectInfo r;
    r.index = no;
    r.box.CtrlFlag = 1;
    r.box.TopLeft = {uint16_t(x1), uint16_t(y1)};
    r.box.DownRight = {uint16_t(x2), uint16_t(y2)};
    return r;
}

// The store as text, one line per marker, for comparisons.
QString describe(const PresetMarkersMap &map)
{
    // Points, lines and rectangles are listed in that order whatever their order in a file, while
    // the order within one kind shows. A preset line gives the map key and then the record's own
    // number, which can differ: "preset 3 (3)" before a save is "preset 3 (0)" after a load.
    QString s;
    for (auto cam = map.constBegin(); cam != map.constEnd(); ++cam) {
        s += QStringLiteral("cam ") + cam.key() + QLatin1Char('\n');
        for (auto pre = cam->constBegin(); pre != cam->constEnd(); ++pre) {
            s += QStringLiteral(" preset %1 (%2)\n").arg(pre.key()).arg(pre->preset);
            for (const PointInfo &p : pre->vecPointInfo)
                s += QStringLiteral("  P%1 %2,%3 f%4\n").arg(p.index).arg(p.spot.stPt.x).arg(p.spot.stPt.y).arg(p.spot.CtrlFlag);
            for (const LineInfo &l : pre->vecLineInfo)
                s += QStringLiteral("  L%1 %2,%3-%4,%5\n").arg(l.index).arg(l.line.StartPt.x).arg(l.line.StartPt.y)
                         .arg(l.line.EndPt.x).arg(l.line.EndPt.y);
            for (const RectInfo &r : pre->vecRectInfo)
                s += QStringLiteral("  R%1 %2,%3-%4,%5\n").arg(r.index).arg(r.box.TopLeft.x).arg(r.box.TopLeft.y)
                         .arg(r.box.DownRight.x).arg(r.box.DownRight.y);
        }
    }
    return s;
}

// The marker map is global, so it is cleared on both sides of each test to keep markers from
// leaking into the next one. The app directory is a member and therefore new for each test.
class PresetMarkersTest : public ::testing::Test
{
protected:
    void SetUp() override { s_presetMarkersMap.clear(); }
    void TearDown() override { s_presetMarkersMap.clear(); }
    QString path() const { return SystemConfig::presetMarkersPath(); }
    TempAppDir app;
};

// The expected layout: CRLF line ends, no indentation, coordinates as attributes and the marker's
// index as element text.
const char kExample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<PresetMarkers>\r\n"
    "<ipAddr ipV4=\"192.168.1.10\">\r\n"
    "<Preset Index=\"2\">\r\n"
    "<Point X=\"100\" Y=\"80\">1</Point>\r\n"
    "<Rect TopLeft_X=\"10\" TopLeft_Y=\"20\" BottomRight_X=\"50\" BottomRight_Y=\"60\">2</Rect>\r\n"
    "</Preset>\r\n"
    "</ipAddr>\r\n"
    "</PresetMarkers>\r\n";

TEST_F(PresetMarkersTest, ExampleStoreSavesByteExact)
{
    EXPECT_EQ(path(), app.file(QStringLiteral("Xml/presetMarkers.xml")));
    // The subscripts create the camera and the preset. The record's own preset number is not set
    // here, so Index="2" has to come from the map key.
    PresetMarkers &m = s_presetMarkersMap[QStringLiteral("192.168.1.10")][2];
    m.vecPointInfo.push_back(point(1, 100, 80));
    m.vecRectInfo.push_back(box(2, 10, 20, 50, 60));
    SystemConfig::savePresetMarkers();
    EXPECT_EQ(readFile(path()), QByteArray(kExample));
}

TEST_F(PresetMarkersTest, EmptyStoreRoundTrip)
{
    // An empty store still writes a file, with a self-closed root element.
    SystemConfig::savePresetMarkers();
    EXPECT_EQ(readFile(path()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PresetMarkers/>\r\n"));
    // Adds an entry before loading, so the map ends up empty only if a valid file without cameras
    // replaces the old content.
    s_presetMarkersMap[QStringLiteral("x")][1];
    SystemConfig::loadPresetMarkers();
    EXPECT_TRUE(s_presetMarkersMap.isEmpty());
}

// One store goes through four readers: byte checks, xmllint, ElementTree and the program's own
// loader. It mixes edge cases: the largest 16-bit coordinate, a preset without markers, a camera
// without presets, and marker indexes that are zero or negative.
TEST_F(PresetMarkersTest, SeveralCamerasAreValidXmlAndReadBackByElementTree)
{
    auto &a = s_presetMarkersMap[QStringLiteral("9.0.0.1")];
    a[1].vecPointInfo = {point(1, 0, 0), point(2, 65535, 7)};
    a[1].vecLineInfo = {line(3, 1, 2, 3, 4)};
    a[5];
    auto &b = s_presetMarkersMap[QStringLiteral("10.0.0.2")];
    b[3].vecRectInfo = {box(-4, 5, 6, 7, 8), box(0, 1, 1, 2, 2)};
    b[3].vecLineInfo = {line(9, 10, 11, 12, 13)};
    // Sets the record's own number, which the file does not carry, to show that it is lost on the
    // way.
    b[3].preset = 3;
    s_presetMarkersMap[QStringLiteral("192.168.1.9")];
    s_presetMarkersMap[QStringLiteral("192.168.1.10")][7].vecPointInfo = {point(1, 2, 3)};
    const QString before = describe(s_presetMarkersMap);
    SystemConfig::savePresetMarkers();

    const QByteArray bytes = readFile(path());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.endsWith("</PresetMarkers>\r\n"));
    EXPECT_FALSE(bytes.contains("\n "));
    EXPECT_LT(bytes.indexOf("10.0.0.2"), bytes.indexOf("192.168.1.10"));
    EXPECT_LT(bytes.indexOf("192.168.1.10"), bytes.indexOf("192.168.1.9"));
    EXPECT_LT(bytes.indexOf("192.168.1.9"), bytes.indexOf("9.0.0.1"));
    EXPECT_TRUE(bytes.contains("<ipAddr ipV4=\"192.168.1.9\"/>\r\n"));
    EXPECT_TRUE(bytes.contains("<Preset Index=\"5\"/>\r\n"));
    EXPECT_TRUE(bytes.contains("<Rect TopLeft_X=\"5\" TopLeft_Y=\"6\" BottomRight_X=\"7\" BottomRight_Y=\"8\">-4</Rect>"));

    QProcess lint;
    // waitForFinished() is also false when the program cannot be started, so the test needs
    // xmllint to be installed.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path()});
    ASSERT_TRUE(lint.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // ElementTree's reading, in the same one-line-per-marker form.
    const char *script = R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'PresetMarkers'
out = []
for cam in root:
    out.append('cam ' + cam.get('ipV4'))
    for pre in cam:
        out.append(' preset %s (0)' % pre.get('Index'))
        for p in pre.findall('Point'):
            out.append('  P%s %s,%s f1' % (p.text, p.get('X'), p.get('Y')))
        for l in pre.findall('Line'):
            out.append('  L%s %s,%s-%s,%s' % (l.text, l.get('Start_X'), l.get('Start_Y'), l.get('End_X'), l.get('End_Y')))
        for r in pre.findall('Rect'):
            out.append('  R%s %s,%s-%s,%s' % (r.text, r.get('TopLeft_X'), r.get('TopLeft_Y'), r.get('BottomRight_X'), r.get('BottomRight_Y')))
sys.stdout.write('\n'.join(out) + '\n')
)PY";
    QProcess py;
    // With -c, Python puts "-c" in sys.argv[0], so the file's path is sys.argv[1]. The script
    // prints "(0)" and "f1" as constants, since the file holds neither value.
    py.start(QStringLiteral(MORAVEL_PYTHON), {QStringLiteral("-c"), QString::fromLatin1(script), path()});
    ASSERT_TRUE(py.waitForFinished(30000)) << "not within 30 s";
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QString expected = before;
    // Only the record number set above is printed in brackets as 3, so the replacement leaves
    // indexes and coordinates alone.
    expected.replace(QStringLiteral("(3)"), QStringLiteral("(0)"));
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()), expected);

    // Loading gives the same store back, with the preset numbers of the records reset.
    s_presetMarkersMap.clear();
    SystemConfig::loadPresetMarkers();
    EXPECT_EQ(describe(s_presetMarkersMap), expected);
    // The second point of that preset. Its colour, owner and temperature are not in the file and
    // must have their empty values after loading.
    const PointInfo &p = s_presetMarkersMap[QStringLiteral("9.0.0.1")][1].vecPointInfo[1];
    EXPECT_FALSE(p.colour.isValid());
    EXPECT_EQ(p.owner, nullptr);
    EXPECT_EQ(p.spot.Temper, 0.0f);
    // Saving what was loaded must give the same bytes, so repeated load and save cycles do not
    // change the file.
    SystemConfig::savePresetMarkers();
    EXPECT_EQ(readFile(path()), bytes);
}

TEST_F(PresetMarkersTest, LoadingRules)
{
    // Covers repeated cameras and presets, elements to skip and bad numbers. Presets whose Index
    // is 0, negative, not a number or absent are dropped, as are unknown elements with all they
    // contain. An ipAddr without ipV4 is kept under an empty address.
    writeFile(path(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<PresetMarkers>\r\n"
              "<ipAddr ipV4=\"1.1.1.1\">\r\n"
              "<Preset Index=\"4\"><Rect TopLeft_X=\"1\" TopLeft_Y=\"2\" BottomRight_X=\"3\" BottomRight_Y=\"4\">7</Rect>"
              "<Point X=\"70000\" Y=\"-1\">1</Point><Other/><Line Start_X=\"1\" Start_Y=\"1\" End_X=\"2\" End_Y=\"2\">3</Line>"
              "<Point X=\"5\" Y=\"x\"></Point></Preset>\r\n"
              "<Preset Index=\"0\"><Point X=\"1\" Y=\"1\">9</Point></Preset>\r\n"
              "<Preset Index=\"-3\"><Point X=\"1\" Y=\"1\">9</Point></Preset>\r\n"
              "<Preset Index=\"abc\"><Point X=\"1\" Y=\"1\">9</Point></Preset>\r\n"
              "<Preset><Point X=\"1\" Y=\"1\">9</Point></Preset>\r\n"
              "<Junk><Preset Index=\"8\"/></Junk>\r\n"
              "</ipAddr>\r\n"
              "<other ipV4=\"1.1.1.1\"><Preset Index=\"6\"/></other>\r\n"
              "<ipAddr ipV4=\"1.1.1.1\"><Preset Index=\"4\"><Point X=\"9\" Y=\"9\">2</Point></Preset>"
              "<Preset Index=\"2\"/></ipAddr>\r\n"
              "<ipAddr><Preset Index=\"1\"/></ipAddr>\r\n"
              "</PresetMarkers>\r\n");
    SystemConfig::loadPresetMarkers();
    // Coordinates wrap to 16 bits: 70000 becomes 70000 - 65536 = 4464 and -1 becomes 65535. Text
    // that is not a number, or is empty, reads as 0, which gives "P0 5,0". The second ipAddr
    // element adds to the first, so its point 2 follows the others of preset 4.
    EXPECT_EQ(describe(s_presetMarkersMap),
              QStringLiteral("cam \n"
                             " preset 1 (0)\n"
                             "cam 1.1.1.1\n"
                             " preset 2 (0)\n"
                             " preset 4 (0)\n"
                             "  P1 4464,65535 f1\n"
                             "  P0 5,0 f1\n"
                             "  P2 9,9 f1\n"
                             "  L3 1,1-2,2\n"
                             "  R7 1,2-3,4\n"));
    SystemConfig::savePresetMarkers();
    const QByteArray saved = readFile(path());
    // Saving regroups the markers by kind: the rectangle came first in the loaded file and is
    // written last.
    EXPECT_TRUE(saved.contains("<Preset Index=\"4\">\r\n<Point X=\"4464\" Y=\"65535\">1</Point>\r\n"
                               "<Point X=\"5\" Y=\"0\">0</Point>\r\n<Point X=\"9\" Y=\"9\">2</Point>\r\n"
                               "<Line Start_X=\"1\" Start_Y=\"1\" End_X=\"2\" End_Y=\"2\">3</Line>\r\n"
                               "<Rect TopLeft_X=\"1\" TopLeft_Y=\"2\" BottomRight_X=\"3\" BottomRight_Y=\"4\">7</Rect>\r\n"
                               "</Preset>\r\n"))
        << saved.toStdString();
    // The two elements of the same address were merged, so one is written.
    EXPECT_EQ(saved.count("<ipAddr ipV4=\"1.1.1.1\">"), 1);
}

// Unlike a valid empty file, which clears the map, a file that cannot be used must leave the
// markers in memory as they were.
TEST_F(PresetMarkersTest, UnusableFilesLeaveTheStoreAlone)
{
    s_presetMarkersMap[QStringLiteral("keep")][1].vecPointInfo = {point(1, 1, 1)};
    const QString kept = describe(s_presetMarkersMap);
    SystemConfig::loadPresetMarkers();  // missing
    EXPECT_EQ(describe(s_presetMarkersMap), kept);
    // The ipAddr start tag is fine and the error comes only after it, so a loader that filled the
    // map while reading would already have added camera "1".
    writeFile(path(), "<PresetMarkers><ipAddr ipV4=\"1\"></PresetMarkers>");
    SystemConfig::loadPresetMarkers();  // not well formed
    EXPECT_EQ(describe(s_presetMarkersMap), kept);
    writeFile(path(), "<Other><ipAddr ipV4=\"1\"/></Other>");
    SystemConfig::loadPresetMarkers();  // no PresetMarkers element
    EXPECT_EQ(describe(s_presetMarkersMap), kept);
}

TEST_F(PresetMarkersTest, FailedSaveKeepsTheOldFile)
{
    s_presetMarkersMap[QStringLiteral("1.2.3.4")][1].vecPointInfo = {point(1, 1, 1)};
    SystemConfig::savePresetMarkers();
    const QByteArray old = readFile(path());
    // Makes the store differ from the saved one and far larger than the limit set below.
    for (int i = 0; i < 200; ++i)
        s_presetMarkersMap[QStringLiteral("10.0.0.%1").arg(i)][1].vecPointInfo = {point(i, i, i)};
    // Writes past 64 bytes fail (as on a full disk) while the limit holds.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 64;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can handle, so this has to come before the limit is set.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SystemConfig::savePresetMarkers();
    // The limit holds for every file the process writes, so it is lifted before the checks, and
    // before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(readFile(path()), old);
    // The failed save must not leave a partial or temporary file beside the store.
    EXPECT_EQ(QDir(SystemConfig::xmlDir()).entryList(QDir::Files), QStringList{QStringLiteral("presetMarkers.xml")});
    // With the limit gone the same store saves normally. The address ending in 199 belongs to the
    // last camera added, so its presence shows that the new content replaced the old file.
    SystemConfig::savePresetMarkers();
    EXPECT_TRUE(readFile(path()).contains("10.0.0.199"));
}

} // namespace
