/*
 * Draws a ring of bars in paintEvent and animates it by moving one index, m_currentCounter, on
 * each timer tick. start() shows the widget and runs the timer, rotate() advances the index and
 * asks for a repaint, and stop() hides the widget and halts the timer. Setters that change the
 * geometry also resize the widget, and those that change the speed or bar count also recompute the
 * timer interval. The other setters only store a value, which shows at the next repaint.
 */
#include "WaitingSpinnerWidget.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent), m_centerOnParent(centerOnParent), m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    initialize();
}

WaitingSpinnerWidget::WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent, bool centerOnParent,
                                           bool disableParentWhenSpinning)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_centerOnParent(centerOnParent),
      m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
    initialize();
}

// Both constructors end here. The timer must exist before updateTimer(), which dereferences it.
// The explicit hide() keeps the spinner from appearing along with its parent before start().
void WaitingSpinnerWidget::initialize()
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    hide();
}

int WaitingSpinnerWidget::timerInterval() const
{
    return m_timer->interval();
}

void WaitingSpinnerWidget::setColor(const QColor &color)
{
    m_color = color;
}

void WaitingSpinnerWidget::setRoundness(qreal roundness)
{
    // Clamped because paintEvent passes it as a Qt::RelativeSize radius, a percentage from 0 to
    // 100.
    m_roundness = std::max(0.0, std::min(100.0, roundness));
}

void WaitingSpinnerWidget::setMinTrailOpacity(qreal minTrailOpacity)
{
    m_minTrailOpacity = minTrailOpacity;
}

void WaitingSpinnerWidget::setTrailFadePercent(qreal trail)
{
    m_trailFadePercent = trail;
}

void WaitingSpinnerWidget::setRevolutionsPerSecond(qreal revolutionsPerSecond)
{
    m_revolutionsPerSecond = revolutionsPerSecond;
    updateTimer();
}

void WaitingSpinnerWidget::setLineCount(int lines)
{
    m_lineCount = lines;
    // The old index could lie beyond a smaller new count.
    m_currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = radius;
    updateSize();
}

void WaitingSpinnerWidget::updateSize()
{
    const int size = (m_innerRadius + m_lineLength) * 2;
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer()
{
    // One tick moves one bar, so a turn takes m_lineCount ticks. 12 bars at 1 turn per second give
    // int(83.33) = 83 ms. Both factors must be positive.
    m_timer->setInterval(int(1000.0 / (double(m_lineCount) * m_revolutionsPerSecond)));
}

void WaitingSpinnerWidget::updatePosition()
{
    if (parentWidget() && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    m_isSpinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // A repeated start() leaves a running animation where it is instead of jumping back to bar 0.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    m_isSpinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::rotate()
{
    ++m_currentCounter;
    if (m_currentCounter >= m_lineCount)
        m_currentCounter = 0;
    update();
}

QColor WaitingSpinnerWidget::currentLineColor(int distance, int totalLines, qreal trailFadePerc, qreal minOpacity,
                                              QColor color)
{
    if (distance == 0)
        return color;
    const qreal minAlphaF = minOpacity / 100.0;
    // With 12 bars, a fade of 70 and a minimum of 15, the threshold is ceil(7.7) = 8 and an opaque
    // colour loses 0.85 / 9, about 0.094, per step: distance 4 gets about 0.62, distance 8 about
    // 0.24, and 9 to 11 get 0.15. The + 1 below also avoids dividing by zero when the threshold is
    // 0.
    const int distanceThreshold = int(std::ceil((totalLines - 1) * trailFadePerc / 100.0));
    if (distance > distanceThreshold) {
        color.setAlphaF(minAlphaF);
    } else {
        const qreal alphaDiff = color.alphaF() - minAlphaF;
        const qreal gradient = alphaDiff / qreal(distanceThreshold + 1);
        qreal resultAlpha = color.alphaF() - gradient * distance;
        resultAlpha = std::min(1.0, std::max(0.0, resultAlpha));
        color.setAlphaF(resultAlpha);
    }
    return color;
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    // Repeated on each paint, so a running spinner follows a resized parent.
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_currentCounter >= m_lineCount)
        m_currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_lineCount; ++i) {
        painter.save();
        // Origin to the ring's centre, turn to bar i, then out by the inner radius: the bar can
        // then be drawn along the x axis.
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * qreal(i) / qreal(m_lineCount));
        painter.translate(m_innerRadius, 0);
        int distance = m_currentCounter - i;
        // Wraps round the ring: with 20 bars, the bright one at 2 and i = 5, the distance is -3 +
        // 20 = 17.
        if (distance < 0)
            distance += m_lineCount;
        painter.setBrush(currentLineColor(distance, m_lineCount, m_trailFadePercent, m_minTrailOpacity, m_color));
        painter.drawRoundedRect(QRect(0, -m_lineWidth / 2, m_lineLength, m_lineWidth), m_roundness, m_roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}
