// The "Pages" group of gui.json: switches false unless the file says true, kept through a
// save together with keys of pages this build does not know.
#include "GuiSettingsFile.h"
#include "PageSwitches.h"
#include "SettingsTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using PageSwitchesTest = SettingsTest;

// Each row is loaded, read through the switches, then compared with the bytes a save would write.
// The rows run in one fixture, so a load has to replace what the row before left: "two on" sets
// CustomerPtz, and the next row, with CustomerPtz 1, must read false.
TEST_F(PageSwitchesTest, ReadFromGuiJsonAndWrittenBack)
{
    struct Case
    {
        const char *name;
        const char *json;
        bool customerPtz, fieldOfView, factoryTest;
        const char *savedGroup; // compact JSON of the saved group, or null when none is saved
    };
    // The expected groups have their keys in sorted order because QJsonObject sorts them: the last
    // row loads LogSearch first but expects FieldOfView first.
    const Case cases[] = {
        {"no group", "{}", false, false, false, nullptr},
        {"group not an object", "{\"Pages\": true}", false, false, false, nullptr},
        {"two on", "{\"Pages\": {\"CustomerPtz\": true, \"FactoryTest\": true}}", true, false, true,
         "{\"CustomerPtz\":true,\"FactoryTest\":true}"},
        {"not a boolean is off", "{\"Pages\": {\"CustomerPtz\": 1, \"FieldOfView\": \"true\"}}", false, false, false,
         "{\"CustomerPtz\":1,\"FieldOfView\":\"true\"}"},
        {"other pages' keys are kept", "{\"Pages\": {\"LogSearch\": true, \"FieldOfView\": false}}", false, false,
         false, "{\"FieldOfView\":false,\"LogSearch\":true}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loadGuiSettingsFromBytes(c.json));
        EXPECT_EQ(PageSwitches::enabled("CustomerPtz"), c.customerPtz);
        EXPECT_EQ(PageSwitches::enabled("FieldOfView"), c.fieldOfView);
        EXPECT_EQ(PageSwitches::enabled("FactoryTest"), c.factoryTest);
        const QJsonObject saved = QJsonDocument::fromJson(guiSettingsFileBytes()).object();
        if (c.savedGroup)
            EXPECT_EQ(QJsonDocument(saved.value("Pages").toObject()).toJson(QJsonDocument::Compact), c.savedGroup);
        else
            EXPECT_FALSE(saved.contains("Pages"));
    }
    // The last row left FieldOfView false, so turning it on is a real change, checked in memory
    // and then in the saved bytes.
    PageSwitches::setEnabled("FieldOfView", true);
    EXPECT_TRUE(PageSwitches::enabled("FieldOfView"));
    const QJsonObject saved = QJsonDocument::fromJson(guiSettingsFileBytes()).object();
    // toBool() gives false for a missing key or a value that is not a boolean, so this passes only
    // if a JSON true was written.
    EXPECT_TRUE(saved.value("Pages").toObject().value("FieldOfView").toBool());
}

} // namespace
