// The tripwire widget: its default line, keys already present, and what it paints.
#include "DrawCrossBorderAlarm.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(DrawCrossBorderAlarm, DefaultLineAndPresentKeys)
{
    DrawCrossBorderAlarm w;
    ASSERT_EQ(w.size(), QSize(523, 413));
    EXPECT_FALSE(w.FindLine(0));
    w.AddLine(0, true);
    ASSERT_TRUE(w.FindLine(0));
    const CrossLineRecord r = w.Line(0);
    EXPECT_DOUBLE_EQ(r.line[0], 261.5);
    EXPECT_DOUBLE_EQ(r.line[1], 330.4);
    EXPECT_DOUBLE_EQ(r.line[2], 261.5);
    EXPECT_DOUBLE_EQ(r.line[3], 82.6);
    for (double v : r.secondPair)
        EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(r.endMarkers);
    EXPECT_EQ(r.spare, 0);

    // A present key keeps its line, also after the widget changed size.
    w.resize(200, 100);
    w.AddLine(0, false);
    EXPECT_DOUBLE_EQ(w.Line(0).line[1], 330.4);
    w.AddLine(3, false);
    EXPECT_DOUBLE_EQ(w.Line(3).line[0], 100.0);
    EXPECT_DOUBLE_EQ(w.Line(3).line[1], 80.0);
    w.RemoveLine(0, true);
    EXPECT_FALSE(w.FindLine(0));
    w.RemoveLine(9, true); // absent: nothing
    EXPECT_TRUE(w.FindLine(3));
}

QImage render(DrawCrossBorderAlarm &w)
{
    QImage out(w.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    w.render(&out);
    return out;
}

TEST(DrawCrossBorderAlarm, PaintsTheFrameAndOnlyTheCurrentLine)
{
    DrawCrossBorderAlarm w;
    w.SetBackgroundImage(cv::Mat(288, 384, CV_8UC3, cv::Scalar(0, 200, 0)));
    w.AddLine(1, false); // not the current key
    QImage shot = render(w);
    EXPECT_EQ(shot.pixelColor(261, 200), QColor(0, 200, 0));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 200, 0));
    w.SetCurrentLine(1);
    shot = render(w);
    EXPECT_EQ(shot.pixelColor(261, 200).red(), 255);
    EXPECT_EQ(shot.pixelColor(261, 200).green(), 0);
    EXPECT_EQ(shot.pixelColor(100, 200), QColor(0, 200, 0));
    // A frame that is not 8-bit RGB is refused, the old one stays.
    w.SetBackgroundImage(cv::Mat(10, 10, CV_16UC1, cv::Scalar(7)));
    EXPECT_EQ(render(w).pixelColor(100, 200), QColor(0, 200, 0));
}

} // namespace
