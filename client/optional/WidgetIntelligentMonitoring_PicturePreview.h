#pragma once

#include "CameraInfoRecord.h"

#include <QStringList>
#include <QWidget>

namespace Ui {
class WidgetIntelligentMonitoring_PicturePreview;
}

// Stand-in for the picture wall until the wall with its picture cells lands: "开始监控" and
// "停止监控" switch monitoring on and off; the calls of the controller are recorded and the
// cells' cameras and unhandled alarm counts are listed.
class WidgetIntelligentMonitoring_PicturePreview : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_PicturePreview(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_PicturePreview() override;

    void stopAllCells();
    void setCellCamera(int index, const CameraInfoRecord &record);
    void setCellAlarm(int index, int count);

    // Every call so far, one line each ("setCellCamera 0 11", "setCellAlarm 0 3", ...).
    const QStringList &calls() const { return m_calls; }
    int cellAlarm(int index) const { return m_alarms.value(index, -1); }

signals:
    void signal_EnableMonitor(bool on);

private:
    void showCell(int index);

    Ui::WidgetIntelligentMonitoring_PicturePreview *m_ui;
    QStringList m_calls;
    QList<CameraInfoRecord> m_cells;
    QList<int> m_alarms;
};
