#pragma once
// Test programs that call the ONVIF library set it up once for the whole run, as the client
// does at start-up, and take it down after the last test. Including this header registers it.
#include "DUZ_SDK_Onvif.h"

#include <gtest/gtest.h>

class OnvifLibraryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { DUZ_Onvif_Ini(); }
    void TearDown() override { DUZ_Onvif_Quit(); }
};

inline ::testing::Environment *const kOnvifLibraryEnvironment =
    ::testing::AddGlobalTestEnvironment(new OnvifLibraryEnvironment);
