// gui.json group "Pages": pages off unless the file turns them on, and every key read is
// written back (also those of pages this build does not know).
#include "GuiSettingsFile.h"
#include "OptionalPages.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

TEST(OptionalPages, ReadFromGuiJsonAndWrittenBack)
{
    struct Case
    {
        const char *json;
        bool logSearch;
        const char *written; // the "Pages" group written back, "" for none
    };
    const Case cases[] = {
        {"{}", false, ""},
        {"{\"Pages\": {\"LogSearch\": true}}", true, "{\"LogSearch\":true}"},
        {"{\"Pages\": {\"LogSearch\": false, \"TempLog\": true}}", false, "{\"LogSearch\":false,\"TempLog\":true}"},
        {"{\"Pages\": {\"LogSearch\": 1, \"Other\": \"yes\"}}", false, ""}, // not booleans: ignored
        {"{\"Pages\": [true]}", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        TempAppDir app;
        resetProgramSettings();
        resetOptionalPages();
        ASSERT_TRUE(loadGuiSettingsFromBytes(QByteArray(c.json)));
        EXPECT_EQ(optionalPageOn(QStringLiteral("LogSearch")), c.logSearch);
        const QJsonObject root = QJsonDocument::fromJson(guiSettingsFileBytes()).object();
        if (*c.written) {
            EXPECT_EQ(QJsonDocument(root.value(QStringLiteral("Pages")).toObject()).toJson(QJsonDocument::Compact),
                      QByteArray(c.written));
        } else {
            EXPECT_FALSE(root.contains(QStringLiteral("Pages")));
        }
    }
    resetOptionalPages();
    resetProgramSettings();
}

} // namespace
