// The SOAP session inside the library: shrunk time-outs, the message identifier shared by the
// requests of one session, and the digest the simulator checks.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSession.h"
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class OnvifSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DUZ_Onvif_Ini();
        saved_ = onvif::timeouts();
        ASSERT_TRUE(sim_.started());
        rec_ = DUZ_Onvif_CreateDevice();
        strcpy(rec_->deviceServerAddr, sim_.deviceUrl().c_str());
        strcpy(rec_->mediaServerAddr, sim_.url("/onvif/media_service").c_str());
        strcpy(rec_->deviceIp, "127.0.0.1");
        rec_->onvifPort = sim_.port();
        strcpy(rec_->userName, "admin");
        strcpy(rec_->password, "admin123");
    }
    void TearDown() override
    {
        onvif::timeouts() = saved_;
        DUZ_Onvif_DestoryDevice(rec_);
        DUZ_Onvif_Quit();
    }
    OnvifSim sim_;
    OnvifDeviceRecord *rec_ = nullptr;
    onvif::OnvifTimeouts saved_;
};

} // namespace

TEST_F(OnvifSessionTest, DefaultTimeoutsAreTheLibrarys)
{
    const onvif::OnvifTimeouts t;
    EXPECT_EQ(t.connect, 5);
    EXPECT_EQ(t.send, 5);
    EXPECT_EQ(t.receive, 5);
    EXPECT_EQ(t.searchReceive, 1);
}

TEST_F(OnvifSessionTest, LateAnswerIsAReceiveTimeout)
{
    // gSOAP reads negative time-outs as microseconds: 300 ms stands in for the 5 s.
    onvif::timeouts().receive = -300000;
    sim_.configure(R"({"faults": {"GetDeviceInformation": "delay:1.0"}})");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_), 0);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, 0.9);
    EXPECT_STREQ(rec_->firmwareVersion, "");
}

TEST_F(OnvifSessionTest, RequestsOfOneSessionShareTheMessageId)
{
    for (int k = 0; k < 3; ++k)
        strcpy(rec_->profiles[k].profileToken, ("Profile_" + std::to_string(k + 1)).c_str());
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 1);
    const std::vector<std::string> files = sim_.requests("GetStreamUri");
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> ids, nonces;
    for (const std::string &f : files) {
        const auto v = OnvifSim::xpath(f, {"s:Header/wsa:MessageID", "s:Header/wsse:Security/wsse:UsernameToken/wsse:Nonce"});
        ASSERT_EQ(v[0].size(), 1u);
        ids.push_back(v[0][0]);
        nonces.push_back(v[1][0]);
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[1], ids[2]);
    // Each request carries a fresh UsernameToken.
    EXPECT_NE(nonces[0], nonces[1]);
}

TEST_F(OnvifSessionTest, ParallelCallsOnDifferentRecords)
{
    // Each call builds its own session, so calls on different records may overlap.
    std::vector<OnvifDeviceRecord *> records;
    for (int i = 0; i < 4; ++i) {
        OnvifDeviceRecord *r = DUZ_Onvif_CreateDevice();
        ASSERT_NE(r, nullptr);
        DUZ_Onvif_CopyTo(r, rec_);
        records.push_back(r);
    }
    std::vector<int> ok(records.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < records.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int k = 0; k < 3; ++k)
                ok[i] += DUZ_Onvif_DeviceMgmt_GetDeviceInformation(records[i]) + DUZ_Onvif_Media_GetProfiles(records[i]);
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(ok[i], 6);
        EXPECT_STREQ(records[i]->serialNumber, "SN0001");
        EXPECT_STREQ(records[i]->profiles[1].profileToken, "Profile_2");
        DUZ_Onvif_DestoryDevice(records[i]);
    }
}
