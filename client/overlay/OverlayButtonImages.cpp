/*
 * Paints a button's whole face at run time in place of its style's drawing. install attaches an
 * event filter that tracks the pointer in m_hover and requests repaints. On each paint event the
 * filter asks state() for the current look, has picture() render plate, rim and glyph at the
 * button's size, and swallows the event. No picture is cached, so a resized button is right at its
 * next paint.
 */
#include "OverlayButtonImages.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Sizes and offsets are fractions of the shorter side, measured from the centre, so a glyph keeps
// its proportions in a button that is not square. A 24 by 24 button leaves an inner square of 19,
// which gives a pen width of 1.9; the 1.5 minimum keeps strokes visible on small buttons.
void drawGlyph(QPainter &p, OverlayButtonImages::Glyph glyph, const QRectF &r, const QColor &ink)
{
    const double s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPen pen(ink, std::max(1.5, s / 10.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case OverlayButtonImages::Snapshot: {
        // Camera body with a raised viewfinder and a lens.
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF body(c.x() - 0.36 * s, c.y() - 0.2 * s, 0.72 * s, 0.48 * s);
        p.drawRoundedRect(body, 0.06 * s, 0.06 * s);
        p.drawLine(QPointF(c.x() - 0.14 * s, body.top()), QPointF(c.x() - 0.08 * s, body.top() - 0.1 * s));
        p.drawLine(QPointF(c.x() - 0.08 * s, body.top() - 0.1 * s), QPointF(c.x() + 0.08 * s, body.top() - 0.1 * s));
        p.drawLine(QPointF(c.x() + 0.08 * s, body.top() - 0.1 * s), QPointF(c.x() + 0.14 * s, body.top()));
        p.setBrush(ink);
        p.drawEllipse(QPointF(c.x(), body.center().y()), 0.11 * s, 0.11 * s);
        break;
    }
    case OverlayButtonImages::Record:
        p.setPen(QPen(ink, std::max(1.0, s / 16.0)));
        p.setBrush(QColor(230, 0, 0));
        p.drawEllipse(c, 0.3 * s, 0.3 * s);
        break;
    case OverlayButtonImages::StopRecord:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(c.x() - 0.24 * s, c.y() - 0.24 * s, 0.48 * s, 0.48 * s), 0.04 * s, 0.04 * s);
        break;
    case OverlayButtonImages::Close:
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - 0.22 * s, c.y() - 0.22 * s), QPointF(c.x() + 0.22 * s, c.y() + 0.22 * s));
        p.drawLine(QPointF(c.x() + 0.22 * s, c.y() - 0.22 * s), QPointF(c.x() - 0.22 * s, c.y() + 0.22 * s));
        break;
    }
}

} // namespace

QPixmap OverlayButtonImages::picture(Glyph glyph, State state, QSize size)
{
    // At least one pixel each way, since a painter cannot open on an empty pixmap.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel rim on pixels, so it stays sharp and is not cut off
    // at the edge.
    QRectF r = QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Dark plate over the video, lighter under the pointer, darker and sunk while pressed.
    const QColor plate = state == Hover ? QColor(90, 90, 90, 210) : state == Pressed ? QColor(15, 15, 15, 230)
                                                                                      : QColor(40, 40, 40, 160);
    const QColor rim = state == Hover ? QColor(255, 255, 255) : QColor(170, 170, 170);
    p.setPen(QPen(rim, 1.0));
    p.setBrush(plate);
    p.drawRoundedRect(r, 3, 3);
    const QColor ink = state == Pressed ? QColor(190, 190, 190) : QColor(255, 255, 255);
    QRectF inner = r.adjusted(2, 2, -2, -2);
    // The glyph moves one pixel right and down while the plate stays, which makes the button look
    // sunk.
    if (state == Pressed)
        inner.translate(1, 1);
    drawGlyph(p, glyph, inner, ink);
    return pm;
}

OverlayButtonImages::OverlayButtonImages(QAbstractButton *button, Glyph glyph)
    : QObject(button), m_button(button), m_glyph(glyph)
{
}

OverlayButtonImages *OverlayButtonImages::install(QAbstractButton *button, Glyph glyph)
{
    // The button is the parent and deletes the filter with itself; callers need not keep the
    // result.
    auto *images = new OverlayButtonImages(button, glyph);
    button->setText(QString());
    // Without this attribute the widget gets no HoverEnter and HoverLeave events.
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(images);
    button->update();
    return images;
}

OverlayButtonImages::State OverlayButtonImages::state() const
{
    // Down is tested first, as a pressed button normally has the pointer over it too.
    if (m_button->isDown())
        return Pressed;
    // underMouse covers a pointer that was already over the button when the filter was installed
    // and so sent no enter event.
    return m_hover || m_button->underMouse() ? Hover : Normal;
}

bool OverlayButtonImages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        m_hover = true;
        m_button->update();
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        m_hover = false;
        m_button->update();
        break;
    case QEvent::Paint: {
        QPainter p(m_button);
        p.drawPixmap(m_button->rect(), picture(m_glyph, state(), m_button->size()));
        // True stops the event here; otherwise the button would paint its own face over the
        // picture.
        return true;
    }
    default:
        break;
    }
    // Everything except painting still reaches the button, so clicks and keys work as usual.
    return false;
}
