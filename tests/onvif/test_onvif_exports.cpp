// The shared library exports exactly the DUZ_Onvif_ functions, with C linkage.
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

TEST(OnvifExports, NmListsExactlyTheExports)
{
    std::string out;
    ASSERT_EQ(runCommand({"nm", "-D", "--defined-only", ONVIF_LIBRARY}, &out), 0);
    std::set<std::string> names;
    std::istringstream lines(out);
    std::string addr, type, name;
    while (lines >> addr >> type >> name)
        names.insert(name);
    const std::set<std::string> expected = {
        "DUZ_Onvif_Version", "DUZ_Onvif_Ini", "DUZ_Onvif_Quit", "DUZ_Onvif_GetDeviceList", "DUZ_Onvif_CopyTo",
        "DUZ_Onvif_Zero", "DUZ_Onvif_Reset", "DUZ_Onvif_CreateDevice", "DUZ_Onvif_DestoryDevice",
        "DUZ_Onvif_Search", "DUZ_Onvif_DeviceMgmt_GetCapabilities", "DUZ_Onvif_DeviceMgmt_GetScopes",
        "DUZ_Onvif_DeviceMgmt_GetNetworkInterfaces", "DUZ_Onvif_DeviceMgmt_GetDeviceInformation",
        "DUZ_Onvif_DeviceMgmt_SetSystemFactoryDefault", "DUZ_Onvif_DeviceMgmt_SystemReboot",
        "DUZ_Onvif_DeviceMgmt_GetSystemDateAndTime", "DUZ_Onvif_DeviceMgmt_SetSystemDateAndTime",
        "DUZ_Onvif_DeviceMgmt_SendAuxiliaryCommand", "DUZ_Onvif_Media_GetProfiles", "DUZ_Onvif_Media_GetStreamUri",
        "DUZ_Onvif_Image_Move", "DUZ_Onvif_Image_Stop", "DUZ_Onvif_Image_GetImagingSettings",
        "DUZ_Onvif_Image_SetImagingSettings", "DUZ_Onvif_Image_GetOptions", "DUZ_Onvif_PTZ_GetConfigurations",
        "DUZ_Onvif_PTZ_GetNodes", "DUZ_Onvif_PTZ_GetPresets", "DUZ_Onvif_PTZ_SetPreset", "DUZ_Onvif_PTZ_RemovePreset",
        "DUZ_Onvif_PTZ_GotoPreset", "DUZ_Onvif_PTZ_ContinuousMove", "DUZ_Onvif_PTZ_Stop",
        "DUZ_Onvif_PTZ_SetHomePosition", "DUZ_Onvif_PTZ_GotoHomePosition", "DUZ_Onvif_PTZ_SendAuxiliaryCommand"};
    EXPECT_EQ(expected.size(), 37u);
    EXPECT_EQ(names, expected);
}
