#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class WidgetReport;

// The report page's logic object as the hub sees it: opens a ".rep" file announced by the
// file library, or builds a new report from the files selected there.
class WR_Control : public QObject
{
    Q_OBJECT
public:
    explicit WR_Control(QObject *parent = nullptr);

    void SetPage(WidgetReport *page);
    void OpenReport(const QString &path);
    void CreateReport(const QStringList &paths);

private:
    QPointer<WidgetReport> m_page;
};
