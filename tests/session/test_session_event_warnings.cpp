// The warning lines of a camera's event flag bytes, named from the camera's area names table,
// and the window report that goes with them.
#include "EventWarningLines.h"
#include "IntelligentNamesTable.h"
#include "LogCapture.h"
#include "PyranoThread.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>

namespace {

// A names table with the given bytes in the given entries; all else zero.
QByteArray namesTable(const QList<QPair<int, QByteArray>> &entries)
{
    QByteArray table(IntelligentNamesTable::kTableBytes, '\0');
    for (const auto &s : entries)
        std::memcpy(table.data() + 16 * s.first, s.second.constData(), size_t(qMin(16, int(s.second.size()))));
    return table;
}

// Slot i named "N<i>", so every line shows which slot it read.
QByteArray numberedNames()
{
    QList<QPair<int, QByteArray>> entries;
    for (int i = 0; i < 16; ++i)
        entries << qMakePair(i, QByteArray("N") + QByteArray::number(i));
    return namesTable(entries);
}

QString line(const char *english, const QString &name, const char *chinese)
{
    return QStringLiteral("[Warning], %1 %2 , %3").arg(QString::fromUtf8(english), name, QString::fromUtf8(chinese));
}

} // namespace

// Each flag bit alone: bit i of byte 0, then of byte 1, names area i of the table; the
// full-screen motion bit (5) has no warning.
TEST(EventWarnings, EachBitAloneNamesItsArea)
{
    struct Case
    {
        int bit;
        const char *english;
        const char *chinese;
    };
    const Case cases[] = {
        {0, "Li1,", "越界1,"},       {1, "li2,", "越界2,"},       {2, "li3,", "越界3,"},
        {3, "li4,", "越界4,"},       {4, "li5,", "越界5,"},       {5, nullptr, nullptr},
        {6, "Area1,", "移动侦测1,"}, {7, "Area2,", "移动侦测2,"}, {8, "Area3,", "移动侦测3,"},
        {9, "Area4,", "移动侦测4,"}, {10, "Area5,", "移动侦测5,"}, {11, "Invade1,", "入侵1,"},
        {12, "Invade2,", "入侵2,"},  {13, "Invade3,", "入侵3,"},  {14, "Invade4,", "入侵4,"},
        {15, "Invade5,", "入侵5,"},
    };
    const QByteArray names = numberedNames();
    for (const Case &c : cases) {
        const uint8_t flags[2] = {uint8_t(c.bit < 8 ? 1u << c.bit : 0u), uint8_t(c.bit >= 8 ? 1u << (c.bit - 8) : 0u)};
        const QStringList expected =
            c.english ? QStringList{line(c.english, QStringLiteral("N%1").arg(c.bit), c.chinese)} : QStringList();
        EXPECT_EQ(EventWarningLines(flags, names), expected) << "bit " << c.bit;
    }
}

TEST(EventWarnings, PatternsAndNames)
{
    // "北门" (north gate) in the local code page, GB18030.
    const QByteArray northGate("\xB1\xB1\xC3\xC5", 4);
    struct Case
    {
        const char *name;
        uint8_t flags[2];
        QByteArray table;
        QStringList expected;
    };
    const Case cases[] = {
        {"no bit set", {0x00, 0x00}, numberedNames(), {}},
        {"several bits come in bit order",
         {0x41, 0x88},
         numberedNames(),
         {line("Li1,", "N0", "越界1,"), line("Area1,", "N6", "移动侦测1,"), line("Invade1,", "N11", "入侵1,"),
          line("Invade5,", "N15", "入侵5,")}},
        {"full-screen motion among others is still left out",
         {0x30, 0x00},
         numberedNames(),
         {line("li5,", "N4", "越界5,")}},
        {"a name of 16 bytes without its zero stops at its slot",
         {0x00, 0x06},
         namesTable({{9, "ABCDEFGHIJKLMNOP"}, {10, "Q"}}),
         {line("Area4,", "ABCDEFGHIJKLMNOP", "移动侦测4,"), line("Area5,", "Q", "移动侦测5,")}},
        {"a name in the local code page",
         {0x00, 0x08},
         namesTable({{11, northGate}}),
         {line("Invade1,", QString::fromUtf8("北门"), "入侵1,")}},
        {"a zeroed table names nothing", {0x01, 0x00}, QByteArray(256, '\0'), {line("Li1,", "", "越界1,")}},
        {"a missing table names nothing", {0x00, 0x80}, QByteArray(), {line("Invade5,", "", "入侵5,")}},
        {"a short table names only the entries it holds whole",
         {0x03, 0x00},
         QByteArray("first\0\0\0\0\0\0\0\0\0\0\0sec", 19),
         {line("Li1,", "first", "越界1,"), line("li2,", "", "越界2,")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EventWarningLines(c.flags, c.table), c.expected) << c.name;

    const uint8_t all[2] = {0xFF, 0xFF};
    const QStringList lines = EventWarningLines(all, numberedNames());
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), line("Li1,", "N0", "越界1,"));
    EXPECT_EQ(lines[5], line("Area1,", "N6", "移动侦测1,"));
    EXPECT_EQ(lines.last(), line("Invade5,", "N15", "入侵5,"));
    EXPECT_TRUE(EventWarningLines(nullptr, numberedNames()).isEmpty());
}

// The session logs the lines as warnings and reports its window's position when a line was
// made and a position was given.
TEST(EventWarnings, SessionLogsAndReportsItsWindow)
{
    struct Case
    {
        const char *name;
        int window; // -1: none given
        uint8_t flags[2];
        int lines;
        QList<int> reported;
    };
    const Case cases[] = {
        {"window 2, one bit", 2, {0x00, 0x40}, 1, {2}},
        {"window 0, three bits, one report", 0, {0x07, 0x00}, 3, {0}},
        {"no window given: lines, no report", -1, {0x01, 0x00}, 1, {}},
        {"full-screen motion alone: nothing", 3, {0x20, 0x00}, 0, {}},
        {"no bit: nothing", 1, {0x00, 0x00}, 0, {}},
    };
    for (const Case &c : cases) {
        PyranoThread session;
        if (c.window >= 0)
            session.SetWindowIndex(c.window);
        QSignalSpy spy(&session, &PyranoThread::signalAlarmVideoMax);
        LogCapture log;
        session.logEventWarnings(c.flags);
        EXPECT_EQ(log.count(QStringLiteral("[Warning],")), c.lines) << c.name << "\n" << log.joined().toStdString();
        QList<int> reported;
        for (const QList<QVariant> &args : spy)
            reported << args.at(0).toInt();
        EXPECT_EQ(reported, c.reported) << c.name;
    }

    // The session keeps no names of its own (its extended event record stays zeroed).
    PyranoThread session;
    LogCapture log;
    const uint8_t flags[2] = {0x00, 0x40};
    session.logEventWarnings(flags);
    EXPECT_TRUE(log.lines().contains(line("Invade4,", "", "入侵4,"))) << log.joined().toStdString();
    session.logEventWarnings(nullptr);
    EXPECT_EQ(log.count(QStringLiteral("[Warning],")), 1);
}
