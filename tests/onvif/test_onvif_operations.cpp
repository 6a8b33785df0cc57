// Device, media, imaging and PTZ operations against the ONVIF device simulator on 127.0.0.1:
// the request each operation sends (XPath on the recorded XML) and what it fills in.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <regex>
#include <string>

namespace {

using Values = std::vector<std::vector<std::string>>;
using V = std::vector<std::string>;

class OnvifOps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DUZ_Onvif_Ini();
        sim_ = new OnvifSim();
    }
    static void TearDownTestSuite()
    {
        delete sim_;
        sim_ = nullptr;
        DUZ_Onvif_Quit();
    }
    void SetUp() override
    {
        ASSERT_TRUE(sim_->started());
        sim_->configure("{}");
        sim_->clearRequests();
        rec_ = DUZ_Onvif_CreateDevice();
        ASSERT_NE(rec_, nullptr);
        set(rec_->deviceServerAddr, sim_->deviceUrl());
        set(rec_->mediaServerAddr, sim_->url("/onvif/media_service"));
        set(rec_->imagingServerAddr, sim_->url("/onvif/imaging_service"));
        set(rec_->ptzServerAddr, sim_->url("/onvif/ptz_service"));
        set(rec_->userName, "admin");
        set(rec_->password, "admin123");
        set(rec_->deviceIp, "127.0.0.1");
        rec_->onvifPort = sim_->port();
    }
    void TearDown() override { DUZ_Onvif_DestoryDevice(rec_); }

    static void set(char *field, const std::string &text) { strcpy(field, text.c_str()); }

    // The single recorded request whose name contains op, queried with exprs.
    Values last(const std::string &op, const std::vector<std::string> &exprs)
    {
        const std::vector<std::string> files = sim_->requests(op);
        EXPECT_EQ(files.size(), 1u) << op;
        if (files.empty())
            return Values(exprs.size());
        return OnvifSim::xpath(files.back(), exprs);
    }

    static OnvifSim *sim_;
    OnvifDeviceRecord *rec_ = nullptr;
};

OnvifSim *OnvifOps::sim_ = nullptr;

const std::string kScope = "onvif://www.onvif.org/";

} // namespace

TEST_F(OnvifOps, GetCapabilitiesFillsServiceAddressesAndSendsTheHeader)
{
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 1);
    EXPECT_EQ(std::string(rec_->mediaServerAddr), sim_->url("/onvif/media_service"));
    EXPECT_EQ(std::string(rec_->ptzServerAddr), sim_->url("/onvif/ptz_service"));
    EXPECT_EQ(std::string(rec_->imagingServerAddr), sim_->url("/onvif/imaging_service"));
    const Values v = last("tds-GetCapabilities",
                          {"s:Body/tds:GetCapabilities/tds:Category", "s:Header/wsa:MessageID", "s:Header/wsa:To",
                           "s:Header/wsa:Action", "s:Header/wsa:To/@s:mustUnderstand",
                           "s:Header/wsse:Security/wsse:UsernameToken/@wsu:Id",
                           "s:Header/wsse:Security/wsse:UsernameToken/wsse:Username",
                           "s:Header/wsse:Security/wsse:UsernameToken/wsse:Password/@Type",
                           "s:Header/wsse:Security/wsse:UsernameToken/wsu:Created"});
    EXPECT_EQ(v[0], V{"All"});
    ASSERT_EQ(v[1].size(), 1u);
    EXPECT_TRUE(std::regex_match(v[1][0], std::regex("[0-9]{14}"))) << v[1][0];
    EXPECT_EQ(v[2], V{"urn:schemas-xmlsoap-org:ws:2005:04:discovery"});
    EXPECT_EQ(v[3], V{"http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe"});
    EXPECT_EQ(v[4], V{"true"});
    EXPECT_EQ(v[5], V{"user"});
    EXPECT_EQ(v[6], V{"admin"});
    EXPECT_EQ(v[7], V{"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest"});
    ASSERT_EQ(v[8].size(), 1u);
    EXPECT_TRUE(std::regex_match(v[8][0], std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z")));
}

TEST_F(OnvifOps, GetCapabilitiesErrorsAndLastError)
{
    struct Case {
        const char *config;
        int lastError; // expected after the call; -5 means unchanged
    } cases[] = {
        {R"({"faults": {"GetCapabilities": "sender"}})", 1},
        {R"({"password": "other"})", 1},                 // digest rejected: Sender fault
        {R"({"faults": {"GetCapabilities": "receiver"}})", -5},
        {R"({"faults": {"GetCapabilities": "http500"}})", -5},
        {R"({"faults": {"GetCapabilities": "http401"}})", -5},
        {R"({"faults": {"GetCapabilities": "garbage"}})", -5},
        {R"({"faults": {"GetCapabilities": "close"}})", -5},
        {R"({"omit": ["Capabilities"]})", -5},           // valid answer without Capabilities
        {R"({"answer_soap11": true, "faults": {"GetCapabilities": "sender"}})", 1}, // SOAP 1.1 Client fault
        {R"({"answer_soap11": true, "faults": {"GetCapabilities": "receiver"}})", -5},
    };
    for (const Case &c : cases) {
        sim_->configure(c.config);
        rec_->lastError = -5;
        set(rec_->mediaServerAddr, "unchanged");
        EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 0) << c.config;
        EXPECT_EQ(rec_->lastError, c.lastError) << c.config;
        EXPECT_STREQ(rec_->mediaServerAddr, "unchanged") << c.config;
    }
}

TEST_F(OnvifOps, Soap11AnswersAreAccepted)
{
    sim_->configure(R"({"answer_soap11": true})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_), 1);
    EXPECT_STREQ(rec_->serialNumber, "SN0001");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 1);
    EXPECT_EQ(std::string(rec_->ptzServerAddr), sim_->url("/onvif/ptz_service"));
}

TEST_F(OnvifOps, GetCapabilitiesOnClosedPortIsOffline)
{
    set(rec_->deviceServerAddr, "http://127.0.0.1:1/onvif/device_service");
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 0);
    EXPECT_EQ(rec_->lastError, 28);
    EXPECT_NE(cap.text().find("Onvif Device is not online!\n"), std::string::npos);
}

TEST_F(OnvifOps, GetCapabilitiesRepairsMissingAddressFieldsFirst)
{
    // No port in the address and no deviceIp: port 80 and the address are taken before the request.
    set(rec_->deviceServerAddr, "http://127.0.0.1/onvif/device_service");
    rec_->deviceIp[0] = 0;
    rec_->onvifPort = 0;
    StderrCapture cap;
    DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_);
    EXPECT_STREQ(rec_->deviceIp, "127.0.0.1");
    EXPECT_EQ(rec_->onvifPort, 80);
    EXPECT_EQ(rec_->ipV4[0], 127);
    EXPECT_EQ(rec_->ipV4[3], 1);
    EXPECT_NE(cap.text().find("SDK-Onvif:  Ip: 127.0.0.1 ,  Port : 80\n"), std::string::npos);

    // A record with deviceIp set and a port is not repaired.
    set(rec_->deviceServerAddr, sim_->deviceUrl());
    set(rec_->deviceIp, "192.0.2.9");
    rec_->onvifPort = 8080;
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 1);
    EXPECT_STREQ(rec_->deviceIp, "192.0.2.9");
    EXPECT_EQ(rec_->onvifPort, 8080);
}

TEST_F(OnvifOps, GetScopesDecodesEveryBlankAndReadsCommandServerPort)
{
    sim_->configure(R"({"scopes": [")" + kScope + R"(name/A%20B%20C%20D", ")" + kScope +
                    R"(hardware/TC%20640", ")" + kScope + R"(location/Hall%201", ")" + kScope +
                    R"(CmdServerPort/9000", ")" + kScope + R"(type/video_encoder"]})");
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetScopes(rec_), 1);
    EXPECT_STREQ(rec_->name, "A B C D");
    EXPECT_STREQ(rec_->hardware, "TC 640");
    EXPECT_STREQ(rec_->location, "Hall%201"); // only name and hardware are decoded
    EXPECT_STREQ(rec_->cmdServerPortText, "9000");
    EXPECT_EQ(rec_->cmdServerPort, 9000);
    const std::string out = cap.text();
    EXPECT_NE(out.find("DUZ-Onvif:  Camera Server Port =9000\n"), std::string::npos);
    EXPECT_NE(out.find("DUZ-Onvif: DeviceMgmt_GetScopes Success\n"), std::string::npos);
    EXPECT_EQ(last("tds-GetScopes", {"s:Body/tds:GetScopes"})[0].size(), 1u);

    // A non-numeric port keeps the previous number; a bare prefix is ignored.
    sim_->configure(R"({"scopes": [")" + kScope + R"(CmdServerPort/abc", ")" + kScope + R"(name/"]})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetScopes(rec_), 1);
    EXPECT_STREQ(rec_->cmdServerPortText, "abc");
    EXPECT_EQ(rec_->cmdServerPort, 9000);
    EXPECT_STREQ(rec_->name, "A B C D");

    sim_->configure(R"({"faults": {"GetScopes": "receiver"}})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetScopes(rec_), 0);
}

TEST_F(OnvifOps, GetNetworkInterfacesReadsTheFirstMac)
{
    sim_->configure(R"({"interfaces": [{"token": "eth0", "mac": "00:1a:2b:3c:4d:5e"}, {"token": "eth1", "mac": "ff:ff:ff:ff:ff:ff"}]})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(rec_), 1);
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    EXPECT_EQ(memcmp(rec_->mac, mac, 6), 0);
    sim_->configure(R"({"interfaces": [{"token": "eth0", "mac": "not-a-mac"}]})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(rec_), 1);
    EXPECT_EQ(memcmp(rec_->mac, mac, 6), 0);
    sim_->configure(R"({"omit": ["Info"]})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(rec_), 1);
    sim_->configure(R"({"interfaces": []})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces(rec_), 0);
}

TEST_F(OnvifOps, DeviceInformationRebootFactoryDefaultAndClock)
{
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_), 1);
    EXPECT_STREQ(rec_->firmwareVersion, "V2.3.4 build 20240101");
    EXPECT_STREQ(rec_->serialNumber, "SN0001");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SystemReboot(rec_), 1);
    EXPECT_EQ(last("tds-SystemReboot", {"s:Body/tds:SystemReboot"})[0].size(), 1u);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime(rec_), 1);

    const std::pair<int, const char *> kinds[] = {{0, "Soft"}, {1, "Hard"}, {2, "Soft"}};
    for (const auto &k : kinds) {
        sim_->clearRequests();
        EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(rec_, k.first), 1);
        EXPECT_EQ(last("SetSystemFactoryDefault", {"s:Body/tds:SetSystemFactoryDefault/tds:FactoryDefault"})[0],
                  V{k.second});
    }

    // The clock is sent as UTC whatever the local time zone.
    const char *oldTz = getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const time_t before = time(nullptr);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(rec_), 1);
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const std::string p = "s:Body/tds:SetSystemDateAndTime/";
    const Values v = last("SetSystemDateAndTime",
                          {p + "tds:DateTimeType", p + "tds:DaylightSavings", p + "tds:TimeZone",
                           p + "tds:UTCDateTime/tt:Date/tt:Year", p + "tds:UTCDateTime/tt:Date/tt:Month",
                           p + "tds:UTCDateTime/tt:Date/tt:Day", p + "tds:UTCDateTime/tt:Time/tt:Hour",
                           p + "tds:UTCDateTime/tt:Time/tt:Minute", p + "tds:UTCDateTime/tt:Time/tt:Second"});
    EXPECT_EQ(v[0], V{"Manual"});
    EXPECT_EQ(v[1], V{"false"});
    EXPECT_TRUE(v[2].empty());
    ASSERT_EQ(v[8].size(), 1u);
    struct tm sent = {};
    sent.tm_year = std::stoi(v[3][0]) - 1900;
    sent.tm_mon = std::stoi(v[4][0]) - 1;
    sent.tm_mday = std::stoi(v[5][0]);
    sent.tm_hour = std::stoi(v[6][0]);
    sent.tm_min = std::stoi(v[7][0]);
    sent.tm_sec = std::stoi(v[8][0]);
    const time_t sentUtc = timegm(&sent);
    EXPECT_LE(std::labs(static_cast<long>(sentUtc - before)), 2L);

    sim_->configure(R"({"faults": {"SystemReboot": "sender", "SetSystemFactoryDefault": "receiver",
                        "GetDeviceInformation": "garbage", "SetSystemDateAndTime": "http500",
                        "GetSystemDateAndTime": "close"}})");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SystemReboot(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault(rec_, 1), 0);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime(rec_), 0);
}

TEST_F(OnvifOps, DeviceAuxiliaryCommand)
{
    rec_->auxiliaryCommand = "tt:Wiper|On";
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand(rec_), 1);
    EXPECT_EQ(last("tds-SendAuxiliaryCommand", {"s:Body/tds:SendAuxiliaryCommand/tds:AuxiliaryCommand"})[0],
              V{"tt:Wiper|On"});
    sim_->clearRequests();
    rec_->auxiliaryCommand = nullptr; // an empty element
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand(rec_), 1);
    EXPECT_EQ(last("tds-SendAuxiliaryCommand", {"s:Body/tds:SendAuxiliaryCommand/tds:AuxiliaryCommand"})[0], V{""});
    EXPECT_NE(cap.text().find("DUZ-Onvif: DeviceMgmt_SendAuxiliaryCommand Success\n"), std::string::npos);
}

TEST_F(OnvifOps, GetProfilesFillsTheFirstThreeAndLogsAll)
{
    sim_->configure(R"({"profiles": [
        {"name": "P0", "token": "T0", "source": "S0"}, {"name": "P1", "token": "T1", "source": "S1"},
        {"name": "P2", "token": "T2"}, {"name": "P3", "token": "T3", "source": "S3"},
        {"name": "P4", "token": "T4", "source": "S4"}]})");
    set(rec_->profiles[2].videoSourceToken, "old");
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 1);
    EXPECT_STREQ(rec_->profiles[0].profileToken, "T0");
    EXPECT_STREQ(rec_->profiles[0].videoSourceToken, "S0");
    EXPECT_STREQ(rec_->profiles[1].profileToken, "T1");
    EXPECT_STREQ(rec_->profiles[2].profileToken, "T2");
    EXPECT_STREQ(rec_->profiles[2].videoSourceToken, "old"); // no video source in the answer
    const std::string out = cap.text();
    int lines = 0;
    for (size_t at = 0; (at = out.find("DUZ-Onvif:   Profiles[", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 10);
    EXPECT_NE(out.find("DUZ-Onvif:   Profiles[4] Name:P4  \n"), std::string::npos);
    EXPECT_NE(out.find("DUZ-Onvif:   Profiles[4] Taken:T4 \n"), std::string::npos);

    // One profile: entries 1 and 2 keep what they held.
    sim_->configure(R"({"profiles": [{"name": "Only", "token": "X0", "source": "XS"}]})");
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 1);
    EXPECT_STREQ(rec_->profiles[0].profileToken, "X0");
    EXPECT_STREQ(rec_->profiles[1].profileToken, "T1");

    sim_->configure(R"({"omit": ["Profiles"]})");
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 0);
    sim_->configure(R"({"faults": {"GetProfiles": "receiver"}})");
    rec_->lastError = 0;
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 0);
    EXPECT_NE(rec_->lastError, 0); // the runtime's code of the failure
    set(rec_->mediaServerAddr, "http://127.0.0.1:1/onvif/media_service");
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 0);
    EXPECT_EQ(rec_->lastError, 28);
}

TEST_F(OnvifOps, GetStreamUriAsksEveryStoredProfile)
{
    DUZ_Onvif_Zero(rec_);
    set(rec_->mediaServerAddr, sim_->url("/onvif/media_service")); // again after the clear
    set(rec_->userName, "admin");
    set(rec_->password, "admin123");
    set(rec_->profiles[0].profileToken, "Profile_1");
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 1);
    EXPECT_EQ(sim_->requests("GetStreamUri").size(), 1u); // after Zero only profile 0 is asked
    EXPECT_EQ(std::string(rec_->profiles[0].streamUri), "rtsp://127.0.0.1:554/stream/Profile_1");
    const Values v = last("GetStreamUri", {"s:Body/trt:GetStreamUri/trt:StreamSetup/tt:Stream",
                                           "s:Body/trt:GetStreamUri/trt:StreamSetup/tt:Transport/tt:Protocol",
                                           "s:Body/trt:GetStreamUri/trt:StreamSetup/tt:Transport/tt:Tunnel",
                                           "s:Body/trt:GetStreamUri/trt:ProfileToken"});
    EXPECT_EQ(v[0], V{"RTP-Unicast"});
    EXPECT_EQ(v[1], V{"UDP"});
    EXPECT_TRUE(v[2].empty());
    EXPECT_EQ(v[3], V{"Profile_1"});

    // One request of three fails: its address stays, the others are read, result 1.
    sim_->clearRequests();
    set(rec_->profiles[1].profileToken, "Bad");
    set(rec_->profiles[1].streamUri, "rtsp://old");
    set(rec_->profiles[2].profileToken, "Profile_3");
    sim_->configure(R"({"stream_uri_fault_tokens": ["Bad"]})");
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 1);
    EXPECT_EQ(sim_->requests("GetStreamUri").size(), 3u);
    EXPECT_STREQ(rec_->profiles[1].streamUri, "rtsp://old");
    EXPECT_EQ(std::string(rec_->profiles[2].streamUri), "rtsp://127.0.0.1:554/stream/Profile_3");

    // Every request failing is not reported as success.
    sim_->configure(R"({"faults": {"GetStreamUri": "receiver"}})");
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 0);
    sim_->configure(R"({"stream_uri_override": ")" + std::string(3000, 'u') + R"("})");
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 0); // addresses too long to keep
    EXPECT_EQ(std::string(rec_->profiles[2].streamUri), "rtsp://127.0.0.1:554/stream/Profile_3");

    // No stored token: nothing is sent.
    sim_->clearRequests();
    for (OnvifProfileEntry &p : rec_->profiles)
        p.profileToken[0] = 0;
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(rec_), 0);
    EXPECT_TRUE(sim_->requests().empty());
}

TEST_F(OnvifOps, ImagingRequestsUseTheSelectedVideoSource)
{
    set(rec_->profiles[0].videoSourceToken, "VS0");
    set(rec_->profiles[1].videoSourceToken, "VS1");
    set(rec_->profiles[2].videoSourceToken, "VS2");
    const std::pair<int, const char *> selections[] = {{0, "VS0"}, {1, "VS1"}, {2, "VS2"}, {7, "VS0"}, {-1, "VS0"}};
    for (const auto &s : selections) {
        sim_->clearRequests();
        rec_->profileIndex = s.first;
        EXPECT_EQ(DUZ_Onvif_Image_Stop(rec_), 1);
        EXPECT_EQ(last("timg-Stop", {"s:Body/timg:Stop/timg:VideoSourceToken"})[0], V{s.second}) << s.first;
    }
    rec_->profileIndex = 2;
    sim_->clearRequests();
    EXPECT_EQ(DUZ_Onvif_Image_Move(rec_, -0.25f), 1);
    const Values m = last("timg-Move", {"s:Body/timg:Move/timg:VideoSourceToken",
                                        "s:Body/timg:Move/timg:Focus/tt:Continuous/tt:Speed",
                                        "s:Body/timg:Move/timg:Focus/tt:Absolute", "s:Body/timg:Move/timg:Focus/tt:Relative"});
    EXPECT_EQ(m[0], V{"VS2"});
    ASSERT_EQ(m[1].size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(m[1][0]), -0.25f);
    EXPECT_TRUE(m[2].empty());
    EXPECT_TRUE(m[3].empty());

    sim_->configure(R"({"focus_mode": "AUTO"})");
    rec_->focusMode = 9;
    EXPECT_EQ(DUZ_Onvif_Image_GetImagingSettings(rec_), 1);
    EXPECT_EQ(rec_->focusMode, 0);
    sim_->configure(R"({"focus_mode": "MANUAL"})");
    EXPECT_EQ(DUZ_Onvif_Image_GetImagingSettings(rec_), 1);
    EXPECT_EQ(rec_->focusMode, 1);
    sim_->configure(R"({"omit": ["Focus"]})");
    rec_->focusMode = 4;
    EXPECT_EQ(DUZ_Onvif_Image_GetImagingSettings(rec_), 1);
    EXPECT_EQ(rec_->focusMode, 4);

    const std::pair<int, const char *> modes[] = {{0, "AUTO"}, {1, "MANUAL"}, {5, "MANUAL"}};
    for (const auto &fm : modes) {
        sim_->clearRequests();
        rec_->focusMode = fm.first;
        EXPECT_EQ(DUZ_Onvif_Image_SetImagingSettings(rec_), 1);
        const std::string p = "s:Body/timg:SetImagingSettings/";
        const Values v = last("SetImagingSettings", {p + "timg:ImagingSettings/tt:Focus/tt:AutoFocusMode",
                                                     p + "timg:ImagingSettings/*", p + "timg:ForcePersistence",
                                                     p + "timg:ImagingSettings/tt:Focus/*"});
        EXPECT_EQ(v[0], V{fm.second}) << fm.first;
        EXPECT_EQ(v[1].size(), 1u); // Focus only
        EXPECT_TRUE(v[2].empty());
        EXPECT_EQ(v[3].size(), 1u); // AutoFocusMode only
    }
    EXPECT_EQ(DUZ_Onvif_Image_GetOptions(rec_), 1);

    sim_->configure(R"({"faults": {"Move": "receiver", "Stop": "sender", "GetImagingSettings": "garbage",
                        "SetImagingSettings": "http500", "GetOptions": "close"}})");
    EXPECT_EQ(DUZ_Onvif_Image_Move(rec_, 0.5f), 0);
    EXPECT_EQ(DUZ_Onvif_Image_Stop(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_Image_GetImagingSettings(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_Image_SetImagingSettings(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_Image_GetOptions(rec_), 0);
}

TEST_F(OnvifOps, LongVideoSourceTokenIsSentWhole)
{
    const std::string token(300, 'v');
    set(rec_->profiles[0].videoSourceToken, token);
    EXPECT_EQ(DUZ_Onvif_Image_Stop(rec_), 1);
    EXPECT_EQ(last("timg-Stop", {"s:Body/timg:Stop/timg:VideoSourceToken"})[0], V{token});
}

TEST_F(OnvifOps, OverlongTextsFromTheDeviceAreNotStored)
{
    const std::string big(1500, 'z');
    sim_->configure(R"({"firmware": ")" + big + R"(", "serial": ")" + std::string(1023, 's') +
                    R"(", "scopes": [")" + kScope + "name/" + big + R"("],
                       "profiles": [{"name": "n", "token": ")" + big + R"(", "source": ")" + big + R"("}],
                       "presets": [{"token": ")" + big + R"(", "name": ")" + big + R"("}],
                       "xaddr_host": ")" + big + R"("})");
    set(rec_->firmwareVersion, "fw");
    set(rec_->name, "nm");
    set(rec_->profiles[0].profileToken, "pt");
    set(rec_->presets[0].name, "p0");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(rec_), 1);
    EXPECT_STREQ(rec_->firmwareVersion, "fw");
    EXPECT_EQ(std::string(rec_->serialNumber), std::string(1023, 's')); // 1023 characters still fit
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetScopes(rec_), 1);
    EXPECT_STREQ(rec_->name, "nm");
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(rec_), 1);
    EXPECT_STREQ(rec_->profiles[0].profileToken, "pt");
    EXPECT_EQ(DUZ_Onvif_PTZ_GetPresets(rec_), 1);
    EXPECT_STREQ(rec_->presets[0].name, "p0");
    EXPECT_EQ(rec_->presets[0].used, 1);
    const std::string media = rec_->mediaServerAddr;
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(rec_), 1);
    EXPECT_EQ(std::string(rec_->mediaServerAddr), media);
}

TEST_F(OnvifOps, PtzLimitsNodesAndPresets)
{
    EXPECT_EQ(DUZ_Onvif_PTZ_GetConfigurations(rec_), 1);
    EXPECT_FLOAT_EQ(rec_->panMin, -1.0f);
    EXPECT_FLOAT_EQ(rec_->panMax, 1.0f);
    EXPECT_FLOAT_EQ(rec_->tiltMin, -0.5f);
    EXPECT_FLOAT_EQ(rec_->tiltMax, 0.75f);
    EXPECT_FLOAT_EQ(rec_->zoomMin, 0.0f);
    EXPECT_FLOAT_EQ(rec_->zoomMax, 1.0f);
    sim_->configure(R"({"ptz_limits": null})"); // a fixed camera
    rec_->panMax = 42.0f;
    EXPECT_EQ(DUZ_Onvif_PTZ_GetConfigurations(rec_), 1);
    EXPECT_FLOAT_EQ(rec_->panMax, 42.0f);
    EXPECT_EQ(DUZ_Onvif_PTZ_GetNodes(rec_), 1);

    set(rec_->profiles[1].profileToken, "Profile_2");
    rec_->profileIndex = 1;
    std::string many = R"({"presets": [)";
    for (int i = 0; i < 300; ++i)
        many += (i ? "," : "") + std::string(R"({"token": "t)") + std::to_string(i) + R"(", "name": "n)" +
                std::to_string(i) + R"("})";
    many += "]}";
    sim_->configure(many);
    sim_->clearRequests();
    EXPECT_EQ(DUZ_Onvif_PTZ_GetPresets(rec_), 1);
    EXPECT_EQ(last("GetPresets", {"s:Body/tptz:GetPresets/tptz:ProfileToken"})[0], V{"Profile_2"});
    EXPECT_EQ(rec_->presets[255].used, 1);
    EXPECT_STREQ(rec_->presets[255].token, "t255");
    EXPECT_STREQ(rec_->presets[0].name, "n0");

    // 3 after 300: slots 3.. are unused but keep their texts; absent name keeps the old one.
    sim_->configure(R"({"presets": [{"token": "a", "name": "A"}, {"token": "b"}, {"name": "C"}]})");
    EXPECT_EQ(DUZ_Onvif_PTZ_GetPresets(rec_), 1);
    EXPECT_EQ(rec_->presets[2].used, 1);
    EXPECT_STREQ(rec_->presets[1].name, "n1");
    EXPECT_STREQ(rec_->presets[1].token, "b");
    EXPECT_STREQ(rec_->presets[2].token, "t2");
    EXPECT_EQ(rec_->presets[3].used, 0);
    EXPECT_EQ(rec_->presets[9].used, 0);
    EXPECT_STREQ(rec_->presets[9].name, "n9");

    sim_->configure(R"({"faults": {"GetPresets": "receiver", "GetConfigurations": "garbage", "GetNodes": "http500"}})");
    EXPECT_EQ(DUZ_Onvif_PTZ_GetPresets(rec_), 0);
    EXPECT_EQ(rec_->presets[0].used, 1); // no slot changes on failure
    EXPECT_EQ(DUZ_Onvif_PTZ_GetConfigurations(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_GetNodes(rec_), 0);
}

TEST_F(OnvifOps, PtzPresetRequests)
{
    set(rec_->profiles[0].profileToken, "Profile_1");
    rec_->presetName = "Gate";
    rec_->presetToken = "7";
    EXPECT_EQ(DUZ_Onvif_PTZ_SetPreset(rec_), 1);
    Values v = last("SetPreset", {"s:Body/tptz:SetPreset/tptz:ProfileToken", "s:Body/tptz:SetPreset/tptz:PresetName",
                                  "s:Body/tptz:SetPreset/tptz:PresetToken"});
    EXPECT_EQ(v[0], V{"Profile_1"});
    EXPECT_EQ(v[1], V{"Gate"});
    EXPECT_EQ(v[2], V{"7"});
    sim_->clearRequests();
    rec_->presetName = nullptr;
    rec_->presetToken = nullptr;
    EXPECT_EQ(DUZ_Onvif_PTZ_SetPreset(rec_), 1);
    v = last("SetPreset", {"s:Body/tptz:SetPreset/tptz:PresetName", "s:Body/tptz:SetPreset/tptz:PresetToken"});
    EXPECT_TRUE(v[0].empty());
    EXPECT_TRUE(v[1].empty());

    rec_->presetToken = "7";
    EXPECT_EQ(DUZ_Onvif_PTZ_RemovePreset(rec_), 1);
    EXPECT_EQ(last("RemovePreset", {"s:Body/tptz:RemovePreset/tptz:PresetToken"})[0], V{"7"});

    rec_->panSpeed = 0.5f;
    rec_->tiltSpeed = -0.25f;
    rec_->zoomSpeed = 1.0f;
    EXPECT_EQ(DUZ_Onvif_PTZ_GotoPreset(rec_), 1);
    const std::string g = "s:Body/tptz:GotoPreset/";
    v = last("GotoPreset", {g + "tptz:PresetToken", g + "tptz:Speed/tt:PanTilt/@x", g + "tptz:Speed/tt:PanTilt/@y",
                            g + "tptz:Speed/tt:Zoom/@x", g + "tptz:Speed/tt:PanTilt/@space",
                            g + "tptz:Speed/tt:Zoom/@space"});
    EXPECT_EQ(v[0], V{"7"});
    ASSERT_EQ(v[1].size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(v[1][0]), 0.5f);
    EXPECT_FLOAT_EQ(std::stof(v[2][0]), -0.25f);
    EXPECT_FLOAT_EQ(std::stof(v[3][0]), 1.0f);
    EXPECT_TRUE(v[4].empty());
    EXPECT_TRUE(v[5].empty());

    EXPECT_EQ(DUZ_Onvif_PTZ_SetHomePosition(rec_), 1);
    EXPECT_EQ(last("SetHomePosition", {"s:Body/tptz:SetHomePosition/tptz:ProfileToken"})[0], V{"Profile_1"});
    EXPECT_EQ(DUZ_Onvif_PTZ_GotoHomePosition(rec_), 1);
    EXPECT_TRUE(last("GotoHomePosition", {"s:Body/tptz:GotoHomePosition/tptz:Speed"})[0].empty());
    rec_->auxiliaryCommand = "tt:Light|On";
    EXPECT_EQ(DUZ_Onvif_PTZ_SendAuxiliaryCommand(rec_), 1);
    EXPECT_EQ(last("tptz-SendAuxiliaryCommand", {"s:Body/tptz:SendAuxiliaryCommand/tptz:AuxiliaryData"})[0],
              V{"tt:Light|On"});

    sim_->configure(R"({"faults": {"SetPreset": "receiver", "RemovePreset": "sender", "GotoPreset": "garbage",
                        "SetHomePosition": "http500", "GotoHomePosition": "close", "SendAuxiliaryCommand": "receiver"}})");
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_PTZ_SetPreset(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_RemovePreset(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_GotoPreset(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_SetHomePosition(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_GotoHomePosition(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_SendAuxiliaryCommand(rec_), 0);
    EXPECT_NE(cap.text().find("DUZ-Onvif: PTZ_SetPreset Error = "), std::string::npos);
}

TEST_F(OnvifOps, ContinuousMoveAndStopFollowTheMoveMode)
{
    set(rec_->profiles[0].profileToken, "Profile_1");
    rec_->panSpeed = 0.3f;
    rec_->tiltSpeed = -0.4f;
    rec_->zoomSpeed = -0.5f;
    const std::string m = "s:Body/tptz:ContinuousMove/tptz:Velocity/";
    const std::string s = "s:Body/tptz:Stop/";
    struct Case {
        int mode;
        bool zoomOnly;
        V panTiltFlag, zoomFlag;
    } cases[] = {{0, false, {"true"}, {"false"}}, {1, true, {"false"}, {"true"}}, {2, false, {}, {}}};
    for (const Case &c : cases) {
        sim_->clearRequests();
        rec_->moveMode = c.mode;
        EXPECT_EQ(DUZ_Onvif_PTZ_ContinuousMove(rec_), 1);
        const Values v = last("ContinuousMove", {m + "tt:PanTilt/@x", m + "tt:PanTilt/@y", m + "tt:Zoom/@x",
                                                 m + "tt:Zoom/@space", m + "tt:PanTilt/@space",
                                                 "s:Body/tptz:ContinuousMove/tptz:Timeout"});
        if (c.zoomOnly) {
            EXPECT_TRUE(v[0].empty());
            ASSERT_EQ(v[2].size(), 1u);
            EXPECT_FLOAT_EQ(std::stof(v[2][0]), -0.5f);
            EXPECT_EQ(v[3], V{"http://www.onvif.org/ver10/tptz/ZoomSpaces/VelocityGenericSpace"});
        } else {
            ASSERT_EQ(v[0].size(), 1u) << c.mode;
            EXPECT_FLOAT_EQ(std::stof(v[0][0]), 0.3f);
            EXPECT_FLOAT_EQ(std::stof(v[1][0]), -0.4f);
            EXPECT_TRUE(v[2].empty());
            EXPECT_TRUE(v[4].empty());
        }
        EXPECT_TRUE(v[5].empty());
        EXPECT_EQ(DUZ_Onvif_PTZ_Stop(rec_), 1);
        const Values st = last("tptz-Stop", {s + "tptz:PanTilt", s + "tptz:Zoom", s + "tptz:ProfileToken"});
        EXPECT_EQ(st[0], c.panTiltFlag) << c.mode;
        EXPECT_EQ(st[1], c.zoomFlag) << c.mode;
        EXPECT_EQ(st[2], V{"Profile_1"});
    }
    sim_->configure(R"({"faults": {"ContinuousMove": "sender", "Stop": "receiver"}})");
    StderrCapture cap;
    EXPECT_EQ(DUZ_Onvif_PTZ_ContinuousMove(rec_), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_Stop(rec_), 0);
    const std::string out = cap.text();
    EXPECT_NE(out.find("DUZ-Onvif: PTZ_ContinuousMove Error = 1\n"), std::string::npos);
    EXPECT_EQ(out.find("PTZ_Stop"), std::string::npos); // Stop writes no line
}

TEST_F(OnvifOps, NullRecordGivesZero)
{
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(nullptr), 0);
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(nullptr), 0);
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(nullptr), 0);
    EXPECT_EQ(DUZ_Onvif_Image_Move(nullptr, 1.0f), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_GotoPreset(nullptr), 0);
    EXPECT_TRUE(sim_->requests().empty());
}
