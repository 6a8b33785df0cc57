#pragma once
// Draws a polygon one click per vertex; a double-click, a press on the first vertex or the
// tenth release finishes it.
#include "CSelectTool.h"

#include <QPointer>

class CDrawPoly;

class CPolyTool : public CSelectTool
{
public:
    static constexpr int kMaxVertices = 10;
    CPolyTool();

    void MousePress(CDrawView *view, QMouseEvent *event) override;
    void MouseRelease(CDrawView *view, QMouseEvent *event) override;
    void MouseDoubleClick(CDrawView *view, QMouseEvent *event) override;
    void MouseMove(CDrawView *view, QMouseEvent *event) override;
    void Cancel() override;

    CDrawPoly *polygon() const { return m_pDrawObj; }
    // A view that empties or ends forgets the polygon it was showing, so no tool keeps it.
    void ForgetView(const CDrawView *view);


private:
    void finish(CDrawView *view, bool dropAlways);

    CDrawPoly *m_pDrawObj = nullptr;
    const CDrawView *m_view = nullptr;
};
