/*
 * Keeps a grid of on/off cells over a still picture, lets the mouse change them and turns them
 * into a mask with outlines. Mouse events go through MarkCellAt and MarkRect into m_cells, and
 * paintEvent draws a frame around the marked ones. Marking works in widget pixels through
 * m_cellWidth and m_cellHeight, while BuildMask takes its own cell size from the background, so
 * the mask does not depend on the widget's size. SetBackgroundImage has to come before BuildMask,
 * which otherwise leaves an empty result.
 */
#include "DrawMotionDetection.h"

#include "ui_DrawMotionDetection.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

DrawMotionDetection::DrawMotionDetection(QWidget *parent) : QWidget(parent), ui(new Ui::DrawMotionDetection)
{
    ui->setupUi(this);
    UpdateCellSize();
    // Each key from 0 to 431 is inserted here, so the loops over the map cover the whole grid and
    // counting needs no special case for absent cells. The grid starts fully marked.
    for (int i = 0; i < kCells; ++i)
        m_cells.insert(i, true);
}

DrawMotionDetection::~DrawMotionDetection() { delete ui; }

// The deep copy lets the caller reuse its frame buffer. No repaint is asked for here.
void DrawMotionDetection::SetBackgroundImage(const cv::Mat &frame) { frame.copyTo(m_background); }

void DrawMotionDetection::SetAllCells(bool marked, bool repaint)
{
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        it.value() = marked;
    if (repaint)
        update();
}

int DrawMotionDetection::MarkedCount() const { return int(std::count(m_cells.cbegin(), m_cells.cend(), true)); }

void DrawMotionDetection::UpdateCellSize()
{
    const double w = double(float(width()) / float(kColumns));
    const double h = double(float(height()) / float(kRows));
    // A widget without width or height keeps the last usable cell size.
    if (w > 0 && h > 0) {
        m_cellWidth = w;
        m_cellHeight = h;
    }
}

void DrawMotionDetection::MarkCellAt(int x, int y)
{
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    // Cells are numbered row by row. In a 480 x 360 widget a cell is 20 x 20, so pixel (50, 30) is
    // in column 2, row 1, which is index 26.
    const int index = int(std::trunc(y / m_cellHeight)) * kColumns + int(std::trunc(x / m_cellWidth));
    if (index < 0 || index >= kCells)
        return;
    m_cells[index] = m_mode == 1;
}

void DrawMotionDetection::MarkRect(QPoint from, QPoint to)
{
    const int x0 = std::min(from.x(), to.x()), x1 = std::max(from.x(), to.x());
    const int y0 = std::min(from.y(), to.y()), y1 = std::max(from.y(), to.y());
    // A drag straight along one row or column of pixels spans no area and marks nothing here; the
    // cell under the press was already taken by MarkCellAt.
    if (x0 >= x1 || y0 >= y1 || m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    // Cells narrower than a pixel can be stepped over: only then does every pixel count.
    if (m_cellWidth < 1 || m_cellHeight < 1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                MarkCellAt(x, y);
        return;
    }
    // The cell of a pixel only grows with it, by at most one per pixel: the cells met are
    // the range between those of the rectangle's first and last pixel.
    const int c0 = int(std::trunc(x0 / m_cellWidth)), c1 = int(std::trunc((x1 - 1) / m_cellWidth));
    const int r0 = int(std::trunc(y0 / m_cellHeight)), r1 = int(std::trunc((y1 - 1) / m_cellHeight));
    // With 20-pixel cells, x from 10 to 40 covers columns 0 and 1: the last pixel counted is 39.
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int index = r * kColumns + c;
            if (index >= 0 && index < kCells)
                m_cells[index] = m_mode == 1;
        }
}

bool DrawMotionDetection::insideWidget(QPoint p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() <= width() - 1 && p.y() <= height() - 1;
}

void DrawMotionDetection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The QImage only wraps m_background's memory, row step included, so the frame must stay
    // unchanged while it is drawn. Frames that are not 8-bit with three channels are skipped, and
    // the first channel is shown as red.
    if (!m_background.empty() && m_background.type() == CV_8UC3) {
        const QImage picture(m_background.data, m_background.cols, m_background.rows, int(m_background.step),
                             QImage::Format_RGB888);
        painter.drawImage(rect(), picture, picture.rect());
    }
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!it.value())
            continue;
        const int column = it.key() % kColumns, row = it.key() / kColumns;
        painter.drawRect(int(m_cellWidth * column), int(m_cellHeight * row), int(m_cellWidth), int(m_cellHeight));
    }
}

void DrawMotionDetection::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // This point stays the fixed corner of the whole drag; the moves do not advance it.
    m_pressPoint = event->pos();
    MarkCellAt(m_pressPoint.x(), m_pressPoint.y());
    update();
}

void DrawMotionDetection::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Each move applies the full rectangle from the press point again. Cells covered earlier keep
    // their new state when the pointer goes back, so a drag can only add to what it changed.
    if (event->pos() != m_pressPoint && insideWidget(event->pos()))
        MarkRect(m_pressPoint, event->pos());
    update();
}

void DrawMotionDetection::mouseReleaseEvent(QMouseEvent *event)
{
    m_currentPoint = event->pos();
    // The release point is applied as well, because the last move event may have come from an
    // earlier position.
    if (m_currentPoint != m_pressPoint && insideWidget(m_currentPoint))
        MarkRect(m_pressPoint, m_currentPoint);
    update();
    QWidget::mouseReleaseEvent(event);
}

void DrawMotionDetection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateCellSize();
}

void DrawMotionDetection::BuildMask()
{
    m_contours.clear();
    // Without a background there is no frame size to build for, so an earlier mask is dropped too
    // instead of being handed out again.
    if (m_background.empty()) {
        m_mask.release();
        return;
    }
    const int width = m_background.cols, height = m_background.rows;
    cv::Mat mask(height, width, CV_8UC1, cv::Scalar(0));
    const float fw = float(width) / float(kColumns), fh = float(height) / float(kRows);
    // Cell sizes are cut to whole pixels while positions are cut from the exact product. In a
    // 640-pixel frame a cell is 26.67 wide: column 1 fills pixels 26 to 51 and column 2 starts at
    // 53, leaving pixel 52 empty.
    const int w = int(fw), h = int(fh);
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!it.value())
            continue;
        const int x = int(fw * float(it.key() % kColumns)), y = int(fh * float(it.key() / kColumns));
        if (x < 0 || x >= width || y < 0 || y >= height)
            continue;
        // A cell that would reach the frame's edge is filled one pixel smaller.
        if (x + w < width && y + h < height)
            mask(cv::Rect(x, y, w, h)).setTo(255);
        else if (x + w - 1 < width && y + h - 1 < height && w > 1 && h > 1)
            mask(cv::Rect(x, y, w - 1, h - 1)).setTo(255);
    }
    // The 7 x 7 closing fills those one-pixel gaps, so neighbouring marked cells become one area
    // with one outline.
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7), cv::Point(3, 3));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, kernel, cv::Point(3, 3), 1, cv::BORDER_CONSTANT,
                     cv::morphologyDefaultBorderValue());
    mask.copyTo(m_mask);
    // RETR_LIST also returns the outlines of holes, without telling them from outer ones.
    // CHAIN_APPROX_SIMPLE keeps just the end points of straight runs, so a lone rectangular cell
    // gives four points.
    cv::findContours(mask, m_contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
}
