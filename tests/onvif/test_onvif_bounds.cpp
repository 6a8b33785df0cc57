// Limits of one call: a service address that cannot be a device's is refused before anything is
// sent (the runtime would otherwise talk to standard output and input), and an answer that
// trickles in ends the call at the transfer time-out.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSession.h"
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

// While alive, standard output goes to a file and standard input is a pipe holding a few
// bytes with its writer closed: anything written or read by the library shows afterwards.
class StdioWatch {
public:
    StdioWatch()
    {
        fflush(stdout);
        char tmpl[] = "/tmp/onvif_stdout_XXXXXX";
        const int out = mkstemp(tmpl);
        path_ = tmpl;
        savedOut_ = dup(STDOUT_FILENO);
        dup2(out, STDOUT_FILENO);
        close(out);
        int in[2];
        if (pipe(in) == 0) {
            const ssize_t w = write(in[1], kSentinel, sizeof kSentinel - 1);
            (void)w;
            close(in[1]);
            savedIn_ = dup(STDIN_FILENO);
            dup2(in[0], STDIN_FILENO);
            close(in[0]);
        }
    }
    ~StdioWatch() { stop(); }

    // Restores both descriptors; returns what was written to standard output.
    std::string stop()
    {
        if (stopped_)
            return written_;
        stopped_ = true;
        fflush(stdout);
        int left = -1;
        ioctl(STDIN_FILENO, FIONREAD, &left);
        unread_ = left;
        dup2(savedOut_, STDOUT_FILENO);
        close(savedOut_);
        if (savedIn_ >= 0) {
            dup2(savedIn_, STDIN_FILENO);
            close(savedIn_);
        }
        FILE *f = fopen(path_.c_str(), "rb");
        if (f) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0)
                written_.append(buf, n);
            fclose(f);
        }
        unlink(path_.c_str());
        return written_;
    }
    // Bytes still waiting on standard input when stopped.
    int unread() const { return unread_; }
    static int sentinelSize() { return static_cast<int>(sizeof kSentinel - 1); }

private:
    static constexpr char kSentinel[] = "<answer/>";
    std::string path_;
    int savedOut_ = -1;
    int savedIn_ = -1;
    bool stopped_ = false;
    std::string written_;
    int unread_ = -1;
};

struct Operation {
    const char *name;
    char *OnvifDeviceRecord::*address; // the service address the operation uses
    int (*call)(OnvifDeviceRecord *);
};

#define OP(service, fn) {#fn, &OnvifDeviceRecord::service##ServerAddr, [](OnvifDeviceRecord *r) { return fn(r); }}

const Operation kOperations[] = {
    OP(device, DUZ_Onvif_DeviceMgmt_GetCapabilities),
    OP(device, DUZ_Onvif_DeviceMgmt_GetScopes),
    OP(device, DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces),
    OP(device, DUZ_Onvif_DeviceMgmt_GetDeviceInformation),
    {"DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault", &OnvifDeviceRecord::deviceServerAddr,
     [](OnvifDeviceRecord *r) { return DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(r, 0); }},
    OP(device, DUZ_Onvif_DeviceMgmt_SystemReboot),
    OP(device, DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime),
    OP(device, DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime),
    OP(device, DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand),
    OP(media, DUZ_Onvif_Media_GetProfiles),
    OP(media, DUZ_Onvif_Media_GetStreamUri),
    {"DUZ_Onvif_Image_Move", &OnvifDeviceRecord::imagingServerAddr,
     [](OnvifDeviceRecord *r) { return DUZ_Onvif_Image_Move(r, 0.5f); }},
    OP(imaging, DUZ_Onvif_Image_Stop),
    OP(imaging, DUZ_Onvif_Image_GetImagingSettings),
    OP(imaging, DUZ_Onvif_Image_SetImagingSettings),
    OP(imaging, DUZ_Onvif_Image_GetOptions),
    OP(ptz, DUZ_Onvif_PTZ_GetConfigurations),
    OP(ptz, DUZ_Onvif_PTZ_GetNodes),
    OP(ptz, DUZ_Onvif_PTZ_GetPresets),
    OP(ptz, DUZ_Onvif_PTZ_SetPreset),
    OP(ptz, DUZ_Onvif_PTZ_RemovePreset),
    OP(ptz, DUZ_Onvif_PTZ_GotoPreset),
    OP(ptz, DUZ_Onvif_PTZ_ContinuousMove),
    OP(ptz, DUZ_Onvif_PTZ_Stop),
    OP(ptz, DUZ_Onvif_PTZ_SetHomePosition),
    OP(ptz, DUZ_Onvif_PTZ_GotoHomePosition),
    OP(ptz, DUZ_Onvif_PTZ_SendAuxiliaryCommand),
};

#undef OP

class OnvifCallBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        DUZ_Onvif_Ini();
        saved_ = onvif::timeouts();
        ASSERT_TRUE(sim_.started());
        rec_ = DUZ_Onvif_CreateDevice();
        ASSERT_NE(rec_, nullptr);
        fill();
    }
    void TearDown() override
    {
        onvif::timeouts() = saved_;
        DUZ_Onvif_DestoryDevice(rec_);
        DUZ_Onvif_Quit();
    }
    // Every address at the simulator and every input an operation needs to send its request.
    void fill()
    {
        strcpy(rec_->deviceServerAddr, sim_.deviceUrl().c_str());
        strcpy(rec_->mediaServerAddr, sim_.url("/onvif/media_service").c_str());
        strcpy(rec_->imagingServerAddr, sim_.url("/onvif/imaging_service").c_str());
        strcpy(rec_->ptzServerAddr, sim_.url("/onvif/ptz_service").c_str());
        strcpy(rec_->deviceIp, "127.0.0.1");
        rec_->onvifPort = sim_.port();
        strcpy(rec_->userName, "admin");
        strcpy(rec_->password, "admin123");
        strcpy(rec_->profiles[0].profileToken, "Profile_1");
        strcpy(rec_->profiles[0].videoSourceToken, "VideoSource_1");
        rec_->presetName = presetName_;
        rec_->presetToken = presetToken_;
        rec_->auxiliaryCommand = auxiliary_;
    }
    OnvifSim sim_;
    OnvifDeviceRecord *rec_ = nullptr;
    onvif::OnvifTimeouts saved_;
    char presetName_[8] = "Gate";
    char presetToken_[8] = "1";
    char auxiliary_[16] = "tt:Wiper|On";
};

} // namespace

TEST_F(OnvifCallBounds, EveryOperationReachesTheSimulatorWithGoodAddresses)
{
    // The control for the table below: each operation does send a request when its address is sound.
    for (const Operation &op : kOperations) {
        sim_.clearRequests();
        fill();
        StderrCapture quiet;
        EXPECT_EQ(op.call(rec_), 1) << op.name;
        quiet.text();
        EXPECT_FALSE(sim_.requests().empty()) << op.name;
    }
}

TEST_F(OnvifCallBounds, UnusableAddressIsRefusedWithoutInputOrOutput)
{
    const std::string port = std::to_string(sim_.port());
    const std::vector<std::string> addresses = {
        "",
        "http://",
        "not a url",
        "ftp://x",
        "\x01\x7f\xfe garbage \xff",
        "http:///onvif/device_service",
        "HTTP://:" + port + "/onvif/device_service",
        "http://127.0.0.1:" + port + "/onvif/device_service http://127.0.0.1:" + port + "/onvif/device_service",
        "http://127.0.0.1:" + port + "/onvif/device service",
        "http://127.0.0.1:0/onvif/device_service",
        "http://127.0.0.1:99999/onvif/device_service",
        "http://127.0.0.1:" + port + "x/onvif/device_service",
        "http://admin:admin123@127.0.0.1:" + port + "/onvif/device_service",
        "http://[::1/onvif/device_service",
        "https://127.0.0.1:" + port + "/onvif/device_service",
        "127.0.0.1:" + port + "/onvif/device_service",
    };
    struct Outcome {
        std::string op, address;
        int result, lastError;
        double seconds;
        bool requested;
    };
    std::vector<Outcome> outcomes;
    std::string written, debug;
    int unread = -1;
    {
        StderrCapture cap;
        StdioWatch stdio;
        for (const Operation &op : kOperations) {
            for (const std::string &address : addresses) {
                fill();
                sim_.clearRequests();
                strcpy(rec_->*op.address, address.c_str());
                rec_->lastError = 0;
                const auto start = std::chrono::steady_clock::now();
                const int result = op.call(rec_);
                const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                outcomes.push_back({op.name, address, result, rec_->lastError, secs, !sim_.requests().empty()});
            }
        }
        written = stdio.stop();
        unread = stdio.unread();
        debug = cap.text();
    }
    EXPECT_TRUE(written.empty()) << written.size() << " bytes written to standard output, starting: "
                                 << written.substr(0, 300);
    EXPECT_EQ(unread, StdioWatch::sentinelSize());
    for (const Outcome &o : outcomes) {
        const std::string what = o.op + " with \"" + o.address + "\"";
        EXPECT_EQ(o.result, 0) << what;
        EXPECT_FALSE(o.requested) << what;
        // Refused at once, not after a connect or receive time-out of the runtime (5 s).
        EXPECT_LT(o.seconds, 2.5) << what;
        if (o.op == "DUZ_Onvif_DeviceMgmt_GetCapabilities" || o.op == "DUZ_Onvif_Media_GetProfiles") {
            EXPECT_EQ(o.lastError, 28) << what; // the unreachable device's code
        }
    }
    EXPECT_NE(debug.find("DUZ-Onvif: unusable service address\n"), std::string::npos);
    EXPECT_NE(debug.find("Onvif Device is not online!\n"), std::string::npos);
    EXPECT_NE(debug.find("DUZ-Onvif: PTZ_GotoPreset Error = 28\n"), std::string::npos) << debug;
    // The credentials never leave the process.
    EXPECT_EQ(debug.find("admin123"), std::string::npos);
}

TEST_F(OnvifCallBounds, TricklingAnswerEndsAtTheTransferTimeOut)
{
    // Every byte arrives well within the idle time-out, so only the limit on the whole answer
    // can end the call; without it the answer would take minutes.
    struct Case {
        const char *operation;
        int (*call)(OnvifDeviceRecord *);
    } cases[] = {
        {"GetDeviceInformation", DUZ_Onvif_DeviceMgmt_GetDeviceInformation},
        {"GetProfiles", DUZ_Onvif_Media_GetProfiles},
        {"GetPresets", DUZ_Onvif_PTZ_GetPresets},
    };
    const int cap = 2;
    onvif::timeouts().send = cap;
    onvif::timeouts().receive = cap;
    for (const Case &c : cases) {
        sim_.configure(std::string(R"({"faults": {")") + c.operation + R"(": "trickle:0.05"}})");
        sim_.clearRequests();
        StderrCapture quiet;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.call(rec_), 0) << c.operation;
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        quiet.text();
        EXPECT_LT(secs, 3.0 * cap) << c.operation;
        EXPECT_EQ(sim_.requests(c.operation).size(), 1u) << c.operation; // the request went out whole
    }
    EXPECT_STREQ(rec_->firmwareVersion, "");
}

TEST_F(OnvifCallBounds, LateAnswerWithinTheBoundSucceedsAndOneBeyondFailsAfterIt)
{
    // Bound shrunk to 2 s (send and receive, each idle wait as long). The first call begins late
    // in a second of the wall clock, where a bound counted from whole seconds has least left.
    const double bound = 2.0;
    onvif::timeouts().send = static_cast<int>(bound);
    onvif::timeouts().receive = static_cast<int>(bound);
    struct Case {
        double delay;
        bool succeeds;
    } cases[] = {{1.25, true}, {5.0, false}};
    for (const Case &c : cases) {
        sim_.configure(R"({"faults": {"GetDeviceInformation": "delay:)" + std::to_string(c.delay) + "\"}}");
        fill();
        timespec wall;
        clock_gettime(CLOCK_REALTIME, &wall);
        const long nsToLate = (950000000L - wall.tv_nsec + 1000000000L) % 1000000000L;
        usleep(static_cast<useconds_t>(nsToLate / 1000));
        StderrCapture quiet;
        const auto start = std::chrono::steady_clock::now();
        const int result = DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        quiet.text();
        const std::string what = "answer after " + std::to_string(c.delay) + " s, call took " + std::to_string(secs);
        EXPECT_EQ(sim_.requests("GetDeviceInformation").size(), 1u) << what;
        sim_.clearRequests();
        if (c.succeeds) {
            EXPECT_EQ(result, 1) << what;
            EXPECT_STRNE(rec_->firmwareVersion, "") << what;
        } else {
            EXPECT_EQ(result, 0) << what;
            EXPECT_GE(secs, bound) << what;
            EXPECT_LT(secs, c.delay - 0.5) << what; // cut, not waited out
        }
    }
}
