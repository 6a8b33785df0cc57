// The remote configuration dialog's maintenance page against camsim's maintenance store:
// path choice and progress ranges, the configuration-file check, reboot, the two resets,
// export and import of the device record, and firmware by packets and as a byte stream.
#include "CmdPacketRing.h"
#include "DeviceConfigFile.h"
#include "MaintenanceTestSupport.h"
#include "UpgradePlan.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace MaintenanceTest;

namespace {

// Codes are paired by operation: the DSP request comes first and the device request second. The
// reboot and reset tests compare the camera's log with these pairs in this order, so a swapped
// send fails them.
constexpr uint32_t kRebootDsp = 0x2744, kReboot = 0x8000000C, kRestoreDsp = 0x2758, kRestoreDefault = 0x8000001A;
constexpr uint32_t kSetDevInfo = 0x80000030, kGetDevInfo = 0x8000000F;

// Asks a widget to repaint every few milliseconds and counts the paints that happen while a
// transfer runs: the window keeps painting during it.
struct PaintCounter : QObject
{
    // The widget is held as a plain pointer and used again in the destructor, so the counter must
    // go before the widget does. The tests ensure this by declaring it after the
    // MaintenanceCamera, since locals are destroyed in reverse order.
    PaintCounter(QWidget *w, std::function<bool()> busy) : widget(w), busy(std::move(busy))
    {
        w->installEventFilter(this);
        // Passing w as the context object drops the connection if the widget is destroyed, so the
        // timer cannot call update() on a dead widget.
        connect(&timer, &QTimer::timeout, w, [w] { w->update(); });
        timer.start(10);
    }
    ~PaintCounter() override { widget->removeEventFilter(this); }
    // Paints outside a transfer are ignored because busy() is asked at the moment of each paint.
    // Returning false lets the event go on to the widget, which still has to draw itself.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && busy())
            ++paints;
        return false;
    }
    QWidget *widget;
    std::function<bool()> busy;
    QTimer timer;
    int paints = 0;
};

// This QByteArray constructor copies the bytes, so a snapshot taken before a reset keeps its
// contents when the channel later stores a new record.
QByteArray dspBytes(const DSP_CONFIG_PARA &d) { return QByteArray(reinterpret_cast<const char *>(d.bytes), int(DSP_CONFIG_PARA::kSize)); }
QByteArray deviceBytes(const DEVICE_INFO &d) { return QByteArray(reinterpret_cast<const char *>(d.bytes), int(DEVICE_INFO::kSize)); }

// Another device record of the same kind: every byte after the magic word changed.
QByteArray otherRecord(const QByteArray &current)
{
    // The first four bytes stay as they are and the size does not change, so the result still
    // passes the import check for size and magic. The change depends on the position: byte 4 grows
    // by 5 and byte 5 by 6, with wrap-around at 256.
    QByteArray b = current;
    for (int i = 4; i < b.size(); ++i)
        b[i] = char(uchar(b[i]) + 1 + i);
    return b;
}

} // namespace

// ---- pure rules ----

TEST(MaintenancePlan, PathBySizeSuffixAndCapability)
{
    struct Case
    {
        qint64 size;
        const char *suffix;
        bool capable;
        UpgradePath path;
    };
    // The size limit is inclusive: 1572864 bytes still go by packets, and one byte more goes to
    // the server or, without the capability, into the stream. A lower-case "pkg" leaves the packet
    // path even at 1024 bytes. "PKG" does not, so the suffix comparison is case-sensitive.
    const Case cases[] = {
        {1572864, "bin", true, UpgradePath::Packets},  {1572865, "bin", true, UpgradePath::Server},
        {1572865, "bin", false, UpgradePath::Stream},  {1024, "pkg", true, UpgradePath::Server},
        {1024, "pkg", false, UpgradePath::Stream},     {1024, "PKG", true, UpgradePath::Packets},
        {2 * 1048576, "pkg", true, UpgradePath::Server}, {0, "", false, UpgradePath::Packets},
    };
    for (const Case &c : cases)
        EXPECT_EQ(int(UpgradePlan::choosePath(c.size, c.suffix, c.capable)), int(c.path)) << c.size << c.suffix;
}

TEST(MaintenancePlan, RangesLimitsAndPauses)
{
    // The expected numbers fit 64 leading bytes followed by pieces of 256, rounded up: 1000 / 256
    // gives 4 packets. The progress range is five more than the count, so 4 becomes 9, and a
    // single piece of 256 gives 6.
    EXPECT_EQ(UpgradePlan::packetCount(64 + 1000), 4);
    EXPECT_EQ(UpgradePlan::packetRange(64 + 1000), 9);
    EXPECT_EQ(UpgradePlan::packetRange(64 + 256), 6);
    struct Block
    {
        qint64 size;
        int range;
    };
    // Blocks are counted in units of 1024 bytes, rounded up: 1024 gives 1, 1025 and 1536 give 2,
    // and 2 MiB gives 2048. An empty file has no block at all.
    for (const Block &b : {Block{1536, 2}, Block{1, 1}, Block{511, 1}, Block{1024, 1}, Block{1025, 2},
                           Block{2 * 1048576, 2048}, Block{0, 0}})
        EXPECT_EQ(UpgradePlan::blockRange(b.size), b.range) << b.size;
    struct Limit
    {
        qint64 size;
        bool accepted;
    };
    // The upper limit is exclusive. 20 * 1048576 = 20971520 is refused, while one byte less is
    // accepted. An empty file is refused as well.
    for (const Limit &l : {Limit{0, false}, Limit{1, true}, Limit{20971519, true}, Limit{20971520, false}})
        EXPECT_EQ(UpgradePlan::serverAccepts(l.size), l.accepted) << l.size;
    // A fresh object supplies the default pauses here. The shared
    // RemoteConfigMaintenance::timing() is changed by other tests and would make this result
    // depend on their order.
    MaintenanceTiming t;
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(UpgradePlan::packetPauseMs(kind, t), kind < 5 ? 30 : 5) << kind;
}

TEST(MaintenancePlan, ConfigurationFileCheck)
{
    // Value initialisation zeroes the rest of the record, so the magic word is the only content in
    // which the files below can differ from it.
    DEVICE_INFO current{};
    current.bytes[0] = 'B', current.bytes[1] = 'V', current.bytes[2] = 'R', current.bytes[3] = 'Q';
    const QByteArray good = deviceBytes(current);
    QByteArray otherMagic = good;
    otherMagic[0] = 'X';
    struct Case
    {
        const char *name;
        QByteArray file;
        const DEVICE_INFO *current;
        DeviceConfigFile::Check check;
    };
    // Each bad file breaks one rule: otherMagic keeps the full length, so only its first byte can
    // cause the refusal. Adding the char '\0' really appends a byte and gives 1705; the string
    // literal "\0" would append nothing. A null current record is reported separately, even for a
    // file that is otherwise good.
    const Case cases[] = {
        {"whole record", good, &current, DeviceConfigFile::Valid},
        {"10 bytes", good.left(10), &current, DeviceConfigFile::WrongSize},
        {"1705 bytes", good + '\0', &current, DeviceConfigFile::WrongSize},
        {"empty", QByteArray(), &current, DeviceConfigFile::WrongSize},
        {"other magic", otherMagic, &current, DeviceConfigFile::WrongMagic},
        {"no record yet", good, nullptr, DeviceConfigFile::NoCurrentRecord},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceConfigFile::check(c.file, c.current), c.check) << c.name;
}

// ---- reboot and resets ----

TEST(Maintenance, RebootSendsBothRequestsClosesAndTheChannelReconnects)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    // The connection made at start is already in the log. The count is taken before the click so
    // that only a new connection can satisfy the wait further down.
    const int connects = k.records("command", "connect").size();
    k.click("_btnReStart");
    EXPECT_TRUE(k.dialog->isVisible()); // closes only after its pause
    ASSERT_TRUE(waitFor([&] { return !k.dialog->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return k.codes({kRebootDsp, kReboot}).size() == 2; }));
    // The wait above checks only the number of requests; this line checks their order, with the
    // DSP reboot ahead of the device reboot.
    EXPECT_EQ(k.codes({kRebootDsp, kReboot}), (QList<uint32_t>{kRebootDsp, kReboot}));
    EXPECT_EQ(CamSim::commandRequests(k.rec, kReboot).value(0)["payload"].toString(), "01");
    // camsim drops the connection on the reboot; the channel comes back.
    ASSERT_TRUE(waitFor([&] { return k.records("command", "connect").size() > connects; }));
    // The camera logs the connection on its own side, which can happen before the channel
    // considers itself connected, so the two are waited for separately.
    ASSERT_TRUE(waitFor([&] { return k.session.GetHaiSiTcpThead()->isConnected(); }));
}

TEST(Maintenance, ResetsOnlyWhenConfirmedAndBringBackFactoryRecords)
{
    struct Case
    {
        const char *button;
        const char *warningName;
        bool confirm;
        const char *flag; // payload of the second step, or null for none
    };
    // The refused rows have no flag because no second step may follow them. In the confirmed rows
    // the flag is the hex payload of kRestoreDefault, and it is what tells the simple reset ("00")
    // from the full one ("01").
    const Case cases[] = {
        {"_btnRestoreFactory", "restoreFactoryWarning", false, nullptr},
        {"_btnFullyRestoreFactory", "fullyRestoreFactoryWarning", false, nullptr},
        {"_btnRestoreFactory", "restoreFactoryWarning", true, "00"},
        {"_btnFullyRestoreFactory", "fullyRestoreFactoryWarning", true, "01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.confirm ? " confirmed" : " refused"));
        MaintenanceCamera k;
        ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
        HaiSiTcpThead *ch = k.session.GetHaiSiTcpThead();
        // Both factory snapshots must be taken before the camera's records are changed below,
        // because they are the reference for the state after the reset.
        const QByteArray factory = deviceBytes(ch->deviceInfo());
        ASSERT_TRUE(waitFor([&] { return ch->dspConfig().bytes[0] == 3; })); // camsim's record at start
        const QByteArray factoryDsp = dspBytes(ch->dspConfig());
        // The camera holds another record and another DSP image part before the reset.
        QByteArray changed = otherRecord(factory);
        ASSERT_TRUE(ch->Send_SetDevInfo(changed.data(), changed.size()));
        // A zeroed image part is sent so that the DSP record differs from the factory one. The
        // channel's copy shows this only after another read, hence the request and the wait.
        // Without a visible difference, the final comparison would pass even if the reset did
        // nothing.
        DSP_CONFIG_PARA_IMAGE image{};
        ch->SetDspConfigParaImage(&image);
        ch->Send_GetDspConfigPara();
        ASSERT_TRUE(waitFor([&] { return dspBytes(ch->dspConfig()) != factoryDsp; }));
        ASSERT_NO_FATAL_FAILURE(k.barrier());
        k.click(c.button);
        ASSERT_NO_FATAL_FAILURE(answerWarning(c.warningName, c.confirm));
        if (!c.confirm) {
            // A negative check needs time in which the fault could appear. Three step pauses are
            // long enough for a second step started by mistake to come due.
            QTest::qWait(3 * RemoteConfigMaintenance::timing().resetStepMs);
            ASSERT_NO_FATAL_FAILURE(k.barrier());
            EXPECT_TRUE(k.codes({kRestoreDsp, kRestoreDefault}).isEmpty());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return k.codes({kRestoreDsp, kRestoreDefault}).size() == 2; }));
        EXPECT_EQ(k.codes({kRestoreDsp, kRestoreDefault}), (QList<uint32_t>{kRestoreDsp, kRestoreDefault}));
        EXPECT_EQ(k.requests(kRestoreDefault).value(0)["payload"].toString(), c.flag);
        // The camera's next device record is the factory one (the simple reset keeps the address).
        const int reads = k.requests(kGetDevInfo).size();
        // The number of reads was noted first, so the next wait needs a new request. The request
        // can be logged before its reply is stored, which is why the record's contents are then
        // waited for rather than compared once.
        ch->Send_GetDeviceInfo();
        ASSERT_TRUE(waitFor([&] { return k.requests(kGetDevInfo).size() > reads; }));
        QByteArray expected = factory;
        // The simple reset keeps the 28 bytes from offset 1632, so they are expected with the
        // changed values while everything else is back to factory. The replacement has the same
        // length and the record stays 1704 bytes. Wrapping the flag in a QByteArray compares its
        // text; comparing the char pointers would not.
        if (QByteArray(c.flag) == "00")
            expected.replace(1632, 28, changed.mid(1632, 28));
        ASSERT_TRUE(waitFor([&] { return deviceBytes(ch->deviceInfo()) == expected; }));
        EXPECT_EQ(k.records("maintenance", "dsp-restored").size(), 1);
        ch->Send_GetDspConfigPara();
        ASSERT_TRUE(waitFor([&] { return dspBytes(ch->dspConfig()) == factoryDsp; }));
    }
}

TEST(Maintenance, ClosingWithinThePauseSendsOnlyTheDspReset)
{
    MaintenanceCamera k;
    // A pause of 400 ms leaves room for close() to land between the two reset steps. Waiting three
    // times as long afterwards, 1200 ms, shows that the pending second step was dropped with the
    // dialog.
    RemoteConfigMaintenance::timing().resetStepMs = 400;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    k.click("_btnFullyRestoreFactory");
    ASSERT_NO_FATAL_FAILURE(answerWarning("fullyRestoreFactoryWarning", true));
    k.dialog->close();
    QTest::qWait(3 * 400);
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    EXPECT_EQ(k.codes({kRestoreDsp, kRestoreDefault}), QList<uint32_t>{kRestoreDsp});
}

// ---- configuration files ----

TEST(Maintenance, ExportWritesTheCameraRecordAndImportReplacesIt)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    HaiSiTcpThead *ch = k.session.GetHaiSiTcpThead();
    const QString first = k.dir.filePath("first.bin"), second = k.dir.filePath("second.bin");

    k.answer = first;
    k.click("_btnExportConfigFile");
    // The export finishes after the click returns, so the test waits for the full record length
    // before comparing contents.
    ASSERT_TRUE(waitFor([&] { return readAll(first).size() == 1704; }));
    EXPECT_EQ(readAll(first), deviceBytes(ch->deviceInfo()));

    // The imported record comes from the exported one with its first four bytes kept, so it passes
    // the file check and yet differs from what the camera holds.
    const QByteArray imported = otherRecord(readAll(first));
    const QString importPath = k.dir.filePath("import.bin");
    ASSERT_TRUE(ToolsTest::writeFile(importPath, imported));
    k.answer = importPath;
    k.click("_btnImportConfigFile");
    ASSERT_TRUE(waitFor([&] { return k.records("maintenance", "device-info-set").size() == 1; }));
    EXPECT_EQ(k.records("maintenance", "device-info-set").value(0)["sha256"].toString(), sha256Hex(imported));
    // The payload is logged as hex text with two digits per byte, so a whole record of 1704 bytes
    // gives 3408 characters.
    EXPECT_EQ(k.requests(kSetDevInfo).value(0)["payload"].toString().size(), 2 * 1704);

    // The second export goes to a new path. Reusing first.bin would let the wait succeed at once
    // on the old file, and the camera's changed record would not be proved.
    k.answer = second;
    k.click("_btnExportConfigFile");
    ASSERT_TRUE(waitFor([&] { return readAll(second).size() == 1704; }));
    EXPECT_EQ(readAll(second), imported);
    EXPECT_EQ(warning("exportFailed"), nullptr);
}

TEST(Maintenance, InvalidConfigurationFilesAreRefusedAndNothingIsSent)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    const QByteArray current = deviceBytes(k.session.GetHaiSiTcpThead()->deviceInfo());
    QByteArray otherMagic = current;
    // Flipping one bit makes the first byte differ from the current record whatever its value is,
    // while the size stays right.
    otherMagic[0] = char(otherMagic[0] ^ 0x20);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"10 bytes", current.left(10)}, {"1705 bytes", current + 'x'}, {"other magic", otherMagic}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        k.answer = k.dir.filePath(QString("bad-%1.bin").arg(c.name));
        ASSERT_TRUE(ToolsTest::writeFile(k.answer, c.bytes));
        k.click("_btnImportConfigFile");
        // The warning has to be answered in each round, so that the next file meets a fresh one
        // and cannot pass on a warning left from the file before.
        ASSERT_NO_FATAL_FAILURE(answerWarning("invalidConfigFile", true));
    }
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    EXPECT_TRUE(k.requests(kSetDevInfo).isEmpty());
    EXPECT_TRUE(k.records("maintenance", "device-info-set").isEmpty());
}

TEST(Maintenance, ExportThatCannotBeWrittenIsShownAndLeavesNoFile)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    // The parent folder does not exist, so the file cannot be created and the export must fail on
    // writing, after the camera's record was available.
    k.answer = k.dir.filePath("missing-folder/config.bin");
    k.click("_btnExportConfigFile");
    ASSERT_NO_FATAL_FAILURE(answerWarning("exportFailed", true));
    EXPECT_FALSE(QFileInfo::exists(k.answer));
    // Besides the target itself, no partial or temporary file may remain in the folder that does
    // exist. entryList() looks at this level only and does not descend.
    EXPECT_TRUE(QDir(k.dir.path()).entryList({"config.bin*", "*.tmp"}).isEmpty());
}

TEST(Maintenance, ExportWithTheChannelDownLeavesNoPendingExport)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    k.session.stopSession();
    // This is the precondition of the test: with the channel thread still running, the export
    // could complete normally and the checks below would mean nothing.
    ASSERT_FALSE(k.session.GetHaiSiTcpThead()->isRunning());
    k.answer = k.dir.filePath("down.bin");
    k.click("_btnExportConfigFile");
    // A pending export left behind here would still be waiting for a device record that this
    // request cannot bring.
    EXPECT_FALSE(k.dialog->maintenance().exportPending());
    EXPECT_FALSE(QFileInfo::exists(k.answer));
}

// ---- firmware by packets ----

TEST(Maintenance, PacketFilesArriveWholeInOrderWhenTheQueueFills)
{
    // Kinds 4 and 5 lie on either side of the pause rule tested above, 30 ms up to kind 4 and 5 ms
    // from kind 5, so both sending speeds meet the full queue.
    for (int kind : {4, 5}) {
        SCOPED_TRACE(kind);
        MaintenanceCamera k;
        // The channel takes about one frame per 50 ms and its queue is full of other
        // requests when the transfer starts, so packets are refused and must be sent again.
        ChannelTiming slow;
        slow.sendGapMs = 50;
        k.session.GetHaiSiTcpThead()->setTiming(slow);
        ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
        const QByteArray file = packetFile(1000000, kind);
        ASSERT_FALSE(file.isEmpty());
        const QList<QByteArray> packets = ToolsTest::packetsOf(file);
        ASSERT_GT(packets.size(), 10);
        k.answer = k.dir.filePath("firmware.bin");
        ASSERT_TRUE(ToolsTest::writeFile(k.answer, file));
        PaintCounter counter(k.widget<QWidget>("_pageSystemMaintenance"), [&] { return k.busy(); });
        Messages messages;
        // As many requests as the ring has slots are queued just before the click, so the first
        // packets find it full. Messages is created earlier so that it catches the refusals.
        for (int i = 0; i < CmdPacketRing::kSlots; ++i)
            k.session.GetHaiSiTcpThead()->Send_EnableOnvifAlarm(0); // unanswered: the channel waits its full pause
        k.click("_btnRemoteUpgrade");
        EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Stop upgrading");
        EXPECT_EQ(k.widget<QProgressBar>("_progressBarUpdate")->maximum(), UpgradePlan::packetRange(file.size()));
        // While it runs the dialog refuses the close button, Escape and closing the window.
        k.click("_btnClose");
        // sendEvent() delivers the key directly, so its effect is complete before the next line.
        // close() returning false then shows that the dialog rejected the close event itself.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(k.dialog.get(), &escape);
        EXPECT_FALSE(k.dialog->close());
        EXPECT_TRUE(k.dialog->isVisible());
        const uint32_t code = upgradeFileKind(kind).code;
        ASSERT_TRUE(waitFor([&] { return !k.busy(); }));
        // The dialog is finished once its last packet is queued, but the slowed channel still has
        // to send the rest. The camera's log is therefore waited for after busy() has ended.
        ASSERT_TRUE(waitFor([&] { return k.requests(code).size() == packets.size(); }));
        const QList<QJsonObject> got = k.requests(code);
        // Comparing by index catches a lost, repeated or reordered packet. A refused packet must
        // be sent again before its successor, otherwise the two lists shift against each other.
        for (int i = 0; i < packets.size(); ++i)
            ASSERT_EQ(got[i]["hex"].toString(), QString(packets[i].toHex())) << "packet " << i;
        EXPECT_TRUE(messages.contains("CmdPacketRing full, request dropped: code 0x" + QString::number(code, 16).toUpper()))
            << "no packet was refused";
        EXPECT_GT(counter.paints, 2);
        EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
        EXPECT_EQ(k.widget<QProgressBar>("_progressBarUpdate")->value(), 0);
    }
}

TEST(Maintenance, StopUpgradingEndsAPacketTransferPartWay)
{
    MaintenanceCamera k;
    // Kind 0 uses the slow pause. At 20 ms per packet the file takes long enough for the second
    // click to arrive in the middle of the transfer.
    RemoteConfigMaintenance::timing().slowPacketPauseMs = 20;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    const QByteArray file = packetFile(1400000, 0);
    const QList<QByteArray> packets = ToolsTest::packetsOf(file);
    k.answer = k.dir.filePath("firmware.img");
    ASSERT_TRUE(ToolsTest::writeFile(k.answer, file));
    k.click("_btnRemoteUpgrade");
    QProgressBar *bar = k.widget<QProgressBar>("_progressBarUpdate");
    ASSERT_TRUE(waitFor([&] { return bar->value() >= 5; }));
    k.click("_btnRemoteUpgrade"); // "Stop upgrading"
    EXPECT_FALSE(k.busy());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    const QList<QJsonObject> got = k.requests(upgradeFileKind(0).code);
    // At least five packets must have arrived because the bar had reached 5, and fewer than all
    // because the transfer was stopped. What did arrive must be an unbroken beginning of the file.
    ASSERT_GE(got.size(), 5);
    ASSERT_LT(got.size(), packets.size());
    for (int i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i]["hex"].toString(), QString(packets[i].toHex())) << i;
    EXPECT_TRUE(k.dialog->close()); // no longer busy
}

TEST(Maintenance, FileWithoutAValidFirstPacketIsNotSent)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // All three take the packet path but fail there: two hold raw firmware instead of packets, and
    // the 40-byte file is shorter than even the 64 bytes that precede the data in the packet rules
    // above.
    const Case cases[] = {{"firmware.bin", ToolsTest::rawFirmware(2000)},
                          {"short.bin", QByteArray(40, '\x11')},
                          {"capitals.PKG", ToolsTest::rawFirmware(1024)}}; // a packet file by its suffix
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance({"--device-info", "caps=0x01"}));
    const int channelFrames = k.records("command", "request").size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        k.answer = k.dir.filePath(c.name);
        ASSERT_TRUE(ToolsTest::writeFile(k.answer, c.bytes));
        k.click("_btnRemoteUpgrade");
        ASSERT_NO_FATAL_FAILURE(answerWarning("invalidUpgradeFile", true));
        EXPECT_FALSE(k.busy());
        EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
    }
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    EXPECT_TRUE(k.records("upgrade", "announced").isEmpty());
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_TRUE(k.requests(upgradeFileKind(kind).code).isEmpty()) << kind;
    // The channel has sent further requests since the start, so the empty lists above mean that no
    // upgrade packet was sent, and not that the connection was dead.
    EXPECT_GT(k.records("command", "request").size(), channelFrames);
}

TEST(Maintenance, CancellingTheFileQuestionSendsNothing)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    Messages messages;
    // An empty answer stands for a cancelled file dialog. Messages already exists at this point,
    // so a shutdown of the data links caused by the click would be recorded.
    k.answer.clear();
    k.click("_btnRemoteUpgrade");
    EXPECT_FALSE(k.busy());
    EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
    // The live data links keep running when no file was chosen.
    EXPECT_FALSE(messages.contains("Close All Child Thread"));
}

// ---- firmware as a byte stream ----

TEST(Maintenance, ByteStreamArrivesWholeInTheCommandConnection)
{
    MaintenanceCamera k;
    QTemporaryDir collect;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance({"--collect-firmware", collect.path()}));
    // The lower-case suffix and the size both rule out packets. The image has 1872864 bytes, which
    // is 1828 full blocks of 1024 and one of 992, so the bar's maximum is 1829.
    const QByteArray image = ToolsTest::rawFirmware(1572864 + 300000);
    k.answer = k.dir.filePath("camera.pkg");
    ASSERT_TRUE(ToolsTest::writeFile(k.answer, image));
    PaintCounter counter(k.widget<QWidget>("_pageSystemMaintenance"), [&] { return k.busy(); });
    QProgressBar *bar = k.widget<QProgressBar>("_progressBarUpdate");
    k.click("_btnRemoteUpgrade");
    EXPECT_EQ(bar->maximum(), UpgradePlan::blockRange(image.size()));
    EXPECT_EQ(k.widget<QLabel>("_labelUpgradeSize")->text(), QString::number(image.size()));
    EXPECT_TRUE(k.busy());
    ASSERT_TRUE(waitFor([&] { return !k.busy(); }));
    const QString collected = collect.filePath("firmware-1.bin");
    // The dialog can finish before the camera has written everything, so the file size is waited
    // for. Accepting a larger size is deliberate: surplus bytes end the wait and then fail the
    // hash comparison.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(collected).size() >= image.size(); }));
    EXPECT_EQ(sha256Hex(readAll(collected)), sha256Hex(image));
    EXPECT_GT(counter.paints, 2);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
}

TEST(Maintenance, TransferEndsWhenTheSessionStops)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    // One file for each way of sending: the "pkg" goes as a byte stream of 391 blocks, the "img"
    // as packets of kind 0. The pauses set below slow both, so the session can be stopped while
    // data is still left.
    const Case cases[] = {{"camera.pkg", ToolsTest::rawFirmware(400000)}, {"firmware.img", packetFile(1400000, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MaintenanceCamera k;
        RemoteConfigMaintenance::timing().rawBlockPauseMs = 5;
        RemoteConfigMaintenance::timing().slowPacketPauseMs = 20;
        ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
        k.answer = k.dir.filePath(c.name);
        ASSERT_TRUE(ToolsTest::writeFile(k.answer, c.file));
        Messages messages;
        k.click("_btnRemoteUpgrade");
        QProgressBar *bar = k.widget<QProgressBar>("_progressBarUpdate");
        // Progress of at least 3 proves that the transfer is under way, so stopping the session
        // interrupts it rather than preventing its start.
        ASSERT_TRUE(waitFor([&] { return bar->value() >= 3; }));
        k.session.stopSession();
        ASSERT_TRUE(waitFor([&] { return !k.busy(); }));
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
        EXPECT_TRUE(messages.contains("the session stopped mid-transfer"));
    }
}

// ---- firmware information ----

TEST(Maintenance, FirmwareRecordShowsTheVideoFormat)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance());
    QComboBox *format = k.widget<QComboBox>("_cbVideoFormat");
    const int expected = int(k.session.GetHaiSiTcpThead()->firmwareInfo().bytes[70]);
    // Only 0 and 1 select an entry; for a larger value the box stays at -1, meaning no selection.
    // The second condition ends the wait at once in that case, since the index would not change: a
    // value of 1 expects index 1, a value of 2 expects -1.
    ASSERT_TRUE(waitFor([&] { return format->currentIndex() != -1 || expected > 1; }));
    EXPECT_EQ(format->currentIndex(), expected <= 1 ? expected : -1);
}
