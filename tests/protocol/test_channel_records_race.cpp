// Requests that write the records the channel keeps (the firmware record sent back with a
// new video format, the video frame rate) while the camera floods device and firmware
// records: a reader never sees a mixed record, and every firmware record sent is one whole
// record with a right check sum.
#include "ChannelTestSupport.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ChannelTest;

namespace {

constexpr int kFlood = 3000;

uint16_t firmwareSum(const uint8_t *record)
{
    uint32_t sum = 0;
    for (int i = 10; i < 136; ++i)
        sum += record[i];
    return uint16_t(sum);
}

// Empty when the firmware record is whole: one variant's fill, a format of 0 or 1, a
// check sum that matches.
QString firmwareFault(const uint8_t *r)
{
    if (std::memcmp(r, "BVRQ", 4) != 0)
        return "no tag";
    const uint8_t fill = uint8_t(1 + r[4]);
    if (r[4] > 1)
        return "variant " + QString::number(r[4]);
    for (int i = 10; i < 136; ++i)
        if (i != 70 && r[i] != fill)
            return QString("byte %1 is %2, variant fill %3").arg(i).arg(r[i]).arg(fill);
    if (r[70] > 1)
        return "format " + QString::number(r[70]);
    if ((r[8] | (r[9] << 8)) != firmwareSum(r))
        return "check sum";
    return QString();
}

// Empty when the device record is one variant throughout, with the fixture's frame rate
// or one the writer set.
QString deviceFault(const DEVICE_INFO &d)
{
    const int v = d.TCPServerPort() - 4321;
    if (v != 0 && v != 1)
        return "TCP port " + QString::number(d.TCPServerPort());
    const uint32_t u = uint32_t(v);
    if (d.Vesion() != 0x0203u + u || d.mac()[5] != 0xF0 + v || d.sendTimeout() != 3000u + u ||
        d.video(0).SensorType != 101u + 10u * u)
        return QString("fields of both variants (port variant %1)").arg(v);
    const uint32_t rate = d.video(0).FrameRate;
    if (rate != 108u + 10u * u && rate != 40u && rate != 41u)
        return "frame rate " + QString::number(rate);
    return QString();
}

} // namespace

TEST(ChannelRecordsRace, WritesToKeptRecordsNeverTearThem)
{
    AiMt = false;
    ProgramSettings::publish(); // as the GUI thread does after a change
    TempAppDir appDir;
    QTemporaryDir dir;
    LogCapture log;
    CamSim sim;
    HaiSiTcpThead channel;
    SignalLog spy(channel);
    const QString record = dir.filePath("record.jsonl");
    const int port = sim.startCommand({"--flood-records", QString::number(kFlood), "--record", record});
    ASSERT_GT(port, 0);
    ChannelTiming t;
    t.heartBeatMs = 600000;
    channel.setTiming(t);
    channel.setDeviceAddress("127.0.0.1", port);
    channel.startThread();

    // The writer is a thread of its own that never reads a record: a reader in the same
    // thread would take the record lock after each write and so hide an unlocked write from
    // ThreadSanitizer.
    std::atomic<bool> floodOver{false};
    std::atomic<int> calls{0};
    std::thread writer([&] {
        while (!floodOver.load()) {
            // Keep the queue short: the point is the record writes, not a full queue.
            if (channel.queuedRequests() >= 16) {
                std::this_thread::yield();
                continue;
            }
            const int n = calls.fetch_add(1);
            channel.Send_SetFirmwareInfo(n % 2);
            channel.Send_SetVideoFrameRate(40 + n % 2);
        }
    });

    int firmwareChecked = 0, deviceChecked = 0;
    QString fault;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 120000 &&
           (spy.count("UpdateDeviceInfo") < kFlood || spy.count("UpdateFIRMWARE_INFO") < kFlood)) {
        const FIRMWARE_INFO fw = channel.firmwareInfo();
        if (fw.u32Magic() != 0) {
            fault = firmwareFault(fw.bytes);
            if (!fault.isEmpty())
                break;
            ++firmwareChecked;
        }
        const DEVICE_INFO d = channel.deviceInfo();
        if (d.Magic() != 0) {
            fault = deviceFault(d);
            if (!fault.isEmpty())
                break;
            ++deviceChecked;
        }
    }
    floodOver.store(true);
    writer.join();
    ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
    // One more of each once the flood is over, so the frames below never depend on how the
    // two threads happened to interleave.
    channel.Send_SetFirmwareInfo(1);
    channel.Send_SetVideoFrameRate(41);
    ASSERT_TRUE(waitFor([&] {
        bool firmware = false, rate = false;
        for (const SimEvent &e : requestsOfConnection(simEvents(record), 0)) {
            firmware |= e.code == 0x80000019u;
            rate |= e.code == 0x8000000Au;
        }
        return firmware && rate;
    }, 20000));
    channel.stopThread();
    EXPECT_EQ(spy.count("UpdateDeviceInfo"), kFlood);
    EXPECT_EQ(spy.count("UpdateFIRMWARE_INFO"), kFlood);
    EXPECT_GT(firmwareChecked, 0);
    EXPECT_GT(deviceChecked, 0);

    int firmwareFrames = 0, rateFrames = 0;
    for (const SimEvent &e : requestsOfConnection(simEvents(record), 0)) {
        if (e.code == 0x80000019u) {
            const QByteArray payload = QByteArray::fromHex(e.payload.toLatin1());
            ASSERT_EQ(payload.size(), 136);
            const QString fault = firmwareFault(reinterpret_cast<const uint8_t *>(payload.constData()));
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            ++firmwareFrames;
        } else if (e.code == 0x8000000Au) {
            EXPECT_TRUE(e.payload == "28" || e.payload == "29") << e.payload.toStdString();
            ++rateFrames;
        }
    }
    EXPECT_GT(firmwareFrames, 0);
    EXPECT_GT(rateFrames, 0);
}
