#include "WidgetOnlinePreview_Log.h"

#include "ProgramSettings.h"
#include "UiTextTable.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTableWidget>
#include <QVBoxLayout>

WidgetOnlinePreview_Log::WidgetOnlinePreview_Log(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_Log"));
    resize(699, 180);
    setMaximumHeight(180);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_widgetSecondaryBar = new QWidget(this);
    m_widgetSecondaryBar->setObjectName(QStringLiteral("_widgetSecondaryBar"));
    m_widgetSecondaryBar->setFixedHeight(22);
    auto *barLayout = new QHBoxLayout(m_widgetSecondaryBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_labelTime = new QLabel(QStringLiteral("时间"), m_widgetSecondaryBar);
    m_labelTime->setObjectName(QStringLiteral("_labelTime"));
    m_labelTime->setFixedWidth(80);
    m_labelEvent = new QLabel(QStringLiteral("事件"), m_widgetSecondaryBar);
    m_labelEvent->setObjectName(QStringLiteral("_labelEvent"));
    m_labelEvent->setFixedWidth(80);
    barLayout->addWidget(m_labelTime);
    barLayout->addWidget(m_labelEvent);
    barLayout->addStretch();
    verticalLayout->addWidget(m_widgetSecondaryBar);

    m_tableWidget = new QTableWidget(this);
    m_tableWidget->setObjectName(QStringLiteral("_tableWidget"));
    m_tableWidget->setMinimumWidth(203);
    m_tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidget->setColumnCount(2);
    m_tableWidget->setRowCount(0);
    m_tableWidget->horizontalHeader()->setVisible(false);
    m_tableWidget->verticalHeader()->setVisible(false);
    m_tableWidget->verticalHeader()->setDefaultSectionSize(22);
    m_tableWidget->horizontalHeader()->setDefaultSectionSize(90);
    m_tableWidget->horizontalHeader()->setStretchLastSection(true);
    m_tableWidget->setShowGrid(false);
    m_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    verticalLayout->addWidget(m_tableWidget);

    m_widgetContainerButtons = new QWidget(this);
    m_widgetContainerButtons->setObjectName(QStringLiteral("_widgetContainerButtons"));
    m_widgetContainerButtons->setFixedHeight(31);
    auto *buttonLayout = new QHBoxLayout(m_widgetContainerButtons);
    buttonLayout->setSpacing(2);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_btnClearLog = new QPushButton(QStringLiteral("清除日志"), m_widgetContainerButtons);
    m_btnClearLog->setObjectName(QStringLiteral("_btnClearLog"));
    m_btnClearLog->setFixedSize(94, 24);
    m_btnSaveAs = new QPushButton(QStringLiteral("另存为"), m_widgetContainerButtons);
    m_btnSaveAs->setObjectName(QStringLiteral("_btnSaveAs"));
    m_btnSaveAs->setFixedSize(94, 24);
    buttonLayout->addWidget(m_btnClearLog);
    buttonLayout->addWidget(m_btnSaveAs);
    buttonLayout->addStretch();
    verticalLayout->addWidget(m_widgetContainerButtons);

    const QString folder = QStringLiteral(":/Image/res/日志/");
    m_tableWidget->setStyleSheet(
        QStringLiteral("QTableWidget{color:rgb(255,255,255);font-size:12px;background-color:rgb(49,49,49);"
                       "selection-background-color:rgb(128,128,128);}"));
    const QString labelStyle = QStringLiteral("QLabel{color:rgb(255,255,255);background: transparent;border:0px;}");
    m_labelTime->setStyleSheet(labelStyle);
    m_labelEvent->setStyleSheet(labelStyle);
    m_widgetSecondaryBar->setStyleSheet(
        QStringLiteral("QWidget#_widgetSecondaryBar{background-color:rgb(60,60,60);}"));
    m_widgetContainerButtons->setStyleSheet(
        QStringLiteral("QWidget#_widgetContainerButtons{background-color:rgb(49,49,49);}"));
    const QString buttonStyle = QStringLiteral(
        "QPushButton{color:rgb(255,255,255);background-color:rgb(80,80,80);border-image:url(%1Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(%1Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(%1Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(%1Button-disbled94x24.png);}")
                                    .arg(folder);
    m_btnClearLog->setStyleSheet(buttonStyle);
    m_btnSaveAs->setStyleSheet(buttonStyle);
    m_btnSaveAs->hide();

    initTexts();
    if (s_LanguageType == Lan_Spanish)
        widenClearButton();
    QMetaObject::connectSlotsByName(this);
}

void WidgetOnlinePreview_Log::initTexts()
{
    m_labelTime->setText(UiTextTable::text(735));   // "Time"
    m_labelEvent->setText(UiTextTable::text(64));   // "Event"
    m_btnClearLog->setText(UiTextTable::text(444)); // "Clear log"
    m_btnSaveAs->setText(UiTextTable::text(184));   // "Save as"
}

void WidgetOnlinePreview_Log::widenClearButton()
{
    m_btnClearLog->setMinimumWidth(m_btnClearLog->minimumWidth() + 30);
}

void WidgetOnlinePreview_Log::applyLanguageLayout()
{
    if (s_LanguageType == Lan_Spanish)
        widenClearButton();
}

void WidgetOnlinePreview_Log::slot_logMsg(QString source, QString message)
{
    const QStringList parts = source.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() == 4)
        insertRow(QDateTime::currentDateTime().toString(QStringLiteral("MMdd hh:mm:ss")), parts.at(3) + message);
    else
        insertRow(source, message);
}

void WidgetOnlinePreview_Log::insertRow(const QString &first, const QString &second)
{
    m_tableWidget->insertRow(0);
    // The time column is as wide as a time stamp, so the stamp is never cut short.
    const int stampWidth = m_tableWidget->fontMetrics().horizontalAdvance(QStringLiteral("0000 00:00:00")) + 12;
    if (m_tableWidget->columnWidth(0) < stampWidth)
        m_tableWidget->setColumnWidth(0, stampWidth);
    m_tableWidget->setItem(0, 0, new QTableWidgetItem(first));
    m_tableWidget->setItem(0, 1, new QTableWidgetItem(second));
    while (m_tableWidget->rowCount() > kMaxRows)
        m_tableWidget->removeRow(m_tableWidget->rowCount() - 1);
}

void WidgetOnlinePreview_Log::on__btnClearLog_clicked() { m_tableWidget->setRowCount(0); }

void WidgetOnlinePreview_Log::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
