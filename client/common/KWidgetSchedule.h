#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QRubberBand;

namespace Ui {
class KWidgetSchedule;
}

// The weekly recording plan of one camera, painted and edited with the mouse: seven days of
// three recording kinds (normal, event, alarm), 48 half-hour cells each. Row r is day r / 3
// (Monday first) and kind r % 3; cells[r][c] is byte r * 48 + c of the managed-device
// record's 1,008-byte schedule. The grid stores and sends nothing: the embedding panel copies
// the cells and kind switches in and out.
class KWidgetSchedule : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 21;
    static constexpr int kColumns = 48;
    static constexpr int kCellSize = 11;
    static constexpr int kBytes = kRows * kColumns;

    explicit KWidgetSchedule(QWidget *parent = nullptr);
    ~KWidgetSchedule() override;

    void SetDrawMode() { editMode = 1; }
    void SetEraseMode() { editMode = 0; }
    void SetNormalEnabled(bool on) { normalEnabled = on; }
    void SetEventEnabled(bool on) { eventEnabled = on; }
    void SetAlarmEnabled(bool on) { alarmEnabled = on; }

    // Sets every cell of the enabled kinds.
    void OccupyAll();
    // Clears every cell of every kind.
    void ClearAll();
    // More than five separate scheduled periods in row `row`.
    bool TooManyPeriods(int row) const;

    // The schedule as the record's byte block, and back (a block of another size is ignored).
    QByteArray scheduleBytes() const;
    void setScheduleBytes(const QByteArray &bytes);

    int editMode = 1; // 1 draw, 0 erase
    bool normalEnabled = true;
    bool eventEnabled = false;
    bool alarmEnabled = false;
    unsigned char cells[kRows][kColumns] = {};

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool kindEnabled(int row) const;
    void applyRect(const QPoint &a, const QPoint &b);

    Ui::KWidgetSchedule *ui;
    int gridWidth = kColumns * kCellSize;
    int gridHeight = kRows * kCellSize;
    int gridLeft = 50;
    int gridTop = 30;
    QPoint pressPoint;
    QPoint releasePoint;
    QRubberBand *rubberBand = nullptr;
    QList<QString> dayNames;
    QRect cellRects[kRows][kColumns];
};
