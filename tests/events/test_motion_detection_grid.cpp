// The motion-detection grid: the half-open rectangle rule of a drag, the frame-sized mask of
// the marked cells and its outlines.

#include "DialogEvent.h"
#include "DrawMotionDetection.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QTest>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The cells of the pixels of the half-open rectangle, pixel by pixel.
std::set<int> perPixel(QPoint a, QPoint b, double cw, double ch)
{
    std::set<int> out;
    for (int y = std::min(a.y(), b.y()); y < std::max(a.y(), b.y()); ++y)
        for (int x = std::min(a.x(), b.x()); x < std::max(a.x(), b.x()); ++x) {
            const int i = int(std::trunc(y / ch)) * 24 + int(std::trunc(x / cw));
            if (i >= 0 && i < DrawMotionDetection::kCells)
                out.insert(i);
        }
    return out;
}

std::set<int> marked(const DrawMotionDetection &grid)
{
    std::set<int> out;
    for (int i = 0; i < DrawMotionDetection::kCells; ++i)
        if (grid.IsMarked(i))
            out.insert(i);
    return out;
}

// A hidden widget gets its resize event only when shown: it is delivered here at once.
void resizeNow(QWidget &w, QSize size)
{
    const QSize old = w.size();
    w.resize(size);
    QResizeEvent event(size, old);
    QApplication::sendEvent(&w, &event);
}

cv::Mat frame(int w, int h) { return cv::Mat(h, w, CV_8UC3, cv::Scalar(10, 20, 30)); }

} // namespace

TEST(MotionDetectionGrid, MarkRectIsTheHalfOpenPixelRule)
{
    struct Case
    {
        QSize size;
        QPoint a, b;
    };
    const Case cases[] = {
        {{534, 418}, {0, 0}, {533, 417}},   {{534, 418}, {100, 50}, {40, 10}}, {{534, 418}, {22, 23}, {23, 24}},
        {{534, 418}, {22, 0}, {45, 23}},    {{530, 371}, {5, 5}, {5, 300}},    {{530, 371}, {5, 5}, {300, 5}},
        {{530, 371}, {529, 370}, {0, 0}},   {{641, 479}, {26, 26}, {27, 27}},  {{641, 479}, {300, 200}, {301, 478}},
        {{23, 17}, {0, 0}, {22, 16}},       {{23, 17}, {3, 2}, {9, 11}},       {{384, 288}, {15, 15}, {16, 16}},
    };
    for (const Case &c : cases) {
        DrawMotionDetection grid;
        resizeNow(grid, c.size);
        grid.SetAllCells(false, false);
        grid.MarkRect(c.a, c.b);
        const double cw = double(float(c.size.width()) / 24.f), ch = double(float(c.size.height()) / 18.f);
        EXPECT_EQ(marked(grid), perPixel(c.a, c.b, cw, ch))
            << c.size.width() << "x" << c.size.height() << " " << c.a.x() << "," << c.a.y() << " " << c.b.x() << ","
            << c.b.y();
        // Erasing the same rectangle clears exactly those cells.
        grid.SetAllCells(true, false);
        grid.SetEraseMode();
        grid.MarkRect(c.a, c.b);
        EXPECT_EQ(grid.MarkedCount() + int(perPixel(c.a, c.b, cw, ch).size()), DrawMotionDetection::kCells);
    }
}

TEST(MotionDetectionGrid, DragsMarkOnlyInsideAndEqualXOrYOnlyThePressedCell)
{
    DrawMotionDetection grid;
    grid.resize(480, 360); // 20 x 20 cells
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid)) << "not within 5 s";
    EXPECT_EQ(grid.MarkedCount(), DrawMotionDetection::kCells);
    grid.SetAllCells(false, true);
    // Same x as the press: only the pressed cell.
    QTest::mousePress(&grid, Qt::LeftButton, {}, {50, 50});
    QTest::mouseMove(&grid, {50, 200});
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, {50, 200});
    EXPECT_EQ(marked(grid), (std::set<int>{2 * 24 + 2}));
    // Outside the widget nothing; back inside the rectangle again.
    grid.SetAllCells(false, true);
    QTest::mousePress(&grid, Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, {600, 100});
    EXPECT_EQ(marked(grid), (std::set<int>{0}));
    QTest::mousePress(&grid, Qt::LeftButton, {}, {10, 10});
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, {41, 41});
    EXPECT_EQ(marked(grid), (std::set<int>{0, 1, 2, 24, 25, 26, 48, 49, 50}));
    // Erase mode: the press clears only the pressed cell.
    grid.SetAllCells(true, true);
    grid.SetEraseMode();
    QTest::mousePress(&grid, Qt::LeftButton, {}, {470, 350});
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, {470, 350});
    EXPECT_EQ(grid.MarkedCount(), DrawMotionDetection::kCells - 1);
    EXPECT_FALSE(grid.IsMarked(DrawMotionDetection::kCells - 1));
}

TEST(MotionDetectionGrid, MaskOf384x288FillsCellsAndClosesTheSeams)
{
    DrawMotionDetection grid;
    grid.SetBackgroundImage(frame(384, 288));
    grid.SetAllCells(false, false);
    // Two neighbours in the middle, a cell of the last column and one of the last row.
    resizeNow(grid, {384, 288});
    for (QPoint p : {QPoint(10 * 16 + 1, 5 * 16 + 1), QPoint(11 * 16 + 1, 5 * 16 + 1)})
        grid.MarkCellAt(p.x(), p.y());
    grid.MarkCellAt(383, 5 * 16 + 1); // last column, row 5
    grid.MarkCellAt(2 * 16 + 1, 287); // last row, column 2
    grid.BuildMask();
    cv::Mat mask;
    grid.GetMask(mask);
    ASSERT_EQ(mask.size(), cv::Size(384, 288));
    ASSERT_EQ(mask.type(), CV_8UC1);
    // The two neighbours: one 32 x 16 block, the seam at x = 176 closed.
    EXPECT_EQ(cv::countNonZero(mask(cv::Rect(160, 80, 32, 16))), 32 * 16);
    EXPECT_EQ(mask.at<uint8_t>(85, 176), 255);
    EXPECT_EQ(cv::countNonZero(mask(cv::Rect(150, 70, 60, 40))), 32 * 16);
    // The last-column cell is filled 15 x 15 (x 368..382, y 80..94); the closing reaches the
    // frame's edge at x = 383 but leaves its bottom row y = 95 open.
    EXPECT_EQ(cv::countNonZero(mask(cv::Rect(368, 80, 16, 15))), 16 * 15);
    EXPECT_EQ(cv::countNonZero(mask.row(95)), 32);
    // The last-row cell likewise: x 32..46 kept, its right column x = 47 open.
    EXPECT_EQ(cv::countNonZero(mask(cv::Rect(32, 272, 15, 16))), 15 * 16);
    EXPECT_EQ(cv::countNonZero(mask.col(47)), 0);
    EXPECT_EQ(cv::countNonZero(mask), 32 * 16 + 16 * 15 + 15 * 16);

    // The outlines are OpenCV's own contour search on that mask.
    std::vector<std::vector<cv::Point>> want;
    cv::Mat search = mask.clone();
    cv::findContours(search, want, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    EXPECT_EQ(grid.GetContours(), want);
    EXPECT_EQ(grid.GetContours().size(), 3u);
}

TEST(MotionDetectionGrid, AllCellsFillEveryPixelAndNoFrameNoMask)
{
    for (cv::Size size : {cv::Size(384, 288), cv::Size(640, 480)}) {
        DrawMotionDetection grid;
        grid.SetBackgroundImage(frame(size.width, size.height));
        grid.BuildMask();
        cv::Mat mask;
        grid.GetMask(mask);
        ASSERT_EQ(mask.size(), size);
        EXPECT_EQ(cv::countNonZero(mask), size.area()) << size.width;
        ASSERT_EQ(grid.GetContours().size(), 1u);
        // Checkerboard rows at 640 x 480: the one-pixel gaps between 26-pixel cells close.
        grid.SetAllCells(false, false);
        resizeNow(grid, {size.width, size.height});
        grid.MarkRect({0, 0}, {size.width / 2, size.height / 2});
        grid.BuildMask();
        grid.GetMask(mask);
        std::vector<std::vector<cv::Point>> want;
        cv::Mat search = mask.clone();
        cv::findContours(search, want, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
        EXPECT_EQ(grid.GetContours(), want);
        EXPECT_EQ(want.size(), 1u) << "seams left open at " << size.width;
    }
    DrawMotionDetection empty;
    empty.BuildMask();
    cv::Mat mask;
    empty.GetMask(mask);
    EXPECT_TRUE(mask.empty());
    EXPECT_TRUE(empty.GetContours().empty());
}

TEST(MotionDetectionGrid, DialogButtonsDriveTheGrid)
{
    DialogEvent dialog;
    DrawMotionDetection *grid = dialog.MotionGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->objectName(), "_widgetDrawMotionDetection");
    dialog.findChild<QPushButton *>("_btnClearAll")->click();
    EXPECT_EQ(grid->MarkedCount(), 0);
    dialog.findChild<QPushButton *>("_btnDrawAll")->click();
    EXPECT_EQ(grid->MarkedCount(), DrawMotionDetection::kCells);
    dialog.findChild<QRadioButton *>("_radioButtonErase")->click();
    grid->MarkCellAt(1, 1);
    EXPECT_FALSE(grid->IsMarked(0));
    dialog.findChild<QRadioButton *>("_radioButtonDraw")->click();
    grid->MarkCellAt(1, 1);
    EXPECT_TRUE(grid->IsMarked(0));
    // Save builds the mask over the dialog's latest frame.
    dialog.SetBackgroundImage(frame(384, 288));
    int saves = 0;
    QObject::connect(&dialog, &DialogEvent::signal_SaveMotionDetection, [&] { ++saves; });
    dialog.findChild<QPushButton *>("_btnSaveMotionDetection")->click();
    EXPECT_EQ(saves, 1);
    cv::Mat mask;
    grid->GetMask(mask);
    EXPECT_EQ(mask.size(), cv::Size(384, 288));
    EXPECT_EQ(cv::countNonZero(mask), 384 * 288);
}
