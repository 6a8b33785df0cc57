// Device records and the search table: life cycle, copy, clear, and the 1024-byte text rule.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct RecordDeleter {
    void operator()(OnvifDeviceRecord *r) const { DUZ_Onvif_DestoryDevice(r); }
};
using RecordPtr = std::unique_ptr<OnvifDeviceRecord, RecordDeleter>;

RecordPtr makeRecord()
{
    return RecordPtr(DUZ_Onvif_CreateDevice());
}

} // namespace

TEST(OnvifRecord, VersionText)
{
    EXPECT_STREQ(DUZ_Onvif_Version(), "Version 1.2");
}

TEST(OnvifRecord, CreateGivesClearedBuffersEverywhere)
{
    RecordPtr r = makeRecord();
    ASSERT_TRUE(r);
    for (char *t : {r->endpointReference, r->deviceServerAddr, r->mediaServerAddr, r->ptzServerAddr,
                    r->imagingServerAddr, r->hardware, r->name, r->firmwareVersion, r->location, r->serialNumber,
                    r->cmdServerPortText, r->deviceIp, r->userName, r->password}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], '\0');
        EXPECT_EQ(t[DUZ_ONVIF_TEXT_SIZE - 1], '\0');
    }
    for (const OnvifProfileEntry &p : r->profiles) {
        ASSERT_NE(p.streamUri, nullptr);
        ASSERT_NE(p.profileToken, nullptr);
        ASSERT_NE(p.videoSourceToken, nullptr);
    }
    for (const OnvifPresetEntry &p : r->presets) {
        EXPECT_EQ(p.used, 0);
        ASSERT_NE(p.name, nullptr);
        ASSERT_NE(p.token, nullptr);
    }
    EXPECT_EQ(r->onvifPort, 0);
    EXPECT_EQ(r->presetName, nullptr);
}

TEST(OnvifRecord, CreateZeroDestroyManyTimes)
{
    // Leaks show up in the sanitizer build (LeakSanitizer).
    for (int i = 0; i < 20; ++i) {
        OnvifDeviceRecord *r = DUZ_Onvif_CreateDevice();
        ASSERT_NE(r, nullptr);
        strcpy(r->name, "cam");
        r->presets[7].used = 1;
        EXPECT_EQ(DUZ_Onvif_Zero(r), 0);
        DUZ_Onvif_DestoryDevice(r);
    }
    DUZ_Onvif_DestoryDevice(nullptr);
    EXPECT_EQ(DUZ_Onvif_Zero(nullptr), 0);
}

TEST(OnvifRecord, ZeroClearsAddressingAndPresetsButKeepsSettings)
{
    RecordPtr r = makeRecord();
    strcpy(r->deviceServerAddr, "http://192.0.2.5/onvif/device_service");
    strcpy(r->profiles[2].videoSourceToken, "vs");
    strcpy(r->password, "secret");
    r->ipV4[0] = 192;
    r->mac[5] = 7;
    r->onvifPort = 80;
    r->cmdServerPort = 9000;
    r->presets[3].used = 1;
    strcpy(r->presets[3].name, "gate");
    r->panMax = 1.5f;
    r->lastError = 28;
    r->profileIndex = 2;
    r->moveMode = 1;
    r->zoomSpeed = 0.5f;
    const char *caller = "tok";
    r->presetToken = caller;
    EXPECT_EQ(DUZ_Onvif_Zero(r.get()), 0);
    EXPECT_STREQ(r->deviceServerAddr, "");
    EXPECT_STREQ(r->profiles[2].videoSourceToken, "");
    EXPECT_STREQ(r->password, "");
    EXPECT_EQ(r->ipV4[0], 0);
    EXPECT_EQ(r->mac[5], 0);
    EXPECT_EQ(r->onvifPort, 0);
    EXPECT_EQ(r->cmdServerPort, 0);
    EXPECT_EQ(r->presets[3].used, 0);
    EXPECT_STREQ(r->presets[3].name, "");
    EXPECT_FLOAT_EQ(r->panMax, 1.5f);
    EXPECT_EQ(r->lastError, 28);
    EXPECT_EQ(r->profileIndex, 2);
    EXPECT_EQ(r->moveMode, 1);
    EXPECT_FLOAT_EQ(r->zoomSpeed, 0.5f);
    EXPECT_EQ(r->presetToken, caller);
}

TEST(OnvifRecord, CopyToCopiesTextsThatFitAndLeavesLastErrorAndAuxiliary)
{
    RecordPtr src = makeRecord(), dst = makeRecord();
    ASSERT_EQ(DUZ_Onvif_CopyTo(nullptr, src.get()), 0);
    ASSERT_EQ(DUZ_Onvif_CopyTo(dst.get(), nullptr), 0);
    const std::string longest(DUZ_ONVIF_TEXT_SIZE - 1, 'n');
    memcpy(src->name, longest.c_str(), longest.size() + 1);
    strcpy(src->presets[255].token, "last");
    src->presets[255].used = 1;
    strcpy(src->userName, "admin");
    src->ipV4[3] = 9;
    src->mac[0] = 0xAA;
    src->onvifPort = 8080;
    src->zoomMin = -2.0f;
    src->lastError = 1;
    src->focusMode = 1;
    const char *name = "preset name";
    const char *aux = "tt:Wiper|On";
    src->presetName = name;
    src->auxiliaryCommand = aux;
    dst->lastError = 5;
    EXPECT_EQ(DUZ_Onvif_CopyTo(dst.get(), src.get()), 1);
    EXPECT_EQ(std::string(dst->name), longest);
    EXPECT_NE(dst->name, src->name); // own buffers, not shared
    EXPECT_STREQ(dst->presets[255].token, "last");
    EXPECT_EQ(dst->presets[255].used, 1);
    EXPECT_STREQ(dst->userName, "admin");
    EXPECT_EQ(dst->ipV4[3], 9);
    EXPECT_EQ(dst->mac[0], 0xAA);
    EXPECT_EQ(dst->onvifPort, 8080);
    EXPECT_FLOAT_EQ(dst->zoomMin, -2.0f);
    EXPECT_EQ(dst->focusMode, 1);
    EXPECT_EQ(dst->presetName, name);
    EXPECT_EQ(dst->lastError, 5);
    EXPECT_EQ(dst->auxiliaryCommand, nullptr);
}

TEST(OnvifRecord, CopyToSkipsUnterminatedSourceText)
{
    RecordPtr src = makeRecord(), dst = makeRecord();
    strcpy(dst->name, "kept");
    memset(src->name, 'x', DUZ_ONVIF_TEXT_SIZE); // no terminator inside the buffer
    EXPECT_EQ(DUZ_Onvif_CopyTo(dst.get(), src.get()), 1);
    EXPECT_STREQ(dst->name, "kept");
}

TEST(OnvifRecord, IniTwiceAllocatesOnceAndWritesBannerTwice)
{
    StderrCapture cap;
    DUZ_Onvif_Ini();
    int32_t count = -1;
    OnvifDeviceRecord *table = DUZ_Onvif_GetDeviceList(&count);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(count, 0);
    char *firstBuffer = table[127].presets[255].token;
    ASSERT_NE(firstBuffer, nullptr);
    strcpy(table[5].name, "entry");
    DUZ_Onvif_Ini();
    EXPECT_EQ(table[127].presets[255].token, firstBuffer);
    EXPECT_STREQ(table[5].name, "entry");
    const std::string out = cap.text();
    const std::string banner = "DUZ-Onvif: V1.1 Build20200220\n";
    EXPECT_EQ(out, banner + banner);

    EXPECT_EQ(DUZ_Onvif_GetDeviceList(nullptr), table);
    strcpy(table[5].userName, "u");
    table[5].onvifPort = 80;
    table[5].presets[0].used = 1;
    DUZ_Onvif_Reset();
    EXPECT_STREQ(table[5].name, "");
    EXPECT_STREQ(table[5].userName, "");
    EXPECT_EQ(table[5].onvifPort, 0);
    EXPECT_EQ(table[5].presets[0].used, 1); // presets are left as they are

    DUZ_Onvif_Quit();
    EXPECT_EQ(table[5].name, nullptr);
    DUZ_Onvif_Quit(); // nothing the second time
    DUZ_Onvif_Ini();  // allocates again after a quit
    EXPECT_NE(DUZ_Onvif_GetDeviceList(nullptr)[0].name, nullptr);
    DUZ_Onvif_Quit();
}

TEST(OnvifRecord, NetworkOperationsBeforeIniSendNothing)
{
    OnvifSim sim;
    ASSERT_TRUE(sim.started());
    RecordPtr r = makeRecord();
    const std::string url = sim.deviceUrl();
    strcpy(r->deviceServerAddr, url.c_str());
    strcpy(r->mediaServerAddr, url.c_str());
    strcpy(r->ptzServerAddr, url.c_str());
    strcpy(r->imagingServerAddr, url.c_str());
    strcpy(r->profiles[0].profileToken, "Profile_1");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetCapabilities(r.get()), 0);
    EXPECT_EQ(DUZ_Onvif_Media_GetProfiles(r.get()), 0);
    EXPECT_EQ(DUZ_Onvif_Media_GetStreamUri(r.get()), 0);
    EXPECT_EQ(DUZ_Onvif_PTZ_Stop(r.get()), 0);
    EXPECT_EQ(DUZ_Onvif_Image_Stop(r.get()), 0);
    EXPECT_EQ(DUZ_Onvif_Search(nullptr), 0);
    EXPECT_TRUE(sim.requests().empty());
    // The one exception: device information works without Ini.
    strcpy(r->userName, "admin");
    strcpy(r->password, "admin123");
    EXPECT_EQ(DUZ_Onvif_DeviceMgmt_GetDeviceInformation(r.get()), 1);
    EXPECT_STREQ(r->firmwareVersion, "V2.3.4 build 20240101");
    EXPECT_EQ(sim.requests().size(), 1u);
}
