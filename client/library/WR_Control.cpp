/*
 * Forwards report requests to the page held through a QPointer; without a page, or once it is
 * destroyed, they are dropped.
 */
#include "WR_Control.h"

#include "WidgetReport.h"

WR_Control::WR_Control(QObject *parent) : QObject(parent) {}

void WR_Control::SetPage(WidgetReport *page) { m_page = page; }

void WR_Control::OpenReport(const QString &path)
{
    if (m_page)
        m_page->OpenReport(path);
}

void WR_Control::CreateReport(const QStringList &paths)
{
    if (m_page)
        m_page->CreateReport(paths);
}
