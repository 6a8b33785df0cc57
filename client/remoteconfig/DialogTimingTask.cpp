/*
 * Collects the settings of a timed task and tells listeners when it is switched on or off. One
 * button toggles between the two states: starting copies the input fields into m_params and then
 * emits the signal, stopping just emits it. The signal carries no more than on or off, so a
 * listener fetches the details through params().
 */
#include "DialogTimingTask.h"
#include "ui_DialogTimingTask.h"

#include <QCloseEvent>

namespace {

// Seconds as typed; anything that is not a decimal integer counts as 0.
int secondsToMs(const QLineEdit *edit)
{
    // For example "5" gives 5000, while "2.5" or an empty field gives 0, so a mistyped interval is
    // recorded as 0 and not reported.
    bool ok = false;
    const int seconds = edit->text().toInt(&ok, 10);
    return ok ? seconds * 1000 : 0;
}

} // namespace

DialogTimingTask::DialogTimingTask(QWidget *parent) : QDialog(parent), ui(new Ui::DialogTimingTask)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("定时任务"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The order of these items fixes the meaning of taskType: 0 saves the black-body temperature,
    // 1 collects data.
    ui->_cbTaskType->addItem(QStringLiteral("保存黑体温度"));
    ui->_cbTaskType->addItem(QStringLiteral("自动采集数据"));
    ui->_cbTaskType->setCurrentIndex(0);
}

DialogTimingTask::~DialogTimingTask() { delete ui; }

// These fields are locked together while a task runs. The task type box is not among them, but the
// index recorded at the start stays in m_params.
QList<QLineEdit *> DialogTimingTask::inputs() const
{
    return {ui->_lineEditAutoFocus,        ui->_lineEditSaveBlackbodyTemperature, ui->_lineEditAutoScreenshots,
            ui->_lineEditDirPath,          ui->_lineEditAutoFocus_Page2,          ui->_lineEditStartCollect_Page2,
            ui->_lineEditSaveCollect_Page2, ui->_lineEditStopCollect_Page2};
}

void DialogTimingTask::on__btnDoIt_clicked()
{
    if (!m_running) {
        // The record is complete before the signal goes out, so a directly connected listener that
        // calls params() gets the new values.
        m_params.taskType = ui->_cbTaskType->currentIndex();
        m_params.autoFocusMs = secondsToMs(ui->_lineEditAutoFocus);
        m_params.saveBlackbodyMs = secondsToMs(ui->_lineEditSaveBlackbodyTemperature);
        m_params.screenshotMs = secondsToMs(ui->_lineEditAutoScreenshots);
        m_params.collectAutoFocusMs = secondsToMs(ui->_lineEditAutoFocus_Page2);
        m_params.startCollectMs = secondsToMs(ui->_lineEditStartCollect_Page2);
        m_params.saveCollectMs = secondsToMs(ui->_lineEditSaveCollect_Page2);
        m_params.stopCollectMs = secondsToMs(ui->_lineEditStopCollect_Page2);
        m_params.folder = ui->_lineEditDirPath->text();
        emit singal_enableCollectTemp(true);
        ui->_btnDoIt->setText(QStringLiteral("停止执行"));
        m_running = true;
    } else {
        emit singal_enableCollectTemp(false);
        m_running = false;
        ui->_btnDoIt->setText(QStringLiteral("执行"));
    }
    for (QLineEdit *e : inputs())
        e->setEnabled(!m_running);
}

void DialogTimingTask::on__cbTaskType_currentIndexChanged(int) {}

// Closing announces "not running" but leaves the dialog's own state as it is.
void DialogTimingTask::closeEvent(QCloseEvent *event)
{
    emit singal_enableCollectTemp(false);
    QDialog::closeEvent(event);
}
