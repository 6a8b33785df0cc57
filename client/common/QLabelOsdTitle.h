#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>

// The draggable title label of the camera OSD settings: it moves only strictly inside its
// move region and converts between its position and coordinates in the camera picture.
class QLabelOsdTitle : public QLabel
{
    Q_OBJECT
public:
    explicit QLabelOsdTitle(QWidget *parent = nullptr);

    void setMoveRegion(int left, int top, int right, int bottom);
    QRect moveRegion() const { return m_moveRegion; }
    void moveToImagePos(int x, int y);
    QPoint imagePos() const;
    void SetOriImgSize(const QSize &size);
    QSize oriImgSize() const { return m_imageSize; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragOffset;
    QRect m_moveRegion;
    QSize m_imageSize {384, 288};
};
