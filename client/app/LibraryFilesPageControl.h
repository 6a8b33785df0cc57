#pragma once

#include "LibraryFilesControl.h"
#include "ImageEditor.h"
#include "ShellPages.h"

class WLF_Control;

// The file library page's controller as the hub sees it.
class LibraryFilesPageControl : public LibraryFilesControl
{
public:
    explicit LibraryFilesPageControl(WLF_Control *control) : m_control(control) {}

    void onOpenReport(QObject *context, std::function<void(const QString &)> handler) override;
    void onCreateReport(QObject *context, std::function<void()> handler) override;
    QStringList GetSelectedFiles() const override;
    void UpdateLibraryDirs() override;
    // The tab became current: the page's Refresh.
    void rescanFolders() override;

    // The main window's file library page with its controller, made as a tab; its pictures
    // open in `editor`.
    static ShellPage<LibraryFilesControl> makePage(QWidget *parent, const ImageEditor::Maker &editor = {});

private:
    WLF_Control *m_control;
};
