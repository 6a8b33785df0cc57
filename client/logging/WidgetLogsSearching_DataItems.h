#pragma once

#include "MtInfoRow.h"

#include <QString>
#include <QWidget>

namespace Ui {
class WidgetLogsSearching_DataItems;
}

// The result area of the log search: one page of measurement-log rows in a 17-column table
// and the paging bar (total, rows per page, previous, next, page, move to page). It keeps
// the paging state and asks for the page to show by signal_Search.
class WidgetLogsSearching_DataItems : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetLogsSearching_DataItems(QWidget *parent = nullptr);
    ~WidgetLogsSearching_DataItems() override;

    void SetTotalCount(int count);
    void SetItems(const mtInfoRows &rows);
    int RowsPerPage() const { return m_rowsPerPage; }
    int CurrentPage() const { return m_currentPage; }
    int PageCount() const { return m_pageCount; }
    int TotalCount() const { return m_totalCount; }

    // The text of one cell of the table for a row at `rowInPage`.
    QString cellText(const mtInfoRow &row, int column, int rowInPage) const;

signals:
    void signal_Search(int page, int rowsPerPage);

private slots:
    void on__comboBoxEveryPageShow_currentIndexChanged(const QString &text);
    void on__pushButtonNext_clicked();
    void on__pushButtonPrevious_clicked();
    void on__pushButtonMoveToPage_clicked();

private:
    void UpdatePageLabels();
    int pagesFor(int total) const;

    Ui::WidgetLogsSearching_DataItems *ui;
    int m_currentPage = 0;
    int m_rowsPerPage = 0;
    int m_pageCount = 0;
    int m_totalCount = 0;
    bool m_building = true; // the box's first item is set while the form is built
};
