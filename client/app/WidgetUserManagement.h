#pragma once

#include <QIcon>
#include <QWidget>

class WUM_Control;

namespace Ui {
class WidgetUserManagement;
}

// The user page: lists the one account; its add, change and delete buttons do nothing.
class WidgetUserManagement : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetUserManagement(QWidget *parent = nullptr);
    ~WidgetUserManagement() override;

    WUM_Control *control() const { return m_control; }
    QString pageTitle() const { return m_title; }
    QIcon pageIcon() const { return m_icon; }

private slots:
    void on__btnAddUser_clicked();
    void on__btnModifyUser_clicked();
    void on__btnDeleteUser_clicked();

private:
    Ui::WidgetUserManagement *ui;
    WUM_Control *m_control = nullptr;
    QString m_title;
    QIcon m_icon;
};
