/*
 * Declares the widget that joins a background image, a list of shapes and the selection among
 * them. The two lists are public because the mouse tools edit them in place, and the slots only
 * switch the shared current tool.
 */
#pragma once
// A picture with drawing objects over it that the current tool creates, selects, moves
// and reshapes with the mouse.
#include "DspRecords.h"

#include <QImage>
#include <QList>
#include <QWidget>

class CDrawObj;

class CDrawView : public QWidget
{
    Q_OBJECT
public:
    explicit CDrawView(QWidget *parent = nullptr);
    ~CDrawView() override;

    virtual bool IsObjectSelected(CDrawObj *object);

    void SetBackgroundImage(const QImage &image);
    const QImage &backgroundImage() const { return m_background; }
    void SelectObject(CDrawObj *object, bool add);
    CDrawObj *ObjectAtPoint(QPoint point);
    void DeleteAllObjects();
    void LoadMarkerPolygons(const MT_POLYGON *records, int count, QSize cameraSize);

    // Holds pointers that are also in m_drawObjects; an object being destroyed has to leave both
    // lists.
    QList<CDrawObj *> m_selection;
    // Back-to-front painting order; what is still listed is destroyed with the view.
    QList<CDrawObj *> m_drawObjects;

public slots:
    void OnDrawSelect();
    void OnDrawPoint();
    void OnDrawRect();
    void OnDrawLine();
    void OnDrawPolygon();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void destroyObjects();

    // A private copy of the picture, stretched over the whole widget; while null, plain grey is
    // painted instead.
    QImage m_background;
};
