// The search datagram check, the device-information parser on the checked answers, the
// status text, the ProbeMatch reader and the WS-Discovery probe templates.
#include "DeviceManagementResources.h"
#include "DeviceSearchInfo.h"
#include "ProbeMatchInfo.h"
#include "SearchDatagram.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <climits>

namespace {

QByteArray answerBody(int size)
{
    QByteArray body(size, '\0');
    body.replace(0, 5, "Cam-1");
    body.replace(32, 3, "1-0");
    body.replace(40, 6, "V1.2.3");
    body.replace(56, 10, "2026-01-02");
    const char ip[] = {char(192), 0, 2, 7};
    body.replace(88, 4, QByteArray(ip, 4));
    body.replace(100, 6, QByteArray::fromHex("0200C0000207"));
    body[106] = char(0xE1); // command port 4321
    body[107] = 0x10;
    body[120] = char(0x90); // ONVIF port 8080
    body[121] = 0x1F;
    body[122] = 0x2A; // RTSP port 554
    body[123] = 0x02;
    return body;
}

QByteArray withExtension(QByteArray body)
{
    body.replace(116, 4, "BVRQ");
    body.replace(128, 6, "HW-Ext");
    if (body.size() >= 210) {
        body[208] = 0x50;
        body[209] = 0;
    }
    return body;
}

QByteArray patched(QByteArray d, int at, const QByteArray &bytes)
{
    d.replace(at, bytes.size(), bytes);
    return d;
}

} // namespace

TEST(SearchDatagram, RequestIsTheHeaderAlone)
{
    EXPECT_EQ(SearchDatagram::searchRequest(), QByteArray("BVRQ") + QByteArray::fromHex("00000C0000000000"));
}

TEST(SearchDatagram, AnswerTable)
{
    const QByteArray good = SearchDatagram::build(0, answerBody(136));
    const QByteArray ff = SearchDatagram::build(0, QByteArray(300, char(0xFF))); // sum 76,500 wraps to 10,964
    struct Case
    {
        const char *what;
        QByteArray datagram;
        bool valid;
    };
    const Case cases[] = {
        {"good 136-byte body", good, true},
        {"bad tag", patched(good, 0, "BVRX"), false},
        {"command 1", patched(good, 4, QByteArray::fromHex("0100")), false},
        {"total one more than the size", patched(good, 6, QByteArray::fromHex("9500")), false},
        {"datagram one byte short of its total", good.left(good.size() - 1), false},
        {"total - body is 11", patched(good, 8, QByteArray::fromHex("8900")), false},
        {"checksum one off", patched(good, 10, QByteArray(1, char(good[10] + 1))), false},
        {"checksum wraps at 16 bits", ff, ff.mid(10, 2) == QByteArray::fromHex("D42A")},
        {"135-byte body", SearchDatagram::build(0, answerBody(135)), false},
        {"header only", SearchDatagram::searchRequest(), false},
        {"11 bytes", good.left(11), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SearchDatagram::isValidAnswer(c.datagram), c.valid);
    }
}

TEST(DeviceSearchInfo, ParsedFieldsTable)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        QString hardware;
        int httpPort;
        QString service;
        int status1, status2;
    };
    QByteArray noOnvif = answerBody(136);
    noOnvif[120] = 0;
    noOnvif[121] = 0;
    const Case cases[] = {
        {"extension tag, body 209: extension ignored", withExtension(answerBody(209)), QString(), 0,
         "http://192.0.2.7:8080/onvif/device_service", 1, 0},
        {"extension tag, body 210: extension read", withExtension(answerBody(210)), "HW-Ext", 80,
         "http://192.0.2.7:8080/onvif/device_service", 1, 0},
        {"ONVIF port 0 gives :80", noOnvif, QString(), 0, "http://192.0.2.7:80/onvif/device_service", 1, 0},
        {"status x", patched(answerBody(136), 32, QByteArray("x\0\0", 3)), QString(), 0,
         "http://192.0.2.7:8080/onvif/device_service", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray d = SearchDatagram::build(0, c.body);
        ASSERT_TRUE(SearchDatagram::isValidAnswer(d));
        DeviceSearchInfo info;
        ASSERT_TRUE(info.FromSearchReply(d.constData(), d.size()));
        if (!c.hardware.isNull())
            EXPECT_EQ(info.strHardware, c.hardware);
        else
            EXPECT_NE(info.strHardware, "HW-Ext");
        EXPECT_EQ(info.u16HttpPort, c.httpPort);
        EXPECT_EQ(info.strDeviceServiceAddr, c.service);
        EXPECT_EQ(info.totalUser, c.status1);
        EXPECT_EQ(info.curOnlineUser, c.status2);
        EXPECT_EQ(info.strIp, "192.0.2.7");
        EXPECT_EQ(info.strMac, "02-00-C0-00-02-07");
        EXPECT_EQ(info.u16CmdPort, 4321);
        EXPECT_EQ(info.u16RtspPort, 554);
    }
}

TEST(DeviceSearchInfo, StatusTextTable)
{
    const QString full = "Device: TC640; Connect Status:1-0; SysVer:V1.2; Build Time:2026; Cmd_Port:4321; "
                         "Onvif:http://192.0.2.7:8080/onvif/device_service";
    struct Case
    {
        const char *what;
        QString text;
        bool ok;
        int status1;
        QString service;
    };
    const Case cases[] = {
        {"whole line", full, true, 1, "http://192.0.2.7:8080/onvif/device_service"},
        {"one status number", QString(full).replace("1-0", "1"), false, -1, QString()},
        {"no Device label", QString(full).replace("Device: ", "Dev: "), false, -1, QString()},
        {"ends after the build time", full.left(full.indexOf("; Cmd_Port")), false, 1, QString()},
        {"empty", QString(), false, -1, QString()},
        {"lower-case label", QString(full).replace("SysVer", "sysver"), false, 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeviceSearchInfo info;
        EXPECT_EQ(info.FromStatusText(c.text), c.ok);
        EXPECT_EQ(info.totalUser, c.status1);
        EXPECT_EQ(info.strDeviceServiceAddr, c.service);
    }
    DeviceSearchInfo info;
    ASSERT_TRUE(info.FromStatusText(full));
    EXPECT_EQ(info.strHardware, "TC640");
    EXPECT_EQ(info.versionInfo, " SysVer:V1.2");
    EXPECT_EQ(info.buildTime, " Build Time:2026");
    EXPECT_EQ(info.curOnlineUser, 0);
}

namespace {

QString probeMatch(const QString &xaddrs, const QString &scopes)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
               "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><s:Body><d:ProbeMatches><d:ProbeMatch>"
               "<d:Types>dn:NetworkVideoTransmitter</d:Types><d:Scopes>%1</d:Scopes><d:XAddrs>%2</d:XAddrs>"
               "</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>")
        .arg(scopes, xaddrs);
}

} // namespace

TEST(ProbeMatchInfo, ParseTable)
{
    const QString p = "onvif://www.onvif.org/";
    const QString all = p + "name/IR%20Camera " + p + "hardware/TC%20640 " + p + "status/2-1 " + p + "version/V1 "
                        + p + "mac/02-00-C0-00-02-07 " + p + "CmdServerPort/9000";
    struct Case
    {
        const char *what;
        QString message;
        bool ok;
        QString address, name, hardware;
        int status1, status2, cmdPort;
    };
    const Case cases[] = {
        {"every scope", probeMatch("http://192.0.2.7:8080/onvif/device_service", all), true,
         "http://192.0.2.7:8080/onvif/device_service", "IR Camera", "TC 640", 2, 1, 9000},
        {"two XAddrs", probeMatch("http://192.0.2.7/onvif/device_service http://[2001:db8::7]/onvif/device_service", all),
         true, "http://192.0.2.7/onvif/device_service", "IR Camera", "TC 640", 2, 1, 9000},
        {"bad status", probeMatch("http://192.0.2.7/a", p + "status/x " + p + "name/A%20B%20C"), true,
         "http://192.0.2.7/a", "A B C", QString(), 0, 0, 0},
        {"no CmdServerPort", probeMatch("http://192.0.2.7/a", p + "name/N"), true, "http://192.0.2.7/a", "N",
         QString(), 0, 0, 0},
        {"no XAddrs", QString(probeMatch("x", all)).remove("<d:XAddrs>x</d:XAddrs>"), false, QString(), QString(),
         QString(), 0, 0, 0},
        {"unclosed body", probeMatch("http://192.0.2.7/a", all).left(300), false, QString(), QString(), QString(), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProbeMatchInfo info;
        ASSERT_EQ(info.ParseProbeMatch(c.message), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(info.deviceServiceAddr, c.address);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.hardware, c.hardware);
        EXPECT_EQ(info.status1, c.status1);
        EXPECT_EQ(info.status2, c.status2);
        EXPECT_EQ(info.cmdServerPort, c.cmdPort);
    }
}

// What camera firmware in the field sends: answers an XML reader refuses, each still a camera.
TEST(ProbeMatchInfo, SloppyAnswersAreRead)
{
    const QString p = "onvif://www.onvif.org/";
    const QString addr = "http://192.0.2.7/onvif/device_service";
    const QString good = probeMatch(addr, p + "name/IR%20Camera " + p + "CmdServerPort/9000");
    QString undeclared = good;
    undeclared.remove(" xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"");
    struct Case
    {
        const char *what;
        QString message;
        QString address, name, mac;
        int cmdPort;
    };
    const Case cases[] = {
        {"undeclared namespace prefix", undeclared, addr, "IR Camera", QString(), 9000},
        {"raw & in a scope", probeMatch(addr, p + "name/A&B " + p + "mac/02-00&"), addr, "A&B", "02-00&", 0},
        {"bytes after the root element", good + "\r\n--boundary\r\n<trailer", addr, "IR Camera", QString(), 9000},
        {"two root elements", good + good, addr, "IR Camera", QString(), 9000},
        {"no envelope at all", "XAddrs>http://192.0.2.7/a</XAddrs>", "http://192.0.2.7/a", QString(), QString(), 0},
        {"pretty-printed", "<d:Scopes>\n\t" + p + "name/N\n\t" + p + "mac/M\n</d:Scopes>\n<d:XAddrs>\n  " + addr
                               + "\n  http://192.0.2.8/x\n</d:XAddrs>",
         addr, "N", "M", 0},
        {"attributes on Scopes", "<d:Scopes MatchBy=\"http://schemas.xmlsoap.org/ws/2005/04/discovery/rfc3986\">" + p
                                     + "name/N</d:Scopes><d:XAddrs>" + addr + "</d:XAddrs>",
         addr, "N", QString(), 0},
        {"escaped address", probeMatch("http://192.0.2.7/dev?a=1&amp;b=2", p + "name/N"), "http://192.0.2.7/dev?a=1&b=2",
         "N", QString(), 0},
        {"bad bytes in a scope", QString::fromUtf8("<d:Scopes>" + p.toUtf8() + "name/\xff\xfe" + "A " + p.toUtf8()
                                                   + "mac/M</d:Scopes><d:XAddrs>" + addr.toUtf8() + "</d:XAddrs>"),
         addr, QString::fromUtf8("\xff\xfe") + "A", "M", 0},
        {"port out of range", probeMatch(addr, p + "CmdServerPort/70000"), addr, QString(), QString(), 0},
        {"negative port", probeMatch(addr, p + "CmdServerPort/-5"), addr, QString(), QString(), 0},
        {"empty XAddrs", probeMatch("", p + "name/N"), QString(), "N", QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProbeMatchInfo info;
        ASSERT_TRUE(info.ParseProbeMatch(c.message));
        EXPECT_EQ(info.deviceServiceAddr, c.address);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.mac, c.mac);
        EXPECT_EQ(info.cmdServerPort, c.cmdPort);
    }
}

// Hostile answers: each read stays within the datagram's size and ends with a clear result.
TEST(ProbeMatchInfo, HostileAnswersStayBounded)
{
    const QString p = "onvif://www.onvif.org/";
    const QString addr = "http://192.0.2.7/onvif/device_service";
    QString manyMatches;
    for (int i = 0; i < 2000; ++i)
        manyMatches += probeMatch(QString("http://192.0.2.%1/x").arg(i % 250 + 1), p + "name/C" + QString::number(i));
    const QString laughs = "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>";
    struct Case
    {
        const char *what;
        QString message;
        bool ok;
        QString address, name;
        int status1, status2;
    };
    const Case cases[] = {
        // The scopes end beyond what a datagram holds: not read.
        {"10 MB of scopes", "<d:XAddrs>" + addr + "</d:XAddrs><d:Scopes>" + p + "name/N " + QString(10 << 20, 'x')
                                + "</d:Scopes>",
         true, addr, QString(), 0, 0},
        {"XAddrs only after 10 MB", QString(10 << 20, ' ') + probeMatch(addr, QString()), false, {}, {}, 0, 0},
        {"scopes of blanks", probeMatch(addr, QString(60000, ' ')), true, addr, QString(), 0, 0},
        {"unterminated XAddrs", "<d:XAddrs>" + addr, false, {}, {}, 0, 0},
        {"unterminated Scopes", "<d:XAddrs>" + addr + "</d:XAddrs><d:Scopes>" + p + "name/N", true, addr, QString(), 0, 0},
        {"nested tags", "<d:XAddrs><d:XAddrs>" + addr + "</d:XAddrs></d:XAddrs>", true, QString(), QString(), 0, 0},
        {"entity expansion", laughs + probeMatch(addr, p + "name/&c;"), true, addr, "&c;", 0, 0},
        {"status out of range", probeMatch(addr, p + "status/99999999999-1"), true, addr, QString(), 0, 0},
        {"status in range", probeMatch(addr, p + "status/-2147483648-2147483647"), true, addr, QString(), INT_MIN, INT_MAX},
        {"many matches", manyMatches, true, "http://192.0.2.1/x", "C0", 0, 0},
        {"nothing but tags", QString(30000, '<') + QString(30000, '>'), false, {}, {}, 0, 0},
        {"empty", QString(), false, {}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProbeMatchInfo info;
        ASSERT_EQ(info.ParseProbeMatch(c.message), c.ok);
        EXPECT_LE(info.scopes.size(), 65535);
        if (!c.ok)
            continue;
        EXPECT_EQ(info.deviceServiceAddr, c.address);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.status1, c.status1);
        EXPECT_EQ(info.status2, c.status2);
    }
}

TEST(ProbeMatchInfo, ExtractFirstXAddr)
{
    QString piece = "XAddrs>http://a/x http://b/y</d:";
    extractFirstXAddr(piece);
    EXPECT_EQ(piece, "http://a/x");
}

TEST(ProbeTemplates, SizesAndWellFormed)
{
    initDeviceManagementResources();
    struct Case
    {
        const char *path;
        int size;
        const char *type;
    };
    const Case cases[] = {{":/res/onvifSearch1.txt", 756, "tds:Device"},
                          {":/res/onvifSearch2.txt", 772, "dn:NetworkVideoTransmitter"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(bytes.count("uuid:-----"), 1);
        EXPECT_TRUE(bytes.contains(QByteArray("<Types>") + c.type + "</Types>"));
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
}
