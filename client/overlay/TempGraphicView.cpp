/*
 * Plots temperature readings as scrolling lines, one series per column name. updateSeries appends
 * a point to each column's series, drops series whose column is gone and widens the value axis
 * through takeValue; a timer moves the time axis independently. The limits m_seenMin and m_seenMax
 * are kept in Celsius and converted when shown, while points are stored in the display unit.
 * Clearing the curves also resets the range.
 */
#include "TempGraphicView.h"

#include "DlgOptions.h"
#include "OwnedDialog.h"
#include "TempUnits.h"
#include "UiTextTable.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QGraphicsLayout>
#include <QMenu>
#include <QSet>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using namespace QtCharts;

// The view owns the chart once setChart is called, the chart owns both axes once they are added,
// and the menu is a child of the view, so the destructor has nothing to delete.
TempGraphicView::TempGraphicView(QWidget *parent)
    : QChartView(parent), m_chart(new QChart), m_timeAxis(new QDateTimeAxis), m_valueAxis(new QValueAxis),
      m_menu(new QMenu(this))
{
    // Point times are milliseconds since the epoch, the scale QDateTimeAxis uses. updateTimeAxis
    // reads the system clock instead, so replacing this function does not move the axis.
    now = [] { return QDateTime::currentMSecsSinceEpoch(); };

    m_chart->setBackgroundBrush(QColor(49, 49, 49));
    // The chart sits in a short strip: no rounded frame and slim margins leave the plot its height.
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(4, 2, 4, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    QFont small = m_chart->font();
    small.setPixelSize(10);
    m_chart->legend()->setFont(small);
    m_chart->setTitleBrush(Qt::white);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->legend()->setLabelColor(Qt::white);

    m_timeAxis->setFormat(m_timeFormat);
    m_timeAxis->setTickCount(8);
    // A starting range that lasts until the first timer tick. The literals are parsed with
    // m_timeFormat, so a changed format must still fit them.
    m_axisStart = QDateTime(QDate::currentDate(), QTime::fromString(QStringLiteral("00:00:00"), m_timeFormat));
    m_axisEnd = QDateTime(QDate::currentDate(), QTime::fromString(QStringLiteral("00:03:00"), m_timeFormat));
    m_timeAxis->setRange(m_axisStart, m_axisEnd);
    m_timeAxis->setLabelsColor(Qt::white);
    m_timeAxis->setLabelsFont(small);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);

    m_valueAxis->setLabelFormat(QStringLiteral("%d"));
    const int unit = GetTempUnit();
    m_valueAxis->setRange(CelsiusToUnit(float(m_defaultMin), unit), CelsiusToUnit(float(m_defaultMax), unit));
    m_valueAxis->setLabelsColor(Qt::white);
    m_valueAxis->setLabelsFont(small);
    m_valueAxis->setTitleFont(small);
    m_valueAxis->setTitleBrush(Qt::white);
    m_valueAxis->setShadesBrush(QColor(90, 90, 90));
    m_valueAxis->setShadesVisible(true);
    m_chart->addAxis(m_valueAxis, Qt::AlignRight);

    setChart(m_chart);
    setRenderHint(QPainter::Antialiasing);
    if (scene())
        scene()->setBackgroundBrush(QColor(49, 49, 49));

    connect(&m_timer, &QTimer::timeout, this, &TempGraphicView::updateTimeAxis);
    m_timer.start(300);

    m_menu->addAction(UiTextTable::text(339), this, &TempGraphicView::slot_copyImageAction); // "Copy image"
    m_menu->addAction(UiTextTable::text(340), this, &TempGraphicView::slot_copyData);        // "Copy data"
    m_menu->addAction(UiTextTable::text(179), this, &TempGraphicView::slot_option);          // "Options"
    m_menu->addSeparator();
    m_menu->addAction(UiTextTable::text(341), this, &TempGraphicView::slot_clearData); // "Clear"
}

TempGraphicView::~TempGraphicView() = default;

void TempGraphicView::updateTimeAxis()
{
    m_axisEnd = QDateTime::currentDateTime();
    // At 12:05:00 the axis runs from 12:02:00. Older points scroll out of sight but stay in their
    // series, and so in dataText, until the point limit pushes them out.
    m_axisStart = m_axisEnd.addSecs(-180);
    m_timeAxis->setRange(m_axisStart, m_axisEnd);
}

// Takes Celsius and reads the display unit on each call, so the axis follows a change of unit the
// next time a range is shown.
void TempGraphicView::showRange(double minC, double maxC)
{
    const int unit = GetTempUnit();
    m_valueAxis->setRange(CelsiusToUnit(float(minC), unit), CelsiusToUnit(float(maxC), unit));
}

void TempGraphicView::resetRange()
{
    showRange(m_defaultMin, m_defaultMax);
    m_manualRange = false;
    // -500 stands for "no value yet"; it lies below absolute zero, so no real Celsius reading can
    // be mistaken for it.
    m_seenMin = -500.0;
    m_seenMax = -500.0;
}

// The automatic range grows but does not shrink until resetRange. With the margin of 5, a first
// value of 20 gives 15 to 25; 24 then changes nothing, and 26 raises the top to 31. The margin
// keeps the axis from shifting at every small rise.
void TempGraphicView::takeValue(double v)
{
    if (m_manualRange)
        return;
    if (m_seenMin < -499.0 && m_seenMax < -499.0) {
        m_seenMin = v - m_margin;
        m_seenMax = v + m_margin;
    } else {
        if (v > m_seenMax)
            m_seenMax = v + m_margin;
        if (v < m_seenMin)
            m_seenMin = v - m_margin;
    }
    showRange(m_seenMin, m_seenMax);
}

void TempGraphicView::updateSeries(int window, const QList<ValueColumn> &columns, int unit)
{
    Q_UNUSED(unit)
    if (window != m_windowId) {
        // Curves of two windows must not mix; the clearing also ends a range set by hand for the
        // former window.
        slot_clearData();
        m_windowId = window;
    }
    const int displayUnit = GetTempUnit();
    if (!columns.isEmpty()) {
        // Renews the allowance for one empty update: the first empty one after data only lowers it
        // to 0, the second in a row clears the curves.
        m_emptyUpdates = 1;
        const QList<QAbstractSeries *> before = m_chart->series();
        QSet<QString> present;
        // One time for the whole update, so the points of all columns line up.
        const qint64 t = now();
        for (const ValueColumn &c : columns) {
            present.insert(c.name);
            takeValue(c.value);
            const qreal y = CelsiusToUnit(c.value, displayUnit);
            QLineSeries *found = nullptr;
            // The name is the key and the list is read afresh for each column, so a second column
            // of the same name adds to the series just made.
            for (QAbstractSeries *s : m_chart->series())
                if (s->name() == c.name) {
                    found = static_cast<QLineSeries *>(s);
                    break;
                }
            if (found) {
                // With a limit of 3000 the 3001st point pushes out the oldest.
                found->append(qreal(t), y);
                if (found->count() > m_pointLimit)
                    found->remove(0);
            } else {
                auto *series = new QLineSeries;
                series->setName(c.name);
                series->append(qreal(t), y);
                m_chart->addSeries(series);
                // Axes can be attached only after addSeries, because series and axis must belong
                // to the same chart.
                series->attachAxis(m_timeAxis);
                series->attachAxis(m_valueAxis);
            }
        }
        for (QAbstractSeries *s : before)
            if (!present.contains(s->name())) {
                // removeSeries hands ownership back, so the series has to be deleted here. The
                // loop walks the list taken earlier, which the removal does not alter.
                m_chart->removeSeries(s);
                delete s;
            }
    } else if (m_emptyUpdates < 1) {
        slot_clearData();
    } else {
        --m_emptyUpdates;
    }
    // The values are in the program's display unit, so the title names that unit.
    const QString title = TempUnitSymbol(displayUnit);
    if (m_valueAxis->titleText() != title)
        m_valueAxis->setTitleText(title);
}

void TempGraphicView::slot_clearData()
{
    const QList<QAbstractSeries *> all = m_chart->series();
    for (QAbstractSeries *s : all) {
        m_chart->removeSeries(s);
        delete s;
    }
    resetRange();
}

void TempGraphicView::slot_copyImageAction()
{
    QApplication::clipboard()->setPixmap(grab());
}

// Writes a line of all series names, then a block per series with its point count, a heading and
// one row per point. Values appear as they were plotted, with two decimals: 21.5 becomes 21.50.
QString TempGraphicView::dataText() const
{
    const QList<QAbstractSeries *> all = m_chart->series();
    if (all.isEmpty())
        return QString();
    QString text;
    for (QAbstractSeries *s : all)
        text += s->name() + QLatin1Char(' ');
    text += QStringLiteral("\n\n");
    for (QAbstractSeries *s : all) {
        auto *series = static_cast<QLineSeries *>(s);
        const QVector<QPointF> points = series->pointsVector();
        text += series->name() + QLatin1Char('\t') + QString::number(points.size()) +
                UiTextTable::text(342) + QLatin1Char('\n'); // "temp. measuring point(s)"
        text += UiTextTable::text(343) + QStringLiteral("\t\t") + UiTextTable::text(344) +
                QLatin1Char('\n'); // "Data and time", "Temp. value"
        for (const QPointF &p : points) {
            text += QDateTime::fromMSecsSinceEpoch(qint64(p.x())).toString(QStringLiteral("yyyy/MM/dd-hh:mm:ss")) +
                    QStringLiteral("\t\t") + QString::number(p.y(), 'f', 2) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void TempGraphicView::slot_copyData()
{
    const QString text = dataText();
    // With no series the text is empty and the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TempGraphicView::slot_option()
{
    qDebug() << "slot_option";
    // A set runOptions answers before returning, so the dialog can live on the stack; otherwise it
    // is allocated and applyOptions waits for accepted.
    if (runOptions) {
        DlgOptions dlg(this);
        dlg.setPointCount(m_pointLimit);
        dlg.setYRange(m_manualRange, float(m_valueAxis->max()), float(m_valueAxis->min()));
        if (runOptions(dlg))
            applyOptions(dlg);
        return;
    }
    auto *dlg = new DlgOptions;
    dlg->setPointCount(m_pointLimit);
    dlg->setYRange(m_manualRange, float(m_valueAxis->max()), float(m_valueAxis->min()));
    // With `this` as context the connection ends with the view, so the lambda cannot run on a
    // destroyed chart.
    connect(dlg, &QDialog::accepted, this, [this, dlg] { applyOptions(*dlg); });
    openOwnedDialog(dlg, this);
}

void TempGraphicView::applyOptions(const DlgOptions &dlg)
{
    // A count of zero or less keeps the present limit.
    if (dlg.pointCount() > 0)
        m_pointLimit = dlg.pointCount();
    float maximum = 0, minimum = 0;
    if (dlg.manualYRange(maximum, minimum)) {
        m_manualRange = true;
        // The bounds go to the axis unconverted, since the dialog was opened with the axis's own
        // values in the display unit. Note that setRange takes the minimum first, the dialog calls
        // the maximum first.
        m_valueAxis->setRange(minimum, maximum);
    } else {
        // The axis keeps its present range until the next value, when takeValue shows the seen
        // limits again. Values that came during the manual range did not widen them.
        m_manualRange = false;
    }
}

void TempGraphicView::contextMenuEvent(QContextMenuEvent *event)
{
    QChartView::contextMenuEvent(event);
    m_menu->exec(event->globalPos());
}
