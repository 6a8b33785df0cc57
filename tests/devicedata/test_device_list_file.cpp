// The managed-device record and the device-list file "config": round trip, older format
// versions from an independent generator, damaged files (kept aside as "config.bad" before
// the next save), passwords at rest.

#include "CDeviceData.h"
#include "DeviceListFile.h"
#include "LogCapture.h"
#include "SecretProtector.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Gives each test its own temporary folder and key, so no test reads another's device list or the
// user's key. `secrets` is declared after `dir` because its initializer needs dir.path(), and
// members are built in declaration order.
class DeviceListFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SecretProtector secrets{dir.path() + "/keys/secret.key"};

    QString path(const QString &name) const { return dir.path() + "/" + name; }

    // Runs the independent generator for one case and returns the file's path.
    QString generate(const QString &kase)
    {
        const QString out = path(kase + ".config");
        QProcess p;
        p.start(MORAVEL_PYTHON, {QString(MORAVEL_SOURCE_DIR) + "/tests/devicedata/make_config.py", kase, out});
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. A generator failure
        // is recorded but the test runs on, so later failures in the same test may only be its
        // result.
        EXPECT_TRUE(p.waitForFinished(60000)) << "not within 60 s";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return out;
    }

    // The status is 1 for damaged, foreign and missing files as well, as the tests below show, so
    // it says nothing about whether the file read whole. The caller has to look at the returned
    // map.
    QMap<QString, PtrDeviceData> load(const QString &file)
    {
        QMap<QString, PtrDeviceData> devices;
        EXPECT_EQ(DeviceListFile::load(file, devices, secrets), 1);
        return devices;
    }
};

// Fills the record with recognisable values, many of them unlike the initial ones (command port
// 4400 against 4321, stream mode 2 against 1), so that an item lost on the way to the file or back
// is noticed.
PtrDeviceData fullRecord(const QString &ip)
{
    PtrDeviceData d(new CDeviceData);
    d->reserved1 = "r1";
    d->deviceServiceAddr = "http://" + ip + ":8080/onvif/device_service";
    d->mediaServiceAddr = "http://" + ip + ":8080/onvif/Media";
    d->ptzServiceAddr = "http://" + ip + ":8080/onvif/PTZ";
    d->reserved2 = "";
    d->ip = ip;
    d->deviceName = QString::fromUtf8("门口 camera");
    d->userName = "admin";
    d->password = "S3cr3t-pw";
    for (int i = 0; i < 2; ++i) {
        auto c = PtrDeviceChannel::create();
        c->streamUrl = QString("rtsp://%1:8554/%2").arg(ip, i ? "substream" : "mainstream");
        c->thirdText = "third";
        c->displayName = QString("Channel%1").arg(i);
        d->channels << c;
    }
    d->modelName = "IR-640";
    d->baudRate = 4800;
    d->ptzAddress = 9;
    d->railAddress = 4;
    d->setPresetName(17, "gate");
    d->cruiseDefinitions[2] = {CruiseDefPoint{3, "door", 15}, CruiseDefPoint{4, "yard", 20}};
    d->extraNumbers[11] = 99;
    for (int i = 0; i < CDeviceData::kSearchHeadBytes; ++i)
        d->searchAnswerHead[i] = char(i * 3);
    d->imagingServiceAddr = "http://" + ip + ":8080/onvif/Imaging";
    d->setStreamMode(2);
    d->setSelectedChannel(1);
    d->setCommandPort(4400);
    d->rtspPort = 554;
    d->onvifPort = 80;
    d->deviceKind = 3;
    d->onvif = OnvifDeviceHandle::create();
    // get() hands out the raw C record behind the handle. Its texts are fixed arrays and qstrcpy
    // checks no length, so test values here must stay short.
    OnvifDeviceRecord *r = d->onvif->get();
    qstrcpy(r->deviceIp, ip.toLatin1().constData());
    qstrcpy(r->userName, "onvif-user");
    qstrcpy(r->password, "onvif-S3cr3t");
    qstrcpy(r->profiles[1].streamUri, "rtsp://x/1");
    r->presets[200].used = 1;
    qstrcpy(r->presets[200].name, "p200");
    qstrcpy(r->presets[200].token, "t200");
    d->scheduleOn = true;
    d->scheduleRow1On = false;
    d->scheduleRow3On = true;
    d->weeklySchedule[911] = 1;
    d->deviceType = 103;
    d->dataLinksOverTcp = true;
    // 36.25 has an exact binary form, so the comparison after the round trip can be for equality.
    d->referenceTemp = 36.25f;
    // Not streamed: must come back at their initial values.
    d->connectStatus1 = 5;
    d->firmwareText = "fw";
    d->rawDataPort = 999;
    d->specialModel = true;
    d->extNumber = 7;
    return d;
}

// Compares what a saved record must bring back, and also serves the copyTo test. Stream mode is
// left out because a stored 0 reads back as 1; callers check it themselves. The ASSERTs end this
// helper alone, and the calling test goes on.
void expectStreamedEqual(const CDeviceData &a, const CDeviceData &b)
{
    EXPECT_EQ(a.reserved1, b.reserved1);
    EXPECT_EQ(a.deviceServiceAddr, b.deviceServiceAddr);
    EXPECT_EQ(a.mediaServiceAddr, b.mediaServiceAddr);
    EXPECT_EQ(a.ptzServiceAddr, b.ptzServiceAddr);
    EXPECT_EQ(a.ip, b.ip);
    EXPECT_EQ(a.deviceName, b.deviceName);
    EXPECT_EQ(a.modelName, b.modelName);
    EXPECT_EQ(a.userName, b.userName);
    EXPECT_EQ(a.password, b.password);
    ASSERT_EQ(a.channelCount(), b.channelCount());
    for (int i = 0; i < a.channelCount(); ++i)
        EXPECT_TRUE(*a.channels[i] == *b.channels[i]) << i;
    EXPECT_EQ(a.baudRate, b.baudRate);
    EXPECT_EQ(a.ptzAddress, b.ptzAddress);
    EXPECT_EQ(a.railAddress, b.railAddress);
    EXPECT_EQ(a.presetNames(), b.presetNames());
    EXPECT_EQ(a.cruiseDefinitions, b.cruiseDefinitions);
    EXPECT_EQ(a.extraNumbers, b.extraNumbers);
    EXPECT_EQ(a.searchAnswerHead, b.searchAnswerHead);
    EXPECT_EQ(a.imagingServiceAddr, b.imagingServiceAddr);
    EXPECT_EQ(a.selectedChannel(), b.selectedChannel());
    EXPECT_EQ(a.commandPort(), b.commandPort());
    EXPECT_EQ(a.rtspPort, b.rtspPort);
    EXPECT_EQ(a.onvifPort, b.onvifPort);
    EXPECT_EQ(a.deviceKind, b.deviceKind);
    EXPECT_EQ(a.scheduleOn, b.scheduleOn);
    EXPECT_EQ(a.scheduleRow1On, b.scheduleRow1On);
    EXPECT_EQ(a.scheduleRow2On, b.scheduleRow2On);
    EXPECT_EQ(a.scheduleRow3On, b.scheduleRow3On);
    EXPECT_EQ(a.weeklySchedule, b.weeklySchedule);
    EXPECT_EQ(a.deviceType, b.deviceType);
    EXPECT_EQ(a.dataLinksOverTcp, b.dataLinksOverTcp);
    EXPECT_EQ(a.referenceTemp, b.referenceTemp);
    ASSERT_TRUE(a.onvif && b.onvif);
    const OnvifDeviceRecord *ra = a.onvif->get();
    const OnvifDeviceRecord *rb = b.onvif->get();
    EXPECT_STREQ(ra->deviceIp, rb->deviceIp);
    EXPECT_STREQ(ra->userName, rb->userName);
    EXPECT_STREQ(ra->password, rb->password);
    EXPECT_STREQ(ra->profiles[1].streamUri, rb->profiles[1].streamUri);
    for (int i = 0; i < DUZ_ONVIF_PRESET_COUNT; ++i) {
        EXPECT_EQ(ra->presets[i].used, rb->presets[i].used) << i;
        EXPECT_STREQ(ra->presets[i].name, rb->presets[i].name) << i;
        EXPECT_STREQ(ra->presets[i].token, rb->presets[i].token) << i;
    }
}

// Reads the head of the file alone: a marker text, then the version as a 32-bit integer. If the
// file is too short, 0 comes back.
int fileVersion(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream in(&f);
    QString marker;
    qint32 version = 0;
    in >> marker >> version;
    return version;
}

// QDataStream writes a QString as big-endian UTF-16, so "ab" is stored as 00 61 00 62 and a search
// for the plain bytes would miss it. Works for ASCII text.
QByteArray utf16be(const char *text)
{
    QByteArray out;
    for (const char *p = text; *p; ++p)
        out.append('\0').append(*p);
    return out;
}

} // namespace

TEST_F(DeviceListFileTest, SavedFileReadsBackEqualExceptUnstreamedFields)
{
    QMap<QString, PtrDeviceData> devices;
    devices.insert("192.0.2.7", fullRecord("192.0.2.7"));
    devices.insert("192.0.2.10", fullRecord("192.0.2.10"));
    PtrDeviceData zeroMode = fullRecord("198.51.100.1");
    zeroMode->setStreamMode(0);
    devices.insert(zeroMode->ip, zeroMode);
    ASSERT_EQ(DeviceListFile::save(path("config"), devices, secrets), 1);

    const auto back = load(path("config"));
    ASSERT_EQ(back.keys(), devices.keys()); // text order: "192.0.2.10" before "192.0.2.7"
    for (const QString &ip : devices.keys())
        expectStreamedEqual(*devices[ip], *back[ip]);
    EXPECT_EQ(back["192.0.2.7"]->streamMode(), 2);
    EXPECT_EQ(back["198.51.100.1"]->streamMode(), 1); // a stored 0 reads as 1
    const CDeviceData fresh;
    EXPECT_EQ(back["192.0.2.7"]->connectStatus1, fresh.connectStatus1);
    EXPECT_EQ(back["192.0.2.7"]->firmwareText, fresh.firmwareText);
    EXPECT_EQ(back["192.0.2.7"]->rawDataPort, fresh.rawDataPort);
    EXPECT_EQ(back["192.0.2.7"]->specialModel, fresh.specialModel);
    EXPECT_EQ(back["192.0.2.7"]->extNumber, fresh.extNumber);
    EXPECT_EQ(fileVersion(path("config")), DeviceListFile::kVersion);
}

TEST_F(DeviceListFileTest, SavedFileHoldsNoPasswordInClearAndIsOwnerOnly)
{
    QMap<QString, PtrDeviceData> devices;
    devices.insert("192.0.2.7", fullRecord("192.0.2.7"));
    DeviceListFile::save(path("config"), devices, secrets);
    QFile f(path("config"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(utf16be("S3cr3t-pw")));
    EXPECT_FALSE(bytes.contains(utf16be("onvif-S3cr3t")));
    EXPECT_FALSE(bytes.contains("S3cr3t"));
    // The control for the checks above: it shows that utf16be() produces what the file holds, so
    // finding no password is not a mistake in the search.
    EXPECT_TRUE(bytes.contains(utf16be("onvif-user"))); // user names stay plain
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("config")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(secrets.keyPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DeviceListFileTest, WrongKeyGivesEmptyPasswordsAndALogLine)
{
    QMap<QString, PtrDeviceData> devices;
    devices.insert("192.0.2.7", fullRecord("192.0.2.7"));
    DeviceListFile::save(path("config"), devices, secrets);

    SecretProtector otherUser(path("other/secret.key"));
    // Makes the second key exist before loading, so that the failure comes from a key that does
    // not fit, not from one that is absent.
    otherUser.protect("make a key");
    LogCapture log;
    QMap<QString, PtrDeviceData> back;
    DeviceListFile::load(path("config"), back, otherUser);
    ASSERT_TRUE(back.contains("192.0.2.7"));
    EXPECT_TRUE(back["192.0.2.7"]->password.isEmpty());
    EXPECT_STREQ(back["192.0.2.7"]->onvif->get()->password, "");
    EXPECT_EQ(back["192.0.2.7"]->userName, "admin");
    // One line for the device password and one for the ONVIF password. The capture starts after
    // the save and the key making, so it counts messages from the load.
    EXPECT_EQ(log.count("cannot be decrypted"), 2);
    EXPECT_FALSE(log.joined().contains("S3cr3t"));
}

TEST_F(DeviceListFileTest, AFailedSaveLeavesTheOldFile)
{
    QMap<QString, PtrDeviceData> devices;
    devices.insert("192.0.2.7", fullRecord("192.0.2.7"));
    DeviceListFile::save(path("config"), devices, secrets);
    QFile f(path("config"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // A file-size limit makes the new file's write fail half-way, as a full disk would.
    struct rlimit before_limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before_limit), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, the
    // signal gives way to a write that fails with EFBIG, which is the failure wanted here.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before_limit;
    // Just the soft limit is lowered; with the hard limit unchanged the process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Three records have to need more than 4096 bytes for the write to fail; a smaller format
    // would need a smaller limit.
    devices.insert("192.0.2.8", fullRecord("192.0.2.8"));
    devices.insert("192.0.2.9", fullRecord("192.0.2.9"));
    LogCapture log;
    DeviceListFile::save(path("config"), devices, secrets);
    ::setrlimit(RLIMIT_FSIZE, &before_limit);
    ::signal(SIGXFSZ, oldHandler);
    // Limit and handler are process-wide and are restored before these checks, so an ASSERT that
    // leaves the test early cannot pass them on to later tests.
    EXPECT_TRUE(log.contains("save failed"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(load(path("config")).size(), 1);
}

TEST_F(DeviceListFileTest, Version1FileKeepsInitialValuesForLaterItems)
{
    const auto devices = load(generate("v1"));
    ASSERT_EQ(devices.size(), 1);
    const CDeviceData &d = *devices.first();
    EXPECT_EQ(d.ip, "192.0.2.10");
    EXPECT_EQ(d.deviceName, "cam-192.0.2.10");
    EXPECT_TRUE(d.modelName.isNull());
    EXPECT_EQ(d.userName, "admin");
    EXPECT_EQ(d.password, "plainpw");
    ASSERT_EQ(d.channelCount(), 2);
    EXPECT_EQ(d.channels[1]->streamUrl, "rtsp://192.0.2.10:8554/substream");
    EXPECT_EQ(d.channels[1]->displayName, "Channel1");
    EXPECT_TRUE(d.channels[1]->thirdText.isNull());
    EXPECT_EQ(d.baudRate, 9600);
    EXPECT_EQ(d.ptzAddress, 1);
    EXPECT_EQ(d.commandPort(), 4321);
    EXPECT_EQ(d.rtspPort, 8554);
    EXPECT_EQ(d.onvifPort, 8080);
    EXPECT_EQ(d.streamMode(), 1);
    EXPECT_EQ(d.weeklySchedule, QByteArray(1008, '\0'));
    EXPECT_EQ(d.deviceType, -1);
    EXPECT_EQ(d.presetNames().size(), 255);
    EXPECT_FLOAT_EQ(d.referenceTemp, 30.0f);
}

TEST_F(DeviceListFileTest, Version4FileStopsAfterTheSearchHead)
{
    const auto devices = load(generate("v4"));
    ASSERT_EQ(devices.size(), 1);
    const CDeviceData &d = *devices.first();
    EXPECT_EQ(d.modelName, "IR-640");
    ASSERT_EQ(d.channelCount(), 2);
    EXPECT_EQ(d.channels[0]->displayName, "Channel0");
    EXPECT_TRUE(d.channels[0]->thirdText.isNull());
    EXPECT_EQ(d.baudRate, 19200);
    EXPECT_EQ(d.ptzAddress, 3);
    EXPECT_EQ(d.railAddress, 2);
    EXPECT_EQ(d.presetName(5), "gate");
    EXPECT_EQ(d.presetNames().size(), 255);
    ASSERT_EQ(d.cruiseDefinitions.value(1).size(), 1);
    EXPECT_EQ(d.cruiseDefinitions.value(1)[0], (CruiseDefPoint{4, "door", 12}));
    EXPECT_EQ(d.cruiseDefinitions.size(), 8);
    EXPECT_EQ(d.extraNumbers.value(7), 70);
    // The cast is needed where char is signed: byte 135 would otherwise compare as -121.
    EXPECT_EQ(quint8(d.searchAnswerHead[135]), 135);
    // From here on the checks are for items the file ends before, so they must still hold what a
    // new record has, a null ONVIF handle included.
    EXPECT_TRUE(d.imagingServiceAddr.isNull());
    EXPECT_EQ(d.commandPort(), 4321);
    EXPECT_EQ(d.streamMode(), 1);
    EXPECT_FALSE(d.onvif);
}

TEST_F(DeviceListFileTest, Version13FileReadsAndResavesProtected)
{
    const QString v13 = generate("v13");
    auto devices = load(v13);
    ASSERT_EQ(devices.size(), 1);
    const CDeviceData &d = *devices.first();
    EXPECT_EQ(d.password, "plainpw");
    ASSERT_EQ(d.channelCount(), 2);
    EXPECT_EQ(d.channels[0]->thirdText, "x3");
    EXPECT_EQ(d.streamMode(), 1); // stored 0
    EXPECT_EQ(d.selectedChannel(), 1);
    EXPECT_EQ(d.commandPort(), 5000);
    EXPECT_EQ(d.rtspPort, 554);
    EXPECT_EQ(d.onvifPort, 80);
    EXPECT_EQ(d.deviceKind, 2);
    EXPECT_STREQ(d.onvif->get()->deviceIp, "192.0.2.30");
    EXPECT_STREQ(d.onvif->get()->password, "onvifpw");
    EXPECT_EQ(d.onvif->get()->presets[3].used, 1);
    EXPECT_STREQ(d.onvif->get()->presets[3].token, "t3");
    EXPECT_TRUE(d.scheduleOn);
    EXPECT_FALSE(d.scheduleRow1On);
    EXPECT_TRUE(d.scheduleRow2On);
    EXPECT_EQ(d.weeklySchedule[5], 1);
    EXPECT_EQ(d.deviceType, 7);
    EXPECT_TRUE(d.dataLinksOverTcp);
    EXPECT_FLOAT_EQ(d.referenceTemp, 35.5f);

    // The save turns a version 13 list into version 14. Neither password may appear as plain text
    // in the new file, and the load after it proves that both can still be recovered.
    DeviceListFile::save(path("config"), devices, secrets);
    EXPECT_EQ(fileVersion(path("config")), 14);
    QFile f(path("config"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(utf16be("plainpw")));
    EXPECT_FALSE(bytes.contains(utf16be("onvifpw")));
    const auto again = load(path("config"));
    EXPECT_EQ(again.first()->password, "plainpw");
    EXPECT_STREQ(again.first()->onvif->get()->password, "onvifpw");
}

TEST_F(DeviceListFileTest, DamagedAndOddFiles)
{
    struct Case
    {
        const char *kase;
        QStringList ips;
    };
    // Expected addresses are listed in key order, because QMap::keys() returns them sorted.
    // Reading has to end normally in each case, with whatever devices could be kept.
    const Case cases[] = {
        {"duplicate", {"192.0.2.40"}},
        {"kind6", {"192.0.2.50", "192.0.2.51"}},
        {"schedule1007", {"192.0.2.60"}},
        {"huge_count", {"192.0.2.70"}},
        {"long_onvif_text", {"192.0.2.80", "192.0.2.81"}},
        {"other_marker", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kase);
        const auto devices = load(generate(c.kase));
        EXPECT_EQ(devices.keys(), c.ips);
    }
    // Two records with one address leave a single device, and the later one wins.
    EXPECT_EQ(load(path("duplicate.config"))["192.0.2.40"]->deviceName, "second");
    EXPECT_EQ(load(path("kind6.config"))["192.0.2.50"]->deviceKind, 0);
    EXPECT_EQ(load(path("kind6.config"))["192.0.2.51"]->deviceKind, 0);
    // The device stays in the list, with a full-length schedule of zeros, so code that indexes up
    // to byte 1007 keeps working.
    EXPECT_EQ(load(path("schedule1007.config"))["192.0.2.60"]->weeklySchedule, QByteArray(1008, '\0'));
    auto longText = load(path("long_onvif_text.config"));
    EXPECT_STREQ(longText["192.0.2.80"]->onvif->get()->deviceServerAddr, "");
    EXPECT_EQ(strlen(longText["192.0.2.81"]->onvif->get()->deviceServerAddr), 1023u);
    // A missing file is an empty list with the normal status 1, not an error.
    EXPECT_EQ(load(path("missing")).size(), 0);
}

TEST_F(DeviceListFileTest, FileThatDoesNotReadWholeIsKeptAsideBeforeTheNextSave)
{
    QMap<QString, PtrDeviceData> two;
    two.insert("192.0.2.7", fullRecord("192.0.2.7"));
    two.insert("192.0.2.8", fullRecord("192.0.2.8"));
    const QByteArray whole = DeviceListFile::serialize(two, secrets);
    QMap<QString, PtrDeviceData> one;
    one.insert("192.0.2.7", fullRecord("192.0.2.7"));
    const QByteArray first = DeviceListFile::serialize(one, secrets);
    QByteArray countTwoOneRecord = whole.left(first.size());
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool keptAside;
        int devicesRead;
    };
    // `keptAside` is true wherever the bytes are not one complete list with nothing after it, even
    // when the readable records came through: the row with 100 extra bytes still reads its one
    // device.
    const Case cases[] = {
        {"whole", whole, false, 2},
        {"cut inside the second record", whole.left(whole.size() - 7), true, 1},
        {"count two, one record", countTwoOneRecord, true, 1},
        {"bytes after the last record", first + QByteArray(100, '\0'), true, 1},
        {"other marker", QByteArray("not a device list at all"), true, 0},
        {"empty", QByteArray(), true, 0},
    };
    // The first record alone has count 1; the cut-off copy of the two-record list says 2.
    ASSERT_EQ(countTwoOneRecord.mid(0, 40), whole.mid(0, 40));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // &c - cases is the row's index, giving config-0 to config-5. This needs c to be a
        // reference; the address of a copy would not point into the array.
        const QString file = path(QString("config-%1").arg(&c - cases));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const auto devices = load(file);
        EXPECT_EQ(devices.size(), c.devicesRead);
        EXPECT_FALSE(QFile::exists(file + ".bad"));  // nothing moves until a save
        ASSERT_EQ(DeviceListFile::save(file, devices, secrets), 1);
        EXPECT_EQ(QFile::exists(file + ".bad"), c.keptAside);
        if (c.keptAside) {
            QFile bad(file + ".bad");
            ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
            // The copy must match byte for byte, so that whatever did not read can still be
            // recovered from it.
            EXPECT_EQ(bad.readAll(), c.bytes);
        }
        QString damage;
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        QMap<QString, PtrDeviceData> back;
        DeviceListFile::load(saved.readAll(), back, secrets, &damage);
        EXPECT_EQ(damage, QString());
        EXPECT_EQ(back.keys(), devices.keys());
    }
}

TEST(DeviceRecord, InitialValuesAndChannelIndex)
{
    CDeviceData d;
    EXPECT_EQ(d.presetNames().size(), 255);
    EXPECT_EQ(d.presetNames().firstKey(), 0);
    EXPECT_EQ(d.presetNames().lastKey(), 254);
    EXPECT_EQ(d.streamMode(), 1);
    EXPECT_EQ(d.commandPort(), 4321);
    EXPECT_EQ(d.deviceType, -1);
    d.channels << PtrDeviceChannel::create() << PtrDeviceChannel::create();
    const struct
    {
        int selected, expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {-1, 0}};
    // Two channels make 0 and 1 valid. 2, equal to the count, is the first index too high, and it
    // falls back to 0 as 3 and -1 do.
    for (auto c : cases) {
        d.setSelectedChannel(c.selected);
        EXPECT_EQ(d.validChannelIndex(), c.expected) << c.selected;
    }
}

TEST(DeviceRecord, CopyToIsDeepForChannelsAndSharesTheOnvifHandle)
{
    PtrDeviceData a = fullRecord("192.0.2.5");
    QByteArray path(CDeviceData::kCruisePathBytes, '\0');
    path[4] = 3;
    a->setCruisePath(2, path);
    CDeviceData b;
    a->copyTo(&b);
    expectStreamedEqual(*a, b);
    EXPECT_EQ(b.streamMode(), 2);
    // Both records hold the same ONVIF handle, so a change made through one is seen through the
    // other. The channels are equal in content but separate objects, so editing the copy's channel
    // leaves the original alone.
    EXPECT_EQ(b.onvif, a->onvif);
    EXPECT_NE(b.channels[0], a->channels[0]);
    EXPECT_NE(b.cruisePath(2), path); // cruise paths live in memory only
    a->copyTo(nullptr);
}

TEST(DeviceRecord, WeeklyScheduleIndex)
{
    // 1008 bytes are 7 days of 144, and a day is 3 rows of 48 half hours. The index is (dayOfWeek
    // - 1) * 144 + hour * 2, plus 1 from minute 30 on: Sunday 23:59 gives 6 * 144 + 47 = 911,
    // Saturday 12:00 gives 5 * 144 + 24 = 744.
    QByteArray schedule(1008, '\0');
    const QDate monday(2026, 12, 14);
    const QDate sunday(2026, 12, 20);
    ASSERT_EQ(monday.dayOfWeek(), 1);
    ASSERT_EQ(sunday.dayOfWeek(), 7);
    const struct
    {
        QDateTime when;
        int byte;
    } cases[] = {
        {QDateTime(monday, QTime(0, 0)), 0},
        {QDateTime(monday, QTime(0, 29)), 0},
        {QDateTime(monday, QTime(0, 30)), 1},
        {QDateTime(sunday, QTime(23, 59)), 911},
        {QDateTime(sunday.addDays(-1), QTime(12, 0)), 5 * 144 + 24},
    };
    for (const auto &c : cases) {
        QByteArray s = schedule;
        EXPECT_FALSE(isInWeeklySchedule(s, c.when)) << c.byte;
        s[c.byte] = 1;
        EXPECT_TRUE(isInWeeklySchedule(s, c.when)) << c.byte;
        s[c.byte] = 0;
        s[c.byte + 48] = 1; // row 1 of the day does not count
        EXPECT_FALSE(isInWeeklySchedule(s, c.when)) << c.byte;
    }
}

TEST(SecretProtectorTest, KeyFollowsTheUsersConfigurationFolder)
{
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Has to be set before defaultKeyPath() and the default constructor run, since both take the
    // folder from it; otherwise the test would use the real user's key.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString keyPath = SecretProtector::defaultKeyPath();
    EXPECT_TRUE(keyPath.startsWith(home.path() + "/")) << keyPath.toStdString();
    SecretProtector p;
    const QString text = p.protect("hunter2");
    EXPECT_TRUE(SecretProtector::isProtected(text));
    EXPECT_FALSE(text.contains("hunter2"));
    QString plain;
    // A second object must read what the first protected, so the key has to come from the file and
    // not from p's memory.
    EXPECT_TRUE(SecretProtector().unprotect(text, &plain));
    EXPECT_EQ(plain, "hunter2");
    QString tampered = text;
    // Picks a character that surely differs from the present one. One changed character must make
    // unprotect() report failure instead of handing back altered text as good.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(p.unprotect(tampered, &plain));
    EXPECT_TRUE(QFileInfo::exists(keyPath));
    qputenv("XDG_CONFIG_HOME", previous);
}

// Clients of one user making the key at the same moment (two application folders started
// together) end with one key: whatever each protected, any of them reads back.
TEST(SecretProtectorTest, ClientsMakingTheKeyAtOnceShareTheFirstOne)
{
    QTemporaryDir home;
    const QString keyPath = home.path() + "/Moravel/secret.key";
    constexpr int kClients = 8;
    // Sized beforehand, so each thread writes its own element and nothing is reallocated; no lock
    // is needed.
    std::vector<QString> texts(kClients);
    // Holds the threads back until all have been created, so that their first protect() calls,
    // which make the key, overlap as much as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            SecretProtector own(keyPath);
            while (!go.load())
                std::this_thread::yield();
            texts[size_t(i)] = own.protect(QStringLiteral("pw-%1").arg(i));
        });
    go = true;
    for (std::thread &t : clients)
        t.join();
    // Built after the joins, so it reads the key that is left on disk. A client that had protected
    // with a key of its own, later overwritten, would fail here.
    const SecretProtector later(keyPath);
    for (int i = 0; i < kClients; ++i) {
        QString plain;
        EXPECT_TRUE(later.unprotect(texts[size_t(i)], &plain)) << i;
        EXPECT_EQ(plain, QStringLiteral("pw-%1").arg(i));
    }
    EXPECT_EQ(QDir(home.path() + "/Moravel").entryList(QDir::Files), QStringList{"secret.key"});
}
