/*
 * Checks the small functions that turn settings into texts, seconds and switches, and the other
 * way round. The settings are globals: a test assigns one and then calls the function that reads
 * it, with no object in between. Most checks run over tables that include values outside the known
 * range, because unknown input is expected to give a fallback and not an error. The language test
 * also captures the log and compares it line by line, so the order of the messages is part of what
 * is fixed. The last test expects the globals to hold their built-in values when it starts.
 */
#include "SettingsTestSupport.h"

#include "SettingsHelpers.h"

#include <QThread>

using SettingsHelpers = SettingsTest;

TEST_F(SettingsHelpers, UnitAndLanguageTexts)
{
    // Matching is exact and depends on case: "kelvin" gives 2, but "Kelvin" matches nothing and
    // falls back to 0, the number of Celsius.
    const struct { const char *name; int unit; } temps[] = {
        {"Celsius", 0}, {"Fahrenheit", 1}, {"kelvin", 2}, {"Kelvin", 0}, {"celsius", 0}, {"", 0},
    };
    for (const auto &t : temps)
        EXPECT_EQ(temperatureUnitFromName(QLatin1String(t.name)), t.unit) << t.name;
    // Numbers outside 0 to 2 are written as "Celsius", so a bad unit such as 3 reads back as 0.
    const struct { int unit; const char *name; } tempNames[] = {
        {0, "Celsius"}, {1, "Fahrenheit"}, {2, "kelvin"}, {3, "Celsius"}, {-1, "Celsius"},
    };
    for (const auto &t : tempNames)
        EXPECT_EQ(temperatureUnitName(t.unit), QLatin1String(t.name)) << t.unit;
    EXPECT_EQ(distanceUnitFromName(QStringLiteral("m")), 0);
    EXPECT_EQ(distanceUnitFromName(QStringLiteral("ft")), 1);
    EXPECT_EQ(distanceUnitFromName(QStringLiteral("?")), 0);
    EXPECT_EQ(distanceUnitFromName(QStringLiteral("FT")), 0);

    // The enum value is used directly as the index, so the texts must stay in enum order. The
    // empty slot 0 is not visited by the loop.
    const char *names[] = {"", "Chinese(Simplified)", "English", "Russian", "Spanish", "Korean", "Germany"};
    for (int l = Lan_Chinese; l <= Lan_Germany; ++l) {
        EXPECT_EQ(languageName(LanguageType(l)), QLatin1String(names[l]));
        EXPECT_EQ(languageFromName(QLatin1String(names[l])), LanguageType(l));
    }
    EXPECT_EQ(languageName(Lan_System), QStringLiteral("Chinese(Simplified)"));
    // Lan_System does not survive a round trip: it is written as the Chinese text and reads back
    // as Lan_Chinese.
    EXPECT_EQ(languageFromName(languageName(Lan_System)), Lan_Chinese);
    EXPECT_EQ(languageName(LanguageType(9)), QStringLiteral("Chinese(Simplified)"));
    EXPECT_EQ(languageFromName(QStringLiteral("korean")), Lan_System);
    // The stored text is "Germany", so "German" is unknown and gives Lan_System.
    EXPECT_EQ(languageFromName(QStringLiteral("German")), Lan_System);
}

TEST_F(SettingsHelpers, IoAlarmHoldTime)
{
    // Position is the index and the value is seconds: index 3 holds for 30. Index 8 lies past the
    // last choice and gives 0, as does -1 below.
    const int expected[] = {0, 5, 10, 30, 60, 120, 300, 600, 0};
    for (int index = 0; index <= 8; ++index) {
        nIoDelayIndex = index;
        EXPECT_EQ(ioAlarmDelaySeconds(), expected[index]) << index;
    }
    nIoDelayIndex = -1;
    EXPECT_EQ(ioAlarmDelaySeconds(), 0);
}

TEST_F(SettingsHelpers, RendererSwitches)
{
    EXPECT_TRUE(useVideoTileRendering());
    // Types 0 and 1 count as not OpenGL, 2 and 3 as OpenGL.
    const bool nonOpenGl[] = {true, true, false, false};
    for (int type = 0; type <= 3; ++type) {
        RendererType = type;
        EXPECT_EQ(isNonOpenGLRenderer(), nonOpenGl[type]) << type;
    }
}

TEST_F(SettingsHelpers, WindowsVersionNames)
{
    // A value without a name gives an empty text, both above the known ones (0xD0) and at 0.
    const struct { int value; const char *name; } cases[] = {
        {0x30, "Windows XP"}, {0x40, "Windows Server 2003"}, {0x80, "Windows Vista"}, {0x90, "Windows 7"},
        {0xA0, "Windows 8"}, {0xB0, "Windows 8.1"}, {0xC0, "Windows 10"}, {0xD0, ""}, {0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowsVersionNameFor(c.value), QLatin1String(c.name)) << c.value;
    EXPECT_TRUE(windowsVersionName().isEmpty()); // not Windows
    EXPECT_TRUE(isLittleEndianHost());
}

TEST_F(SettingsHelpers, ApplyLanguageForcesEnglishAndLogsSystemInformation)
{
    // Starts from another language so that the forced change to English can be seen.
    s_LanguageType = Lan_Russian;
    LogCapture log;
    applyLanguage();
    EXPECT_EQ(s_LanguageType, Lan_English);
    const QStringList lines = log.lines();
    // Stops the test here if the count is wrong, because the lines below are read by index.
    ASSERT_EQ(lines.size(), 11) << log.joined().toStdString();
    const QString rule(50, QLatin1Char('-'));
    EXPECT_EQ(lines[0], rule);
    EXPECT_EQ(lines[1], rule);
    EXPECT_EQ(lines[2], rule);
    EXPECT_EQ(lines[3], QStringLiteral("Reruvere-VID: Sys Info:-----------------------------------------"));
    EXPECT_EQ(lines[4], QStringLiteral("Reruvere-VID: ")); // no Windows version name
    const QLocale locale;
    EXPECT_EQ(lines[5], QStringLiteral("Reruvere-VID: Local Language: %1 language:%2")
                            .arg(QLocale::languageToString(locale.language()))
                            .arg(int(locale.language())));
    EXPECT_EQ(lines[6], QStringLiteral("Reruvere-VID: CPU: ") + QSysInfo::currentCpuArchitecture());
    // applyLanguage() ran on this same thread, so the id can be worked out again here.
    EXPECT_EQ(lines[7], QStringLiteral("Reruvere-VID: Main Thread ID :0x")
                            + QString::number(quintptr(QThread::currentThreadId()), 16));
    EXPECT_EQ(lines[8], QStringLiteral("Reruvere-VID: Operating system IsLittleEndian :true"));
    // Both lines show 2, English. Russian is 3 in this numbering, so a 3 here would mean the value
    // was logged before it was replaced.
    EXPECT_EQ(lines[9], QStringLiteral("Reruvere-VID: LanguageType: 2"));
    EXPECT_EQ(lines[10], QStringLiteral("Reruvere-VID: LanguageType: 2"));
    mainStartupHook(); // nothing to observe; it must simply return
}

TEST_F(SettingsHelpers, BuiltInSettings)
{
    EXPECT_EQ(s_LanguageType, Lan_English);
    EXPECT_EQ(LockUsername, QStringLiteral("admin"));
    EXPECT_EQ(LockPassword, QStringLiteral("90716"));
    EXPECT_TRUE(LibraryDirs.isEmpty() && defaultImgPath.isEmpty() && defaultVideoPath.isEmpty()
                && defaultSeqPath.isEmpty() && AlarmLogDir.isEmpty());
    EXPECT_EQ(VideoPacketMinute, 30);
    EXPECT_EQ(SeqPacketSize, 1024);
    EXPECT_EQ(SeqStorageQuota, 32);
    EXPECT_EQ(DeletePicturesDays, 7);
    EXPECT_EQ(FirstTemp, 37.5);
    EXPECT_EQ(SecondTemp, 37.0);
    EXPECT_EQ(HighTemp, 35.0);
    EXPECT_EQ(AbnormalTemp, 42.0);
    EXPECT_EQ(ColorFirstAlarm, 0x0000FF);
    EXPECT_EQ(ColorSecondAlarm, 0x25C1FF);
    EXPECT_EQ(ColorThreeAlarm, 0x00FF00);
    EXPECT_EQ(AbsoluteFocusTimingTable, QStringLiteral("1s,20\n5s,40\n10s,80\n"));
    EXPECT_EQ(RequstTokenAPIClientID.size(), 32);
    EXPECT_EQ(RequstTokenAPIClientSecret.size(), 64);
    EXPECT_TRUE(WebServerHost.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(LensControlITP && MarkerSync && AiMt && bShowFaceBox && AutoPopUp && AutoCapture);
    for (const PlayerSettings &r : PlaySettings)
        EXPECT_EQ(r, PlayerSettings());
}
