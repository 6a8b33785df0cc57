#pragma once

#include <QWidget>

// The strip that carries the palette range handles and reports its resizes.
class PaletteHistogramStrip : public QWidget
{
    Q_OBJECT
public:
    explicit PaletteHistogramStrip(QWidget *parent = nullptr);

signals:
    void signal_SetStallRange(float max, float min);
    void resizeSignal(QSize oldSize, QSize newSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
