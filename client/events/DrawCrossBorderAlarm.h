#pragma once

#include <QMap>
#include <QPoint>
#include <QWidget>

#include <opencv2/core.hpp>

namespace Ui {
class DrawCrossBorderAlarm;
}

// One tripwire line in widget pixels; the second pair of points is kept zero.
struct CrossLineRecord
{
    double line[4] = {0, 0, 0, 0};  // start x, start y, end x, end y
    double secondPair[4] = {0, 0, 0, 0};
    bool endMarkers = false;        // a circle around each end
    int spare = 0;
};
static_assert(sizeof(CrossLineRecord) == 72, "CrossLineRecord keeps its 72 bytes");

// A single tripwire line over a still camera frame: numbered lines, the current one drawn
// over the frame. The mouse is followed but moves no line. GUI thread only.
class DrawCrossBorderAlarm : public QWidget
{
    Q_OBJECT
public:
    explicit DrawCrossBorderAlarm(QWidget *parent = nullptr);
    ~DrawCrossBorderAlarm() override;

    void SetBackgroundImage(const cv::Mat &frame);
    // A new line under `key`: vertical through the middle, from 4/5 of the height up to 1/5.
    // A key already present keeps its line.
    void AddLine(int key, bool repaint);
    void RemoveLine(int key, bool repaint);
    bool FindLine(int key) const { return m_lines.contains(key); }
    CrossLineRecord Line(int key) const { return m_lines.value(key); }
    int CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(int key) { m_currentLine = key; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::DrawCrossBorderAlarm *ui;
    QMap<int, CrossLineRecord> m_lines;
    int m_currentLine = 0;
    cv::Mat m_background;
    QPoint m_pressPoint;
    QPoint m_releasePoint;
};
