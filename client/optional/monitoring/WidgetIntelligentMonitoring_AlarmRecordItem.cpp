/*
 * Fills one row of the alarm list and turns its two buttons into status requests. setAlarmRecord
 * stores the id and camera number that the buttons later send with signalSetAlarmState, and the
 * same widget is refilled for other records. A click does not touch the label; the receiver calls
 * showAlarmStatus when the new status is to be shown.
 */
#include "WidgetIntelligentMonitoring_AlarmRecordItem.h"

#include "WidgetImgTip.h"

#include "ui_WidgetIntelligentMonitoring_AlarmRecordItem.h"

WidgetIntelligentMonitoring_AlarmRecordItem::WidgetIntelligentMonitoring_AlarmRecordItem(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_AlarmRecordItem)
{
    m_ui->setupUi(this);
    setLayout(m_ui->_horizontalLayoutMain);
    m_ui->_btnSetFalseAlarm->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background-color:rgb(230,162,60);}"
                       "QPushButton:hover,QPushButton:pressed{background-color:rgb(235,181,99);}"));
    m_ui->_btnSetTrueAlarm->setStyleSheet(
        QStringLiteral("QPushButton{color:white;background-color:rgb(64,158,255);}"
                       "QPushButton:hover,QPushButton:pressed{background-color:rgb(102,177,255);}"));
    m_ui->_labelUpTip->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_ui->_labelDownTip->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
}

WidgetIntelligentMonitoring_AlarmRecordItem::~WidgetIntelligentMonitoring_AlarmRecordItem() { delete m_ui; }

WidgetImgTip *WidgetIntelligentMonitoring_AlarmRecordItem::tip() const { return m_ui->_widgetTip; }

void WidgetIntelligentMonitoring_AlarmRecordItem::setAlarmRecord(int id, int cameraNo, const QString &time,
                                                                 const QString &description, const QString &pictureUrl,
                                                                 const QString &boxes, int status)
{
    // Both numbers must be replaced with the texts, or a click on a reused row would change the
    // status of the record it showed before.
    _id = id;
    _cameraNo = cameraNo;
    m_ui->_labelDownTip->setText(QStringLiteral("报警时间: ") + time);
    // The description is appended after the arg calls, so a "%1" inside it stays plain text and is
    // not replaced.
    m_ui->_labelUpTip->setText(QStringLiteral("id:%1 相机编号%2 疑似报警: ").arg(id).arg(cameraNo) + description);
    m_ui->_widgetTip->loadPicture(pictureUrl, boxes);
    showAlarmStatus(status);
}

void WidgetIntelligentMonitoring_AlarmRecordItem::showAlarmStatus(int status)
{
    QLabel *label = m_ui->_labelAlarmStatus;
    // 1 is a real alarm and 2 is not to be handled; every other value, 0 included, shows as still
    // pending. Each branch sets both text and colour, so nothing remains from the previous record.
    if (status == 1) {
        label->setText(QStringLiteral("[真实报警]"));
        label->setStyleSheet(QStringLiteral("QLabel{color:rgb(102,177,255)}"));
    } else if (status == 2) {
        label->setText(QStringLiteral("[不处理]"));
        label->setStyleSheet(QStringLiteral("QLabel{color:rgb(230,162,60)}"));
    } else {
        label->setText(QStringLiteral("[待处理]"));
        label->setStyleSheet(QStringLiteral("QLabel{color:rgb(255,255,255)}"));
    }
}

void WidgetIntelligentMonitoring_AlarmRecordItem::on__btnSetFalseAlarm_clicked()
{
    // Sends status 2, the value showAlarmStatus displays as not handled.
    emit signalSetAlarmState(_id, _cameraNo, 2);
}

void WidgetIntelligentMonitoring_AlarmRecordItem::on__btnSetTrueAlarm_clicked()
{
    emit signalSetAlarmState(_id, _cameraNo, 1);
}
