/*
 * Declares the spinner's settings, its start and stop slots and the state that its painting reads.
 * The defaults make a usable spinner, and a setting can be changed while it spins. The widget
 * sizes itself from the inner radius and bar length, so callers set those rather than a size.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A self-drawn busy indicator: a ring of rounded bars, one fully opaque and the bars behind
// it fading, the bright bar stepping along the ring on a timer.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    WaitingSpinnerWidget(QWidget *parent = nullptr, bool centerOnParent = true, bool disableParentWhenSpinning = true);
    // Makes the spinner a frameless, translucent window of its own with the given modality, where
    // the other constructor makes a plain child widget.
    WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent = nullptr, bool centerOnParent = true,
                         bool disableParentWhenSpinning = true);

    QColor color() const { return m_color; }
    qreal roundness() const { return m_roundness; }
    qreal minTrailOpacity() const { return m_minTrailOpacity; }
    qreal trailFadePercent() const { return m_trailFadePercent; }
    qreal revolutionsPerSecond() const { return m_revolutionsPerSecond; }
    int lineCount() const { return m_lineCount; }
    int lineLength() const { return m_lineLength; }
    int lineWidth() const { return m_lineWidth; }
    int innerRadius() const { return m_innerRadius; }
    // Follows start() and stop() alone, not whether the widget can be seen.
    bool isSpinning() const { return m_isSpinning; }
    int currentLine() const { return m_currentCounter; }
    // Whole milliseconds per step, rounded down.
    int timerInterval() const;

    void setColor(const QColor &color);
    void setRoundness(qreal roundness);
    void setMinTrailOpacity(qreal minTrailOpacity);
    void setTrailFadePercent(qreal trail);
    void setRevolutionsPerSecond(qreal revolutionsPerSecond);
    void setLineCount(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    // Colour of the bar `distance` steps behind the bright one.
    static QColor currentLineColor(int distance, int totalLines, qreal trailFadePerc, qreal minOpacity, QColor color);

public slots:
    void start();
    void stop();
    // Driven by the timer; one call moves the bright bar one place and wraps after the last.
    void rotate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initialize();
    void updateSize();
    void updateTimer();
    void updatePosition();

    QColor m_color = Qt::black;
    qreal m_roundness = 100.0;
    qreal m_minTrailOpacity = 3.14159265358979323846;
    qreal m_trailFadePercent = 80.0;
    qreal m_revolutionsPerSecond = 1.57079632679489661923;
    int m_lineCount = 20;
    int m_lineLength = 10;
    int m_lineWidth = 2;
    int m_innerRadius = 10;
    // Created in initialize() as a child of this widget, which therefore deletes it.
    QTimer *m_timer = nullptr;
    bool m_centerOnParent;
    bool m_disableParentWhenSpinning;
    // Index of the bright bar, from 0 to m_lineCount - 1.
    int m_currentCounter = 0;
    bool m_isSpinning = false;
};
