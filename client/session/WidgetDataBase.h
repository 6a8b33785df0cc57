#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class WDB_Control;
namespace Ui {
class WidgetDataBase;
}

// The data-flow page: a switch for storing the data flow, a look-up button and the table
// of stored samples.
class WidgetDataBase : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetDataBase(QWidget *parent = nullptr);
    ~WidgetDataBase() override;

    WDB_Control *control() const { return m_control; }
    QString pageName() const { return m_pageName; }
    QIcon pageIcon() const { return m_pageIcon; }

private slots:
    void on__checkBoxDataFLow_clicked();
    void on__btnSelectAll_clicked();
    void slot_showSelect();

private:
    void initTable();
    void applyStyleSheets();
    void applyTexts();

    Ui::WidgetDataBase *ui;
    WDB_Control *m_control = nullptr;
    QString m_pageName;
    QIcon m_pageIcon;
};
