#pragma once

#include "ReportControl.h"
#include "ImageEditor.h"
#include "ShellPages.h"

class WR_Control;

// The report page's controller as the hub sees it.
class ReportPageControl : public ReportControl
{
public:
    explicit ReportPageControl(WR_Control *control) : m_control(control) {}

    void OpenReport(const QString &path) override;
    void CreateReport(const QStringList &paths) override;

    // The main window's report page with its controller, made as a tab; its pictures open
    // in `editor`.
    static ShellPage<ReportControl> makePage(QWidget *parent, const ImageEditor::Maker &editor = {});

private:
    WR_Control *m_control;
};
