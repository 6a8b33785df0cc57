#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

class DataBaseThread;
class WDB_Control;
namespace Ui {
class WidgetDataBase;
}

// The data-flow page: a switch for storing the data flow, a look-up button and the table
// of stored samples. The table is read one page at a time: the look-up shows the first page,
// scrolling to the end of the table asks for the next.
class WidgetDataBase : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetDataBase(QWidget *parent = nullptr);
    ~WidgetDataBase() override;

    WDB_Control *control() const { return m_control; }
    // The store the look-up reads (the program-wide one unless set).
    void setStore(DataBaseThread *store);
    // Rows the table held when the shown pages were read.
    int knownTotal() const { return m_total; }
    QString pageName() const { return m_pageName; }
    QIcon pageIcon() const { return m_pageIcon; }

private slots:
    void on__checkBoxDataFLow_clicked();
    void on__btnSelectAll_clicked();
    void slot_showSelect();
    void slot_tableScrolled(int value);

private:
    void initTable();
    void applyStyleSheets();
    void applyTexts();

    Ui::WidgetDataBase *ui;
    WDB_Control *m_control = nullptr;
    QString m_pageName;
    QIcon m_pageIcon;
    QPointer<DataBaseThread> m_store;
    int m_total = 0;
    bool m_pageAsked = false;
};
