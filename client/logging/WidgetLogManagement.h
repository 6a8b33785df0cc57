#pragma once
// The temperature-log page: a list beside a stack of the trend chart, the alarm list and a
// database test page. It owns the controller the log pages use and publishes it while it lives.
#include <QIcon>
#include <QString>
#include <QWidget>

class WLM_Control;

namespace Ui {
class WidgetLogManagement;
}

class WidgetLogManagement : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetLogManagement(QWidget *parent = nullptr);
    ~WidgetLogManagement() override;

    Ui::WidgetLogManagement *form() const { return ui; }
    QString title() const { return m_title; }
    QIcon icon() const { return m_icon; }
    WLM_Control *control() const { return m_control; }

public slots:
    void on__listWidget_currentRowChanged(int row);
    void on__btnConnectMySQL_clicked();
    void on__btnDisConnectMySQL_clicked();
    void on__btnIsConnected_clicked();
    void on__btnCreateSqlTable_clicked();
    void on__btnInsertSqlTable_clicked();

private:
    Ui::WidgetLogManagement *ui = nullptr;
    QString m_title;
    QIcon m_icon;
    WLM_Control *m_control = nullptr;
};
