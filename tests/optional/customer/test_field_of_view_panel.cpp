// The two-field-of-view panel: its six frames as the camera simulator records them, and
// nothing before a session is bound.
#include "CommandCodes.h"
#include "PanelTestSupport.h"
#include "WidgetKetrow.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace PanelTest;

namespace {

// Clicks the panel's six buttons in three states (never bound, bound to null, bound to a live
// session) and compares what the simulated camera recorded with a table of expected frames. One
// table drives both the clicks and the comparison, so its row order is also the order in which the
// frames must arrive.
TEST(FieldOfViewPanel, SixButtonsSendTheirElevenByteFrames)
{
    SessionTest::Kind1Session camera;
    ASSERT_NO_FATAL_FAILURE(camera.start());
    const QSet<uint32_t> codes{COMMAND_SET_DFOV_FOV_SWITCH, COMMAND_SET_DFOV_BEST_POS_USE,
                               COMMAND_SET_DFOV_BEST_POS_SAVE, COMMAND_SET_DFOV_PARAM_SAVE};
    struct Row
    {
        const char *button;
        const char *text;
        const char *frame;
    };
    // Six buttons share four command codes: the view pair and the best-position pair each use one
    // code, and within a pair only the ninth and tenth bytes differ, 01 01 against 00 00.
    const Row rows[] = {
        {"_btnLargeView", "切换 大视场", "ff0001005327000001" "01ff"},
        {"_btnSmallView", "切换 小视场", "ff0001005327000000" "00ff"},
        {"_btnMemoryCurView", "记忆 视场", "ff0001005527000001" "01ff"},
        {"_btnSaveConfig", "保存 配置", "ff0001005627000001" "01ff"},
        {"_btnEnableBestPos", "使能 最佳位置", "ff0001005427000001" "01ff"},
        {"_btnDisableBestPos", "禁用 最佳位置", "ff0001005427000000" "00ff"},
    };
    WidgetKetrow panel;
    // Unbound, and bound to nothing: every button does nothing.
    for (const Row &r : rows)
        panel.findChild<QPushButton *>(r.button)->click();
    panel.SetPyranoThread(nullptr);
    for (const Row &r : rows)
        panel.findChild<QPushButton *>(r.button)->click();

    panel.SetPyranoThread(&camera.session);
    EXPECT_EQ(panel.pyranoThread(), &camera.session);
    for (const Row &r : rows) {
        auto *b = panel.findChild<QPushButton *>(r.button);
        ASSERT_TRUE(b) << r.button;
        EXPECT_EQ(b->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(b->size(), QSize(110, 31));
        b->click();
    }
    const QList<Request> sent = newRequests(camera.rec, codes, 0, 6);
    ASSERT_EQ(sent.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].button);
        EXPECT_EQ(sent[i].frame, rows[i].frame);
        // The frame is hex text, so 22 characters are 11 bytes.
        EXPECT_EQ(sent[i].frame.size(), 22);
    }
}

} // namespace
