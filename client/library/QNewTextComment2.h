#pragma once

#include "ReportBoxGrab.h"
#include "ReportDropTarget.h"

#include <QFont>
#include <QString>
#include <QTableWidget>

class TableItemValueEdit;

// The measurement notes table of a report page: rows of a label and a value typed in place.
// The whole table travels as one text of labels and values joined by "(^_^)".
class QNewTextComment2 : public QTableWidget, public ReportDropTarget
{
    Q_OBJECT
public:
    explicit QNewTextComment2(QWidget *parent = nullptr);

    // Rows a notes text can make; a text from a file cannot build an unbounded table.
    static constexpr int MaxRows = 256;

    void InitTable();
    QString GetText() const;
    void SetText(const QString &text);
    // The label/value pairs of a radiometric picture file; false (table unchanged) otherwise.
    bool LoadFileInfoPairs(const QString &path);
    int GetFontSize() const;
    void SetFontSize(int pixelSize);
    int FindValueRow(const QWidget *cell) const;
    TableItemValueEdit *LabelCell(int row) const;
    TableItemValueEdit *ValueCell(int row) const;

    bool DropPictureFile(const QString &path) override;

signals:
    void widgetMove();

public slots:
    void SubLineNotes(QWidget *cell);
    void AddLineNotes(QWidget *cell);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void BuildRow(int row);

    ReportBoxGrab m_grab;
    int m_initialRows = 1;
    int m_columns = 2;
    QString m_labelHint;
    QString m_valueHint;
    QFont m_font;
};
