#include "ReportPageControl.h"

#include "WR_Control.h"
#include "WidgetReport.h"

void ReportPageControl::OpenReport(const QString &path) { m_control->OpenReport(path); }
void ReportPageControl::CreateReport(const QStringList &paths) { m_control->CreateReport(paths); }

ShellPage<ReportControl> ReportPageControl::makePage(QWidget *parent, const ImageEditor::Maker &editor)
{
    auto *page = new WidgetReport(parent);
    page->setImageEditor(editor);
    // The adapter lives as long as the page's controller.
    auto *control = new ReportPageControl(page->GetControl());
    QObject::connect(page->GetControl(), &QObject::destroyed, [control] { delete control; });
    return {page, control};
}
