#include "LibraryFilesPageControl.h"

#include "WLF_Control.h"
#include "WidgetLibraryFiles.h"


void LibraryFilesPageControl::onOpenReport(QObject *context, std::function<void(const QString &)> handler)
{
    QObject::connect(m_control, &WLF_Control::signalOpenReport, context, std::move(handler));
}

void LibraryFilesPageControl::onCreateReport(QObject *context, std::function<void()> handler)
{
    QObject::connect(m_control, &WLF_Control::signalCreateReport, context, std::move(handler));
}
QStringList LibraryFilesPageControl::GetSelectedFiles() const { return m_control->GetSelectedFiles(); }
void LibraryFilesPageControl::UpdateLibraryDirs() { m_control->UpdateLibraryDirs(); }

void LibraryFilesPageControl::rescanFolders()
{
    if (auto *page = qobject_cast<WidgetLibraryFiles *>(m_control->parent()))
        page->on__btnRefreshDir_clicked();
}

ShellPage<LibraryFilesControl> LibraryFilesPageControl::makePage(QWidget *parent, const ImageEditor::Maker &editor)
{
    auto *page = new WidgetLibraryFiles(parent);
    page->GetControl()->setImageEditor(editor);
    // The adapter lives as long as the page's controller.
    auto *control = new LibraryFilesPageControl(page->GetControl());
    QObject::connect(page->GetControl(), &QObject::destroyed, [control] { delete control; });
    return {page, control};
}
