// DUZ_SDK_Firewall: the program's rule is added, widened and deleted in the layer's rule set,
// each step answering its code and writing its lines.
#include "DUZ_SDK_Firewall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
// The sink is a plain function with no context argument, so captured lines go into globals. This
// mutex guards g_lines, because the sink may be called from whichever thread is inside the layer.
std::mutex g_mutex;
std::vector<std::pair<int, std::string>> g_lines;

void capture(int32_t kind, const char *line)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The text is copied into a std::string here, so the line pointer is needed only for the
    // length of the call.
    g_lines.emplace_back(kind, line);
}

std::u16string u16(const char16_t *s)
{
    return std::u16string(s);
}

// The result points into s and is valid only while that string lives unchanged. A literal such as
// w(u"long path") makes a temporary that lasts until the end of the full expression, which covers
// the call it is passed to.
const uint16_t *w(const std::u16string &s)
{
    return reinterpret_cast<const uint16_t *>(s.c_str());
}

// Scans the rule set for an exact match on the UTF-8 path. When nothing matches, the returned rule
// has enabled set to -1, which tests can tell from 0 (listed but disabled) and 1 (enabled).
DuzFirewallRule ruleFor(const std::string &path)
{
    DuzFirewallRule r{};
    for (int i = 0; i < DUZ_FirewallRuleCount(); ++i)
        if (DUZ_FirewallGetRule(i, &r) && path == r.path)
            return r;
    DuzFirewallRule none{};
    none.enabled = -1;
    return none;
}

class Firewall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DUZ_FirewallSetLineSink(capture);
        DUZ_FirewallSetOn(1);
        // The lock is taken only after the calls into the layer. capture() locks the same
        // non-recursive mutex, so holding it across a call that writes a line on this thread would
        // deadlock. Clearing last also drops any lines the setup calls write.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.clear();
    }
    // Only the sink is detached; rules stay in the set. Tests therefore compare counts with a
    // starting value and delete what they add.
    void TearDown() override { DUZ_FirewallSetLineSink(nullptr); }

    // Returns a copy, so a test can compare it without holding the lock.
    std::vector<std::pair<int, std::string>> lines()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_lines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.clear();
    }
    static std::pair<int, std::string> dbg(const std::string &s) { return {DUZ_FIREWALL_LINE_DEBUG, s}; }
    static std::pair<int, std::string> con(const std::string &s) { return {DUZ_FIREWALL_LINE_CONSOLE, s}; }
};
}

TEST_F(Firewall, AddWidenDeleteOfTheProgramsRule)
{
    const auto path = u16(u"/opt/moravel/client");
    const auto name = u16(u"Veltrano-Qt597");
    const int before = DUZ_FirewallRuleCount();

    EXPECT_EQ(DUZ_FirewallAddApp(w(path), w(name)), DUZ_FIREWALL_AUTHORIZED);
    // The whole vector is compared, so order, kind and repeats all count: the "is disabled" line
    // must come twice before the "now enabled" one, and the single debug line must come last.
    EXPECT_EQ(lines(), (std::vector<std::pair<int, std::string>>{
                           con("The firewall is on.\n"),
                           con("Authorized application /opt/moravel/client is disabled in the firewall.\n"),
                           con("Authorized application /opt/moravel/client is disabled in the firewall.\n"),
                           con("Authorized application /opt/moravel/client is now enabled in the firewall.\n"),
                           dbg("DUZ-SDK-Firewall: Exe is successfully authorized.\n")}));
    ASSERT_EQ(DUZ_FirewallRuleCount(), before + 1);
    DuzFirewallRule r = ruleFor("/opt/moravel/client");
    EXPECT_STREQ(r.name, "Veltrano-Qt597");
    EXPECT_EQ(r.enabled, 1);
    // A fresh rule covers the private profile only; the widening step below is what turns this
    // into DUZ_FIREWALL_PROFILE_ANY.
    EXPECT_EQ(r.profiles, DUZ_FIREWALL_PROFILE_PRIVATE);

    clear();
    EXPECT_EQ(DUZ_FirewallAddApp(w(path), w(name)), DUZ_FIREWALL_AUTHORIZED); // second start
    EXPECT_EQ(lines().back(), dbg("DUZ-SDK-Firewall: Exe is already authorized!\n"));
    EXPECT_EQ(DUZ_FirewallRuleCount(), before + 1);

    clear();
    EXPECT_EQ(DUZ_FirewallWidenRule(w(name)), 1);
    EXPECT_EQ(ruleFor("/opt/moravel/client").profiles, DUZ_FIREWALL_PROFILE_ANY);
    EXPECT_EQ(lines(), (std::vector<std::pair<int, std::string>>{
                           dbg("DUZ-SDK-Firewall: set rule name=\"Veltrano-Qt597\" new profile=any: Updated 1 rule(s).\n")}));

    clear();
    // Deletion goes by rule name, while ruleFor() looks up by path, so the -1 below confirms the
    // removal independently.
    EXPECT_EQ(DUZ_FirewallDeleteRule(w(name)), 1);
    EXPECT_EQ(DUZ_FirewallRuleCount(), before);
    EXPECT_EQ(ruleFor("/opt/moravel/client").enabled, -1);
    EXPECT_EQ(lines(), (std::vector<std::pair<int, std::string>>{
                           dbg("DUZ-SDK-Firewall: delete rule name=\"Veltrano-Qt597\": Deleted 1 rule(s).\n")}));

    clear();
    // With the rule gone, both calls answer 0 yet still write one line each, in call order.
    EXPECT_EQ(DUZ_FirewallDeleteRule(w(name)), 0);
    EXPECT_EQ(DUZ_FirewallWidenRule(w(name)), 0);
    EXPECT_EQ(lines(), (std::vector<std::pair<int, std::string>>{
                           dbg("DUZ-SDK-Firewall: delete rule name=\"Veltrano-Qt597\": No rules match the specified criteria.\n"),
                           dbg("DUZ-SDK-Firewall: set rule name=\"Veltrano-Qt597\" new profile=any: No rules match the specified criteria.\n")}));
}

TEST_F(Firewall, FirewallOffAddsNothing)
{
    const int before = DUZ_FirewallRuleCount();
    DUZ_FirewallSetOn(0);
    // Clearing after the switch leaves only the lines of the add itself. The switch is not turned
    // back on here, since SetUp does that before each test.
    clear();
    const auto path = u16(u"/opt/off/client");
    const auto name = u16(u"Off");
    EXPECT_EQ(DUZ_FirewallAddApp(w(path), w(name)), DUZ_FIREWALL_OFF);
    EXPECT_EQ(lines(), (std::vector<std::pair<int, std::string>>{con("The firewall is off.\n"),
                                                                  dbg("DUZ-SDK-Firewall: Firewall Is Off! \n")}));
    EXPECT_EQ(DUZ_FirewallRuleCount(), before);
}

TEST_F(Firewall, ListedButDisabledIsAddedAgainUnderTheGivenName)
{
    const auto path = u16(u"/opt/disabled/client");
    const auto first = u16(u"First");
    const auto second = u16(u"Second");
    ASSERT_EQ(DUZ_FirewallAddApp(w(path), w(first)), DUZ_FIREWALL_AUTHORIZED);
    const int count = DUZ_FirewallRuleCount();
    EXPECT_EQ(DUZ_FirewallSetAppEnabled(w(path), 0), 1);
    EXPECT_EQ(ruleFor("/opt/disabled/client").enabled, 0);
    clear();
    EXPECT_EQ(DUZ_FirewallAddApp(w(path), w(second)), DUZ_FIREWALL_AUTHORIZED);
    EXPECT_EQ(lines().back(), dbg("DUZ-SDK-Firewall: Exe is successfully authorized.\n"));
    // The path identifies the entry: adding it again under another name leaves the count alone,
    // renames the rule and enables it.
    EXPECT_EQ(DUZ_FirewallRuleCount(), count);
    const DuzFirewallRule r = ruleFor("/opt/disabled/client");
    EXPECT_STREQ(r.name, "Second");
    EXPECT_EQ(r.enabled, 1);
    // The rule no longer carries the name "First", so it has to be removed by its second name or
    // it would stay for later tests.
    DUZ_FirewallDeleteRule(w(second));
}

TEST_F(Firewall, RefusedArguments)
{
    const int before = DUZ_FirewallRuleCount();
    const auto path = u16(u"/opt/refused/client");
    const auto empty = u16(u"");
    // The first two rows spoil the name and the last two the path, and each pair ends in a
    // different failure line. In the path rows, w(path) merely serves as a usable name.
    struct
    {
        const uint16_t *path;
        const uint16_t *name;
        const char *failure;
    } cases[] = {
        {w(path), w(empty), "DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAddApp failed\n"},
        {w(path), nullptr, "DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAddApp failed\n"},
        {nullptr, w(path), "DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAppIsEnabled \n"},
        {w(empty), w(path), "DUZ-SDK-Firewall: Do Function failed - WindowsFirewallAppIsEnabled \n"},
    };
    for (const auto &c : cases) {
        clear();
        EXPECT_EQ(DUZ_FirewallAddApp(c.path, c.name), DUZ_FIREWALL_FAILED) << c.failure;
        const auto got = lines();
        // This must be fatal: with fewer than two lines, the unsigned size() - 2 below would wrap
        // around.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[got.size() - 2], con("SysAllocString failed: 0x8007000e\n"));
        EXPECT_EQ(got.back(), dbg(c.failure));
    }
    EXPECT_EQ(DUZ_FirewallRuleCount(), before);
    DuzFirewallRule r{};
    EXPECT_EQ(DUZ_FirewallGetRule(-1, &r), 0);
    // Valid indexes run from 0 to count - 1, so the count itself is the first one refused.
    EXPECT_EQ(DUZ_FirewallGetRule(before, &r), 0);
    EXPECT_EQ(DUZ_FirewallGetRule(0, nullptr), 0);
}

TEST_F(Firewall, WideTextsBecomeUtf8AndAreCutAtACharacterBoundary)
{
    // CJK path, a character outside the BMP (surrogate pair) and an unpaired surrogate.
    const std::u16string path = u"/opt/\u76d1\u63a7/\U0001F525client\xD800.bin";
    std::u16string longName(200, u'\u00e9'); // 400 bytes in UTF-8: cut to 254
    ASSERT_EQ(DUZ_FirewallAddApp(w(path), w(longName)), DUZ_FIREWALL_AUTHORIZED);
    // The literal is split before "client" because a hex escape takes every hex digit that
    // follows, and "c" is one. The unpaired surrogate is expected as EF BF BD, the UTF-8 form of
    // U+FFFD.
    const std::string utf8Path = "/opt/\xE7\x9B\x91\xE6\x8E\xA7/\xF0\x9F\x94\xA5" "client\xEF\xBF\xBD.bin";
    const DuzFirewallRule r = ruleFor(utf8Path);
    ASSERT_EQ(r.enabled, 1);
    // 127 characters of two bytes make 254; a cut at 255 would leave half a character.
    EXPECT_EQ(std::strlen(r.name), 254u);
    std::string expected;
    for (int i = 0; i < 127; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(std::string(r.name), expected);
    // The full 200-character name is passed, not the cut one in r.name, and it must still find the
    // rule.
    EXPECT_EQ(DUZ_FirewallDeleteRule(w(longName)), 1);
}

TEST_F(Firewall, LongLinesKeepTheirEndAndLineEnd)
{
    // A path of 3,000 bytes in UTF-8 makes console lines far longer than 2,047 bytes.
    const std::u16string path = u"/opt/" + std::u16string(1000, u'\u76d1') + u"/client.bin";
    std::string utf8Path = "/opt/";
    for (int i = 0; i < 1000; ++i)
        utf8Path += "\xE7\x9B\x91";
    utf8Path += "/client.bin";
    ASSERT_EQ(DUZ_FirewallAddApp(w(path), w(u"long path")), DUZ_FIREWALL_AUTHORIZED);
    const auto all = lines();
    // The path is 5 + 3,000 + 11 = 3,016 bytes, and the search succeeds only if the line holds all
    // of it.
    EXPECT_NE(std::find(all.begin(), all.end(),
                        con("Authorized application " + utf8Path + " is now enabled in the firewall.\n")),
              all.end());
    for (const auto &line : all)
        EXPECT_EQ(line.second.back(), '\n') << line.second.size();
    EXPECT_EQ(DUZ_FirewallDeleteRule(w(u"long path")), 1);
}

TEST_F(Firewall, ConcurrentCallersSeeOneConsistentRuleSet)
{
    const int before = DUZ_FirewallRuleCount();
    DUZ_FirewallSetLineSink(nullptr);
    std::vector<std::thread> threads;
    // t is captured by value, because the loop variable changes while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // Thread letter, i % 26 and i / 26 make each path unique: t = 1, i = 27 gives
                // "/opt/thread/bB1". That is 4 x 50 = 200 separate rules.
                const std::u16string path = u"/opt/thread/" + std::u16string(1, char16_t(u'a' + t)) +
                                            std::u16string(1, char16_t(u'A' + (i % 26))) + std::u16string(1, char16_t(u'0' + i / 26));
                // All 50 rules of a thread share this name, so each widening applies to that
                // thread's rules while the others keep adding.
                const std::u16string name = u"T" + std::u16string(1, char16_t(u'a' + t));
                DUZ_FirewallAddApp(w(path), w(name));
                DUZ_FirewallWidenRule(w(name));
                DuzFirewallRule r;
                // Whatever rule is at index 0 will do; the answer is ignored, and the read only
                // adds contention.
                DUZ_FirewallGetRule(0, &r);
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(DUZ_FirewallRuleCount(), before + 200);
    for (int t = 0; t < 4; ++t) {
        const std::u16string name = u"T" + std::u16string(1, char16_t(u'a' + t));
        // One call removes all 50 rules of that name and still returns 1, so the result says that
        // something matched, not how many.
        EXPECT_EQ(DUZ_FirewallDeleteRule(w(name)), 1);
    }
    EXPECT_EQ(DUZ_FirewallRuleCount(), before);
}
