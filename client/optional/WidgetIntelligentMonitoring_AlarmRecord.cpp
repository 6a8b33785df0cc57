/*
 * Shows alarm records as rows of a list widget and keeps the same lines in a string list for
 * readers of records(). Both are filled and emptied together, so row n of the widget matches entry
 * n of the list.
 */
#include "WidgetIntelligentMonitoring_AlarmRecord.h"

#include "ui_WidgetIntelligentMonitoring_AlarmRecord.h"

WidgetIntelligentMonitoring_AlarmRecord::WidgetIntelligentMonitoring_AlarmRecord(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_AlarmRecord)
{
    m_ui->setupUi(this);
    setStyleSheet(QStringLiteral("QListWidget{color:white;background-color:rgb(49,49,49);}"));
}

WidgetIntelligentMonitoring_AlarmRecord::~WidgetIntelligentMonitoring_AlarmRecord()
{
    delete m_ui;
}

void WidgetIntelligentMonitoring_AlarmRecord::addAlarmRecord(int id, int cameraNo, const QString &time,
                                                            const QString &description, const QString &pictureAddress,
                                                            const QString &boxes, int status)
{
    // The field order is what readers of records() rely on to split a line. Numbers are written in
    // decimal, so id 7 on camera 11 starts the line with 7, a tab and 11.
    const QString line = QStringList{QString::number(id), QString::number(cameraNo), time, description, pictureAddress,
                                     boxes, QString::number(status)}
                             .join(QLatin1Char('\t'));
    m_records << line;
    m_ui->_listWidgetRecords->addItem(line);
}

void WidgetIntelligentMonitoring_AlarmRecord::clearRecords()
{
    m_records.clear();
    m_ui->_listWidgetRecords->clear();
}
