#pragma once

#include "HandleGraphicsObject.h"

#include <QGraphicsProxyWidget>
#include <QRectF>

// The frame of a report item: embeds the item's widget in the scene, outlines it, reports
// its kind by the widget's class (5 text box; the other content kinds come with their
// widgets; -1 any other), carries four corner handles (the bottom-right one sizes the
// item) and routes the item's menu and drops.
class ReportGraphicsProxyWidget : public QGraphicsProxyWidget
{
    Q_OBJECT
public:
    ReportGraphicsProxyWidget();
    ~ReportGraphicsProxyWidget() override;

    int type() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QRectF boundingRect() const override;

    // The item's rectangle in the parent's coordinates.
    void SetItemRect(const QRectF &rect);
    QRectF GetItemRect() const;
    QRectF ItemRect() const { return m_itemRect; }

    void SetContentWidget(QWidget *content) { m_content = content; }
    QWidget *ContentWidget() const { return m_content; }

    void LoadFromFile(const QString &path);
    void OpenInEditor();
    int GetFontSize() const;
    void SetFontSize(int pixelSize);

    HandleGraphicsObject *TopLeftHandle() { return &m_topLeft; }
    HandleGraphicsObject *TopRightHandle() { return &m_topRight; }
    HandleGraphicsObject *BottomLeftHandle() { return &m_bottomLeft; }
    HandleGraphicsObject *BottomRightHandle() { return &m_bottomRight; }

public slots:
    void topLeftWillMove(QPointF p);
    void topRightWillMove(QPointF p);
    void bottomLeftWillMove(QPointF p);
    void bottomRightWillMove(QPointF p);
    void topLeftHasMoved();
    void topRightHasMoved();
    void bottomLeftHasMoved();
    void bottomRightHasMoved();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;

private:
    QRectF SceneRectToFrame(const QPointF &a, const QPointF &b) const;
    void PutHandles(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    void ResizeToItemRect();

    HandleGraphicsObject m_topLeft;
    HandleGraphicsObject m_topRight;
    HandleGraphicsObject m_bottomLeft;
    HandleGraphicsObject m_bottomRight;
    bool m_handlesLocked = false;
    QRectF m_itemRect;
    QWidget *m_content = nullptr;
};
