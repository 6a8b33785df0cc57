#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QListWidgetItem;
class QPushButton;
class WIM_Control;
class WidgetIntelligentMonitoring_AlarmRecordItem;

namespace Ui {
class WidgetIntelligentMonitoring_AlarmRecord;
}

// The alarm record page: the other system's alarms fifty to a page, newest first, in a date
// range and optionally of one handling status. The controller searches and writes; the page
// shows its rows, in fifty row widgets made once and reused.
class WidgetIntelligentMonitoring_AlarmRecord : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_AlarmRecord(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_AlarmRecord() override;

    void setControl(WIM_Control *control) { m_control = control; }
    WIM_Control *control() const { return m_control; }

    // One result row of the controller's search, in result order; dropped when all fifty
    // rows are in use.
    void addAlarmRecord(int id, int cameraNo, const QString &time, const QString &description,
                        const QString &pictureUrl, const QString &boxes, int status);

    // Hides every row.
    void clearRecords();

    // The quick-date buttons take this day as today (tests name a day); the checked one's
    // range is applied again.
    void setToday(const QDate &today)
    {
        m_today = today;
        quickSetDate(0);
    }

    int curPageIndex() const { return _curPageIndex; }
    int pageGroup() const { return _pageGroup; }
    const QList<WidgetIntelligentMonitoring_AlarmRecordItem *> &recordItems() const { return m_items; }
    const QList<QListWidgetItem *> &rows() const { return m_rows; }

public slots:
    void quickSetDate(int);
    void quickSetPage(int);
    void slotSetAlarmState(int id, int cameraNo, int status);
    void on__btnSearch_clicked();
    void on__btnPreviousSomePage_clicked();
    void on__btnNextSomePage_clicked();
    void on__cbSelectStatus_currentIndexChanged(int index);

private:
    void relabelPageButtons();
    void applyStyleSheets();
    QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

    Ui::WidgetIntelligentMonitoring_AlarmRecord *m_ui;
    QList<QPushButton *> m_pageButtons;
    QButtonGroup *m_dateGroup = nullptr;
    QButtonGroup *m_pageGroup = nullptr;
    int _pageSize = 50;
    int _curPageIndex = 0;
    int _pageGroup = 0;
    QList<QListWidgetItem *> m_rows;
    QList<WidgetIntelligentMonitoring_AlarmRecordItem *> m_items;
    QPointer<WIM_Control> m_control;
    QDate m_today;
};
