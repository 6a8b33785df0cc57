#pragma once

#include "CameraInfoRecord.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace Ui {
class WidgetIntelligentMonitoring_PicturePreview;
}
class AlarmSound;
class QGridLayout;
class QMenu;
class WidgetIntelligentMonitoring_PictureItem;

// The selected cell, whether it is shown alone, and the alarm sound switch of the one picture
// wall; GUI thread only.
extern int activeCellIndex;
extern bool wallMaximised;
extern bool alarmSoundEnabled;

// The live view of intelligent monitoring: a square grid of up to 10 x 10 picture cells, cell i
// bound to the i-th camera of the camera list. The operator picks the grid from the cells'
// context menu, selects a cell by a click, shows it alone by a double-click, starts and stops
// monitoring and switches the alarm sound.
class WidgetIntelligentMonitoring_PicturePreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellCount = 100;

    explicit WidgetIntelligentMonitoring_PicturePreview(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_PicturePreview() override;

    void setGrid(int rows, int cols);
    void clearGrid();

    // Every cell is asked to end its download first, then all are awaited: the wait is one
    // download limit at most, not one per cell.
    void stopAllCells();
    void setCellCamera(int index, const CameraInfoRecord &record);
    void setCellAlarm(int index, int count);
    void setDownloadLimit(int ms);
    // The sound every cell plays on an alarm (not owned, outlives the wall).
    void setAlarmSound(AlarmSound *sound);

    WidgetIntelligentMonitoring_PictureItem *cell(int index) const;
    const QList<WidgetIntelligentMonitoring_PictureItem *> &shownCells() const { return m_shown; }
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    QMenu *layoutMenu() const { return m_menu; }

    // The last alarm count a cell was given (-1 before any).
    int cellAlarm(int index) const { return m_alarms.value(index, -1); }
    // The last picture address handed to a cell (empty before any).
    QString cellPictureUrl(int index) const { return m_urls.value(index); }

signals:
    void signal_EnableMonitor(bool on);

public slots:
    void setCellPictureUrl(int index, const QString &url);
    void slot_ChangeSplitWindow1() { setGrid(1, 1); }
    void slot_ChangeSplitWindow2() { setGrid(2, 2); }
    void slot_ChangeSplitWindow3() { setGrid(3, 3); }
    void slot_ChangeSplitWindow4() { setGrid(4, 4); }
    void slot_ChangeSplitWindow5() { setGrid(5, 5); }
    void slot_ChangeSplitWindow6() { setGrid(6, 6); }
    void slot_ChangeSplitWindow7() { setGrid(7, 7); }
    void slot_ChangeSplitWindow8() { setGrid(8, 8); }
    void slot_ChangeSplitWindow9() { setGrid(9, 9); }
    void slot_ChangeSplitWindow10() { setGrid(10, 10); }
    void slot_ShowConfigMenu();
    void slot_SetActiveWnd(int index);
    void slot_SetWndMax();
    void on__btnStartMonitor_clicked();
    void on__btnStopMonitor_clicked();
    void on__btnAlarmSound_clicked();

private:
    Ui::WidgetIntelligentMonitoring_PicturePreview *m_ui;
    QGridLayout *m_grid = nullptr;
    QList<WidgetIntelligentMonitoring_PictureItem *> m_shown;
    QList<WidgetIntelligentMonitoring_PictureItem *> m_cells;
    QMenu *m_menu = nullptr;
    int m_rows = 1;
    int m_cols = 1;
    QList<int> m_alarms;
    QStringList m_urls;
};
