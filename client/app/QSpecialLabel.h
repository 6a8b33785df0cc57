#pragma once

#include <QLabel>
#include <QString>

class QTimer;

// A title-bar gauge: a picture chosen from six bands of a percentage sampled once a second,
// with the percentage in words as its tool tip. Kind 1 network, 2 processor, 3 memory.
class QSpecialLabel : public QLabel
{
    Q_OBJECT
public:
    enum Kind { None = 0, Network = 1, Processor = 2, Memory = 3 };

    explicit QSpecialLabel(QWidget *parent = nullptr);
    ~QSpecialLabel() override;

    void setGaugeKind(int kind);
    int gaugeKind() const { return m_kind; }

    // The band a reading selects (0 to 5), -1 for none; memory has its own limits.
    static int bandFor(int kind, int percent);
    // "QLabel{border-image:url(:/Image/res/顶级导航条/<picture>)}" of a kind's band.
    static QString bandStyle(int kind, int band);

    QTimer *timer() const { return m_timer; }

public slots:
    void updateMyToolTip();

private:
    void applyBand(int kind, int percent);
    QString &currentStyle(int kind);

    int m_kind = None;
    QTimer *m_timer = nullptr;
    QString m_toolTip;
    QString m_cpuStyle;
    QString m_memoryStyle;
    QString m_networkStyle;
};
