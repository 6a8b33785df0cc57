/*
 * Checks the numbered table of interface texts and the language functions that work on it. The
 * table is shared by the whole process: the loaders must leave it as it is, while showTextIds
 * overwrites it with numbers. Tests that compare wording therefore have to run before the one that
 * calls showTextIds. The probe for language files is separate and looks only at the file system.
 */
#include "DuzLanguage.h"
#include "TempAppDir.h"
#include "UiTextTable.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

// A copy taken by another translation unit's static initialiser, as the device pages do.
extern const QString startupCopyOfUnnamed;

struct TextCase
{
    int number;
    const char *utf8;
};

TEST(UiTextTable, KeepsWordingExactly)
{
    // Double, leading and trailing spaces, the &amp; entity and the full-width exclamation mark
    // all belong to the wording and must not be tidied up.
    const TextCase cases[] = {
        {1, "Device Management"},
        {6, "Display preview,operation &amp; online temp. measuring of monitoring points."},
        {26, "Name: "},
        {28, ""},
        {63, "Unnamed"},
        {349, "Video"},
        {459, "Measurements \u2103"},
        {577, ""},
        {592, "Connection  Status"},
        {611, "Illegal network configuration\uFF01"},
        {646, "Rotate 90\u00B0anticlockwise"},
        {647, "Rotate 90\u00B0 clockwise"},
        {882, "Zoom & Focus"},
        {926, "/LibDir"},
        {964, "Blackbody"},
        {965, "Blackbody"},
        {981, " days Ago"},
        {990, "Alarm IO"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UiTextTable::text(c.number), QString::fromUtf8(c.utf8)) << "text " << c.number;
    // An empty text inside the table is an empty string but not a null one; the comparison above
    // cannot tell, since Qt treats the two as equal. Numbers just outside the table, 0 and 991,
    // give an empty text.
    EXPECT_FALSE(UiTextTable::text(28).isNull());
    EXPECT_TRUE(UiTextTable::text(0).isEmpty());
    EXPECT_TRUE(UiTextTable::text(991).isEmpty());
}

TEST(UiTextTable, StartupCopyFromAnotherInitialiserHasTheWording)
{
    // C++ leaves the order of static initialisers across translation units open, so the table must
    // be ready whenever the first of them asks for a text.
    EXPECT_EQ(startupCopyOfUnnamed, QStringLiteral("Unnamed"));
}

TEST(DuzLanguage, LoadersLeaveTheTableEnglish)
{
    QStringList before;
    for (int n = 1; n <= UiTextTable::Count; ++n)
        before << UiTextTable::text(n);
    DuzLanguage::loadChinese();
    DuzLanguage::loadRussian();
    DuzLanguage::loadSpanish();
    DuzLanguage::loadKorean();
    DuzLanguage::loadGerman();
    // Texts are numbered from 1 but the list from 0, hence n - 1.
    for (int n = 1; n <= UiTextTable::Count; ++n)
        ASSERT_EQ(UiTextTable::text(n), before[n - 1]) << "text " << n;
}

TEST(DuzLanguage, LanguageFileProbeLooksInsideLan)
{
    TempAppDir app;
    EXPECT_FALSE(DuzLanguage::languageFileExists(QString())); // no "Lan" folder yet
    ASSERT_TRUE(QDir(app.path()).mkpath(QStringLiteral("Lan/sub")));
    QFile f(app.file(QStringLiteral("Lan/zh.qm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(DuzLanguage::languageFileExists(QStringLiteral("zh.qm")));
    // The probe tests for existence only: a folder counts, an empty file does too, and an empty
    // name stands for the "Lan" folder itself, which exists by now.
    EXPECT_TRUE(DuzLanguage::languageFileExists(QStringLiteral("sub")));
    EXPECT_TRUE(DuzLanguage::languageFileExists(QString()));
    EXPECT_FALSE(DuzLanguage::languageFileExists(QStringLiteral("ru.qm")));
}

// Runs last in this binary: the view changes the table for the rest of the process.
TEST(DuzLanguageZ, TextIdentifierViewNumbersEveryText)
{
    const QString otherBlackbody = UiTextTable::text(965);
    DuzLanguage::showTextIds();
    // The view shows each number plus one, so text 1 reads "2" and text 990 reads "991".
    EXPECT_EQ(UiTextTable::text(1), QStringLiteral("2"));
    EXPECT_EQ(UiTextTable::text(28), QStringLiteral("29"));
    EXPECT_EQ(UiTextTable::text(964), QStringLiteral("965"));
    EXPECT_EQ(UiTextTable::text(965), QStringLiteral("966"));
    EXPECT_EQ(UiTextTable::text(990), QStringLiteral("991"));
    QSet<QString> seen;
    for (int n = 1; n <= UiTextTable::Count; ++n)
        seen.insert(UiTextTable::text(n));
    // The set drops duplicates, so its size equals Count only if no two texts are alike. Texts 964
    // and 965, which share the wording "Blackbody", are now told apart.
    EXPECT_EQ(seen.size(), UiTextTable::Count);
    EXPECT_EQ(otherBlackbody, QStringLiteral("Blackbody")); // an earlier copy keeps its wording
    // A loader called after the switch does not bring the wording back.
    DuzLanguage::loadChinese();
    EXPECT_EQ(UiTextTable::text(1), QStringLiteral("2"));
}
