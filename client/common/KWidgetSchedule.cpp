#include "KWidgetSchedule.h"
#include "ui_KWidgetSchedule.h"

#include "UiTextTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <cstring>

static_assert(KWidgetSchedule::kBytes == 1008, "the schedule block of the managed-device record");

KWidgetSchedule::KWidgetSchedule(QWidget *parent)
    : QWidget(parent), ui(new Ui::KWidgetSchedule)
{
    ui->setupUi(this); // names the widget only when nobody has named it yet
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            cellRects[r][c] = QRect(gridLeft + kCellSize * c, gridTop + kCellSize * r, kCellSize, kCellSize);
    }
    rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    rubberBand->hide();
    for (int number = 850; number <= 856; ++number) // "Mon." .. "Sun."
        dayNames << UiTextTable::text(number);
}

KWidgetSchedule::~KWidgetSchedule()
{
    delete ui;
}

bool KWidgetSchedule::kindEnabled(int row) const
{
    switch (row % 3) {
    case 0:
        return normalEnabled;
    case 1:
        return eventEnabled;
    default:
        return alarmEnabled;
    }
}

void KWidgetSchedule::OccupyAll()
{
    for (int r = 0; r < kRows; ++r) {
        if (kindEnabled(r))
            std::memset(cells[r], 1, kColumns);
    }
    update();
}

void KWidgetSchedule::ClearAll()
{
    std::memset(cells, 0, sizeof cells);
    update();
}

bool KWidgetSchedule::TooManyPeriods(int row) const
{
    if (row < 0 || row >= kRows)
        return false;
    int periods = cells[row][0] ? 1 : 0;
    for (int c = 1; c < kColumns; ++c) {
        if (cells[row][c] && !cells[row][c - 1])
            ++periods;
    }
    return periods > 5;
}

QByteArray KWidgetSchedule::scheduleBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(cells), kBytes);
}

void KWidgetSchedule::setScheduleBytes(const QByteArray &bytes)
{
    if (bytes.size() != kBytes)
        return;
    std::memcpy(cells, bytes.constData(), kBytes);
    update();
}

void KWidgetSchedule::applyRect(const QPoint &a, const QPoint &b)
{
    const QRect area = QRect(a, b).normalized(); // both corners included
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!cellRects[r][c].intersects(area))
                continue;
            if (editMode == 0)
                cells[r][c] = 0;
            else if (kindEnabled(r))
                cells[r][c] = 1;
        }
    }
}

void KWidgetSchedule::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    pressPoint = event->localPos().toPoint();
    update();
    rubberBand->setGeometry(QRect(pressPoint, QSize()));
    rubberBand->show();
}

void KWidgetSchedule::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->localPos().toPoint();
    if (p != pressPoint && rect().contains(p))
        applyRect(pressPoint, p);
    update();
    rubberBand->setGeometry(QRect(pressPoint, p).normalized());
}

void KWidgetSchedule::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        releasePoint = event->localPos().toPoint();
        if (releasePoint != pressPoint && rect().contains(releasePoint))
            applyRect(pressPoint, releasePoint);
        update();
        rubberBand->hide();
    }
    QWidget::mouseReleaseEvent(event);
}

void KWidgetSchedule::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
}

void KWidgetSchedule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(60, 60, 60));
    const QPen pen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(pen);
    for (int h = 0; h <= 24; h += 2)
        p.drawText(QPoint(gridLeft - 5 + 2 * kCellSize * h, gridTop - 8), QString::number(h));
    for (int d = 0; d < dayNames.size(); ++d)
        p.drawText(QPoint(2, gridTop + 20 + 3 * kCellSize * d), dayNames.at(d));
    for (int d = 0; d < 7; ++d) {
        const QColor band = d % 2 == 0 ? QColor(199, 199, 199) : QColor(180, 180, 180);
        p.fillRect(QRect(gridLeft, gridTop + 3 * kCellSize * d, gridWidth, 3 * kCellSize), band);
    }
    p.setPen(pen);
    for (int i = 0; i <= kRows; ++i) {
        const int y = gridTop + kCellSize * i;
        p.drawLine(i % 3 == 0 ? gridLeft - 5 : gridLeft, y, gridLeft + gridWidth, y);
    }
    for (int i = 0; i <= kColumns; ++i) {
        const int x = gridLeft + kCellSize * i;
        p.drawLine(x, i % 2 == 0 ? gridTop - 5 : gridTop, x, gridTop + gridHeight);
    }
    static const QColor kinds[3] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (cells[r][c])
                p.fillRect(cellRects[r][c], kinds[r % 3]);
        }
    }
}
