#include "QGraphicsItemSmallTriangle.h"

#include "CommonResources.h"

#include <QImage>
#include <QPainter>

namespace {
// The two marker pictures, shared by every item and loaded on first use.
const QImage &markerImage(bool minimum)
{
    static const QImage images[2] = {
        (initCommonResources(), QImage(QStringLiteral(":/Image/res/韩/redArrowV3.png"))),
        QImage(QStringLiteral(":/Image/res/韩/blueArrowV3_2.png")),
    };
    return images[minimum ? 1 : 0];
}
}

QGraphicsItemSmallTriangle::QGraphicsItemSmallTriangle() = default;

void QGraphicsItemSmallTriangle::setMaxMarker()
{
    // The bounding rectangle changes with the kind; the scene must hear of it first.
    if (m_minMarker)
        prepareGeometryChange();
    m_minMarker = false;
}

void QGraphicsItemSmallTriangle::setMinMarker()
{
    if (!m_minMarker)
        prepareGeometryChange();
    m_minMarker = true;
}

int QGraphicsItemSmallTriangle::type() const
{
    return 5;
}

QRectF QGraphicsItemSmallTriangle::boundingRect() const
{
    return m_minMarker ? QRectF(-8, -16, 16, 16) : QRectF(-8, 0, 16, 16);
}

void QGraphicsItemSmallTriangle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = boundingRect();
    const QRect target(qRound(r.left()), qRound(r.top()), qRound(r.width()), qRound(r.height()));
    painter->drawImage(target, markerImage(m_minMarker));
}
