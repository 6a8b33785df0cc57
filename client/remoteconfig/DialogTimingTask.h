#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DialogTimingTask;
}
class QLineEdit;

// The entries of a timed measurement task as recorded when it starts; intervals in ms.
struct TimingTaskParams
{
    int autoFocusMs = 0;
    int saveBlackbodyMs = 0;
    int screenshotMs = 0;
    int collectAutoFocusMs = 0;
    int startCollectMs = 0;
    int saveCollectMs = 0;
    int stopCollectMs = 0;
    int taskType = 0;
    QString folder;
};

// Picks one of two timed tasks (save the black-body temperature, collect data automatically),
// takes the step intervals in seconds and announces starting and stopping; it runs no timer.
class DialogTimingTask : public QDialog
{
    Q_OBJECT
public:
    explicit DialogTimingTask(QWidget *parent = nullptr);
    ~DialogTimingTask() override;

    bool isRunning() const { return m_running; }
    TimingTaskParams params() const { return m_params; }

signals:
    void singal_enableCollectTemp(bool on);

private slots:
    void on__btnDoIt_clicked();
    void on__cbTaskType_currentIndexChanged(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QList<QLineEdit *> inputs() const;

    Ui::DialogTimingTask *ui;
    bool m_running = false;
    TimingTaskParams m_params;
};
