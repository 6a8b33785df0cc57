// Fuzz target: one reply handed to the command channel's dispatch. The first byte picks the
// reply code among those the dispatch acts on (or, above the table, takes the next four bytes
// as the code); the rest is the payload, copied to an allocation of exactly its size.
#include "CommandCodes.h"
#include "HaiSiTcpThead.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {
const uint32_t kCodes[] = {
    4, 0x81, 0x1005, 0x100D, 0x100F, 0x1010, 0x1013, 0x1018, 0x101B, 0x101D, 0x1102, 0x1104, 0x1108,
    0x110A, 0x110E, 0x1113, 0x1115, 0x1116, 0x111B, 0x111D, 0x111E, 0x111F, 0x1121, 0x1122, 0x1124,
    0x1126, 0x1129, 0x112A, 0x112B, 0x112C, 0x112D, 0x112F, 0x1130,
    // Customer housing and factory answers.
    RES_SET_REBOOT, RES_SET_LOCAL_TIME, RES_WRITE_FILE_TO_SD, RES_DATA_FROM_RS232, RES_WRITE_DATA_TO_RS232,
    RES_WRITE_DATA_TO_RS485, RES_SET_KoreanDambira, RES_DATA_FROM_RS485,
};
constexpr size_t kCodeCount = sizeof kCodes / sizeof kCodes[0];

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Session : ChannelOwnerSession
{
    void buildMeasureObjects(uint32_t, const char *, int) override {}
    void processEventPacket(const char *, int) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static HaiSiTcpThead *channel = [] {
        qInstallMessageHandler(quiet);
        static Session session;
        auto *c = new HaiSiTcpThead;
        c->setDeviceRecord(PtrDeviceData(new CDeviceData));
        c->setOwnerSession(&session);
        return c;
    }();
    if (size < 1)
        return 0;
    uint32_t code;
    size_t at = 1;
    if (data[0] < kCodeCount) {
        code = kCodes[data[0]];
    } else {
        if (size < 5)
            return 0;
        code = uint32_t(data[1]) | uint32_t(data[2]) << 8 | uint32_t(data[3]) << 16 | uint32_t(data[4]) << 24;
        at = 5;
    }
    const size_t length = size - at;
    std::unique_ptr<char[]> payload(new char[length ? length : 1]);
    if (length)
        std::memcpy(payload.get(), data + at, length);
    channel->dispatchReply(payload.get(), int(length), code);
    // Read the records back the way the pages do.
    (void)channel->deviceInfo();
    (void)channel->videoConfig();
    (void)channel->serialNumber();
    (void)channel->deviceName();
    (void)channel->runtimeInfo();
    (void)channel->ptzClientRes();
    return 0;
}
