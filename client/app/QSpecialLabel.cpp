#include "QSpecialLabel.h"

#include "AppResources.h"
#include "SystemInfo.h"
#include "UiTextTable.h"

#include <QTimer>

#include <algorithm>

namespace {
const char *const kBandNames[6] = {"P0_P50", "P50_P60", "P60_P70", "P70_P80", "P80_P90", "P90_P100"};
}

QSpecialLabel::QSpecialLabel(QWidget *parent)
    : QLabel(parent)
{
    initAppResources();
    m_cpuStyle = bandStyle(Processor, 0);
    m_memoryStyle = bandStyle(Memory, 0);
    m_networkStyle = bandStyle(Network, 0);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &QSpecialLabel::updateMyToolTip);
    m_timer->start(1000);
}

QSpecialLabel::~QSpecialLabel()
{
    m_timer->stop();
}

QString QSpecialLabel::bandStyle(int kind, int band)
{
    if (band < 0 || band > 5)
        return QString();
    QString prefix;
    switch (kind) {
    case Processor: prefix = QStringLiteral("CPU "); break;
    case Memory: prefix = QStringLiteral("RAM "); break;
    case Network: prefix = QStringLiteral("网络 "); break;
    default: return QString();
    }
    return QStringLiteral("QLabel{border-image:url(:/Image/res/顶级导航条/") + prefix
        + QLatin1String(kBandNames[band]) + QStringLiteral(".png)}");
}

int QSpecialLabel::bandFor(int kind, int percent)
{
    if (percent < 0 || percent > 100)
        return -1;
    if (kind == Memory) {
        if (percent < 80)
            return 0;
        return std::min(5, 1 + (percent - 80) / 4);
    }
    if (percent < 50)
        return 0;
    return std::min(5, 1 + (percent - 50) / 10);
}

QString &QSpecialLabel::currentStyle(int kind)
{
    if (kind == Processor)
        return m_cpuStyle;
    if (kind == Memory)
        return m_memoryStyle;
    return m_networkStyle;
}

void QSpecialLabel::setGaugeKind(int kind)
{
    m_kind = kind;
    if (kind == Network || kind == Processor || kind == Memory)
        setStyleSheet(currentStyle(kind));
}

void QSpecialLabel::applyBand(int kind, int percent)
{
    const int band = bandFor(kind, percent);
    if (band < 0)
        return;
    const QString style = bandStyle(kind, band);
    QString &current = currentStyle(kind);
    if (style == current)
        return;
    current = style;
    setStyleSheet(style);
}

void QSpecialLabel::updateMyToolTip()
{
    int n = 0;
    int text = 0;
    switch (m_kind) {
    case Network: {
        const double value = networkLoad();
        if (!(value > 0))
            return;
        n = static_cast<int>(value);
        text = 324; // "Network utilization"
        break;
    }
    case Processor:
        n = static_cast<int>(cpuLoad());
        text = 325; // "CPU utilization"
        break;
    case Memory:
        n = memoryLoad();
        if (n < 0) // the memory status could not be read
            return;
        text = 326; // "Memory utilization"
        break;
    default:
        return;
    }
    m_toolTip = QStringLiteral("%1 %2%").arg(UiTextTable::text(text)).arg(n);
    setToolTip(m_toolTip);
    applyBand(m_kind, n);
}
