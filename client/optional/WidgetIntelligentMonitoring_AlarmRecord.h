#pragma once

#include <QStringList>
#include <QWidget>

class WIM_Control;

namespace Ui {
class WidgetIntelligentMonitoring_AlarmRecord;
}

// Stand-in for the alarm record page until the record page with its items lands: it lists
// and records the alarms the controller hands it.
class WidgetIntelligentMonitoring_AlarmRecord : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_AlarmRecord(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_AlarmRecord() override;

    void setControl(WIM_Control *control) { m_control = control; }
    WIM_Control *control() const { return m_control; }

    void addAlarmRecord(int id, int cameraNo, const QString &time, const QString &description,
                        const QString &pictureAddress, const QString &boxes, int status);

    // One line per record: id, camera, time, description, address, boxes, status, tab-separated.
    const QStringList &records() const { return m_records; }
    void clearRecords();

private:
    Ui::WidgetIntelligentMonitoring_AlarmRecord *m_ui;
    WIM_Control *m_control = nullptr;
    QStringList m_records;
};
