// Frames from a play thread through the decoder's holder into the open event dialog: the
// pictures follow, an empty frame keeps them, and closing the dialog stops the refresh.
#include "DialogEvent.h"
#include "ImageLabel.h"
#include "RtpDecodeh264.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TestWait::Outcome processUntil(const std::function<bool()> &done)
{
    return TestWait::withEventLoop(done, 20000);
}

TEST(DialogEventFrames, PlayThreadFramesReachTheOpenDialog)
{
    RtpDecodeh264 decoder;
    QPointer<DialogEvent> opened;
    decoder.SetEventDialogFactory([&]() -> std::unique_ptr<EventDialogView> {
        auto d = std::make_unique<DialogEvent>();
        opened = d.get();
        return d;
    });
    decoder.slot_ShowDlg_Event();
    ASSERT_TRUE(opened);
    SourceFrameHolder *holder = decoder.GetSourceFrame();
    EXPECT_TRUE(holder->IsEnabled());

    // The play thread stores a 320 x 240 picture every 40 ms while the dialog runs.
    std::atomic<bool> stop{false};
    std::thread play([&] {
        std::vector<uint8_t> i420(320 * 240 * 3 / 2, 128);
        for (int n = 0; !stop.load(); ++n) {
            std::fill(i420.begin(), i420.begin() + 320 * 240, uint8_t(40 + n % 100));
            decoder.StoreSourceFrame(i420.data(), 320, 240);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    auto *label = opened->findChild<ImageLabel *>("_labelImage_PolyMotionDetection");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(processUntil([&] { return !label->paintTarget().isNull(); }));
    // Every page's areas scale to the frame now.
    QVector<EventAreaDraw> lines = opened->GetCrossBorderLines();
    EXPECT_EQ(lines.size(), 5);

    // An empty frame keeps the picture shown.
    opened->SetBackgroundImage(cv::Mat());
    EXPECT_FALSE(label->paintTarget().isNull());

    // Closing: the next tick turns the holder off, and the dialog goes.
    opened->findChild<QPushButton *>("_btnClose")->click();
    EXPECT_TRUE(processUntil([&] { return opened.isNull() && !holder->IsEnabled(); }));
    stop.store(true);
    play.join();
    EXPECT_FALSE(holder->IsEnabled());
}

} // namespace
