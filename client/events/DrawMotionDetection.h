#pragma once

#include <QMap>
#include <QPoint>
#include <QWidget>

#include <opencv2/core.hpp>

#include <vector>

namespace Ui {
class DrawMotionDetection;
}

// The motion-detection grid over a still frame: 24 x 18 cells the operator marks or clears by
// dragging (draw or erase mode), turned on save into a frame-sized mask and the outlines of
// the marked areas. The result stays in the client. GUI thread only.
class DrawMotionDetection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 18;
    static constexpr int kCells = kColumns * kRows;

    explicit DrawMotionDetection(QWidget *parent = nullptr);
    ~DrawMotionDetection() override;

    void SetBackgroundImage(const cv::Mat &frame);
    void SetDrawMode() { m_mode = 1; }
    void SetEraseMode() { m_mode = 0; }
    void SetAllCells(bool marked, bool repaint);
    void BuildMask();
    void GetMask(cv::Mat &out) const { m_mask.copyTo(out); }
    std::vector<std::vector<cv::Point>> GetContours() const { return m_contours; }

    bool IsMarked(int index) const { return m_cells.value(index, false); }
    int MarkedCount() const;
    // Marks (draw mode) or clears the cells meeting the half-open pixel rectangle spanned by
    // the two points: their right column and bottom row are left out.
    void MarkRect(QPoint from, QPoint to);
    void MarkCellAt(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateCellSize();
    bool insideWidget(QPoint p) const;

    Ui::DrawMotionDetection *ui;
    QMap<int, bool> m_cells;
    double m_cellWidth = 0;
    double m_cellHeight = 0;
    int m_mode = 1;
    QPoint m_pressPoint;
    QPoint m_currentPoint;
    cv::Mat m_background;
    cv::Mat m_mask;
    std::vector<std::vector<cv::Point>> m_contours;
};
