/*
 * Writes events into a two-column table and keeps its length bounded. Messages enter through
 * slot_logMsg, which judges by the form of the source whether a time stamp is added, and insertRow
 * then stores them and trims the table. The constructor applies styles first, then the texts, and
 * the extra button width for Spanish last.
 */
#include "WidgetOnlinePreview_Log.h"

#include "ProgramSettings.h"
#include "UiTextTable.h"
#include "ui_WidgetOnlinePreview_Log.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTableWidget>

WidgetOnlinePreview_Log::WidgetOnlinePreview_Log(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_Log)
{
    ui->setupUi(this);
    const QString folder = QStringLiteral(":/Image/res/日志/");
    ui->_tableWidget->setStyleSheet(
        QStringLiteral("QTableWidget{color:rgb(255,255,255);font-size:12px;background-color:rgb(49,49,49);"
                       "selection-background-color:rgb(128,128,128);}"));
    const QString labelStyle = QStringLiteral("QLabel{color:rgb(255,255,255);background: transparent;border:0px;}");
    ui->_labelTime->setStyleSheet(labelStyle);
    ui->_labelEvent->setStyleSheet(labelStyle);
    ui->_widgetSecondaryBar->setStyleSheet(
        QStringLiteral("QWidget#_widgetSecondaryBar{background-color:rgb(60,60,60);}"));
    ui->_widgetContainerButtons->setStyleSheet(
        QStringLiteral("QWidget#_widgetContainerButtons{background-color:rgb(49,49,49);}"));
    // The folder placeholder occurs four times, and the single arg() call replaces all of them.
    const QString buttonStyle = QStringLiteral(
        "QPushButton{color:rgb(255,255,255);background-color:rgb(80,80,80);border-image:url(%1Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(%1Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(%1Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(%1Button-disbled94x24.png);}")
                                    .arg(folder);
    ui->_btnClearLog->setStyleSheet(buttonStyle);
    ui->_btnSaveAs->setStyleSheet(buttonStyle);
    ui->_btnSaveAs->hide();

    initTexts();
    if (s_LanguageType == Lan_Spanish)
        widenClearButton();
}

WidgetOnlinePreview_Log::~WidgetOnlinePreview_Log()
{
    delete ui;
}

void WidgetOnlinePreview_Log::initTexts()
{
    ui->_labelTime->setText(UiTextTable::text(735));   // "Time"
    ui->_labelEvent->setText(UiTextTable::text(64));   // "Event"
    ui->_btnClearLog->setText(UiTextTable::text(444)); // "Clear log"
    ui->_btnSaveAs->setText(UiTextTable::text(184));   // "Save as"
}

// Adds to the current minimum on each call rather than setting a fixed width: 100 becomes 130,
// then 160.
void WidgetOnlinePreview_Log::widenClearButton()
{
    ui->_btnClearLog->setMinimumWidth(ui->_btnClearLog->minimumWidth() + 30);
}

void WidgetOnlinePreview_Log::applyLanguageLayout()
{
    if (s_LanguageType == Lan_Spanish)
        widenClearButton();
}

void WidgetOnlinePreview_Log::slot_logMsg(QString source, QString message)
{
    // Empty parts are kept and counted, so the test is on exactly three dots. The source "a.b.c.7"
    // with the message " online" gives the row "7 online" beside the current time.
    const QStringList parts = source.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() == 4)
        insertRow(QDateTime::currentDateTime().toString(QStringLiteral("MMdd hh:mm:ss")), parts.at(3) + message);
    else
        insertRow(source, message);
}

void WidgetOnlinePreview_Log::insertRow(const QString &first, const QString &second)
{
    // The row has to exist before setItem() can fill it; older rows move down by one.
    ui->_tableWidget->insertRow(0);
    // The time column is as wide as a time stamp, so the stamp is never cut short.
    const int stampWidth = ui->_tableWidget->fontMetrics().horizontalAdvance(QStringLiteral("0000 00:00:00")) + 12;
    // The column is widened but not narrowed, so a width the user has dragged larger survives.
    if (ui->_tableWidget->columnWidth(0) < stampWidth)
        ui->_tableWidget->setColumnWidth(0, stampWidth);
    // The table takes ownership of both items and deletes them with their row.
    ui->_tableWidget->setItem(0, 0, new QTableWidgetItem(first));
    ui->_tableWidget->setItem(0, 1, new QTableWidgetItem(second));
    // Cuts from the bottom, where the oldest rows are: 1001 rows become 1000.
    while (ui->_tableWidget->rowCount() > kMaxRows)
        ui->_tableWidget->removeRow(ui->_tableWidget->rowCount() - 1);
}

// Removes the rows with their items but keeps the columns and their widths.
void WidgetOnlinePreview_Log::on__btnClearLog_clicked() { ui->_tableWidget->setRowCount(0); }

void WidgetOnlinePreview_Log::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
