#pragma once

#include <QObject>

class WidgetUserManagement;

// Controller of the user page; it only knows its page.
class WUM_Control : public QObject
{
    Q_OBJECT
public:
    explicit WUM_Control(QObject *parent = nullptr);
    void setPage(WidgetUserManagement *page);
    WidgetUserManagement *page() const { return m_page; }

private:
    WidgetUserManagement *m_page = nullptr;
};
