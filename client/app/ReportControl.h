#pragma once

#include <QString>
#include <QStringList>

// What the shell asks of the report page's controller (do-nothing defaults).
class ReportControl
{
public:
    virtual ~ReportControl() = default;

    virtual void OpenReport(const QString &) {}
    virtual void CreateReport(const QStringList &) {}
};
