/*
 * Keeps a plain pointer to the page; the controller never deletes it.
 */
#include "WUM_Control.h"

WUM_Control::WUM_Control(QObject *parent)
    : QObject(parent)
{
}

void WUM_Control::setPage(WidgetUserManagement *page)
{
    m_page = page;
}
