#pragma once

#include <QWidget>

class WidgetImgTip;

namespace Ui {
class WidgetIntelligentMonitoring_AlarmRecordItem;
}

// One row of the alarm record page: the alarm picture as a thumbnail with its boxes, the
// alarm's id, camera, description, time and handling status, and the two buttons that mark
// it a real alarm or not to be handled.
class WidgetIntelligentMonitoring_AlarmRecordItem : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_AlarmRecordItem(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_AlarmRecordItem() override;

    void setAlarmRecord(int id, int cameraNo, const QString &time, const QString &description,
                        const QString &pictureUrl, const QString &boxes, int status);
    void showAlarmStatus(int status);

    int id() const { return _id; }
    int cameraNo() const { return _cameraNo; }
    WidgetImgTip *tip() const;

signals:
    // The operator asked for a new status; the label follows once the database took it.
    void signalSetAlarmState(int id, int cameraNo, int status);

private slots:
    void on__btnSetFalseAlarm_clicked();
    void on__btnSetTrueAlarm_clicked();

private:
    Ui::WidgetIntelligentMonitoring_AlarmRecordItem *m_ui;
    int _id = 0;
    int _cameraNo = 0;
};
