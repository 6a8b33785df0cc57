#pragma once

#include "ReportBoxGrab.h"
#include "ReportDropTarget.h"

#include <QFont>
#include <QTextEdit>

// The text box the operator places on a report page. Pressing into the text edits it;
// pressing below the last line (from TextBottom down) and dragging moves the whole box.
class QNewLineEdit2 : public QTextEdit, public ReportDropTarget
{
    Q_OBJECT
public:
    explicit QNewLineEdit2(QWidget *parent = nullptr);

    int GetFontSize() const;
    void SetFontSize(int pixelSize);
    // The note of a radiometric picture file becomes the text; any other file changes nothing.
    void LoadFileNote(const QString &path);
    // A picture dragged from the report's picture strip: its note becomes the text.
    bool DropPictureFile(const QString &path) override;
    // The limit between the text (above) and the drag area (from here down).
    int TextBottom() const;

signals:
    void widgetMove();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    ReportBoxGrab m_grab;
    QFont m_font;
};
