/*
 * Shows one page of log rows and keeps the paging arithmetic: current page, rows per page, total
 * and page count. SetTotalCount starts a new result at its first page; the paging slots then
 * change the state and emit signal_Search, and the rows come back through SetItems. No rows are
 * cached for other pages, so each page change needs a new request. The page index counts from 0
 * inside and from 1 in the label and the move-to field. cellText numbers rows from the current
 * page index, so that index must already be right when SetItems runs.
 */
#include "WidgetLogsSearching_DataItems.h"
#include "ui_WidgetLogsSearching_DataItems.h"

#include "ComboBoxStyle.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidgetItem>

namespace {

// Rounds to the given decimals, so 19.96 with one decimal reads "20.0". A value that cannot be
// converted to a number reads as zero.
QString fixed(const QVariant &v, int decimals) { return QString::number(double(v.toFloat()), 'f', decimals); }

} // namespace

WidgetLogsSearching_DataItems::WidgetLogsSearching_DataItems(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetLogsSearching_DataItems)
{
    // From here the slots named after form objects are connected, so filling the rows-per-page box
    // below already calls its slot. m_building is still true and makes that slot return without a
    // search.
    ui->setupUi(this);
    setLayout(ui->_verticalLayoutMain);
    ui->layoutWidget->hide(); // empty once its layout belongs to the widget
    ui->_widgetControlArea->setLayout(ui->_horizontalLayoutControlArea);
    ui->layoutWidget1->hide();

    ui->_comboBoxEveryPageShow->addItems({QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100")});
    // Set by hand because the slot is still blocked; it must equal the text selected in the box on
    // the next line.
    m_rowsPerPage = 50;
    ui->_comboBoxEveryPageShow->setCurrentText(QStringLiteral("50"));
    // Cleared only after the default is selected; earlier, building the form would emit
    // signal_Search.
    m_building = false;

    ui->_labelSearchTotalRowCount->setText(UiTextTable::text(751) + QStringLiteral(" 0 ")
                                           + UiTextTable::text(418)); // "Search results", "Items"
    ui->_labelEveryPageShow->setText(UiTextTable::text(752)); // "Every page shows:"
    ui->_labelPage->setText(UiTextTable::text(753));          // "Page"
    ui->_pushButtonMoveToPage->setText(UiTextTable::text(754)); // "Move to"

    // A title's position is the column number that cellText switches on. Moving, adding or
    // removing a title needs the same change to the cases there.
    const QStringList titles = {
        UiTextTable::text(56),  // "Serial Number"
        UiTextTable::text(735), // "Time"
        QStringLiteral("Ip"),
        UiTextTable::text(170), // "Max. value"
        UiTextTable::text(171), // "Min. value"
        UiTextTable::text(172), // "Average value"
        UiTextTable::text(749), // "Max. coordinates"
        UiTextTable::text(750), // "Min. coordinates"
        UiTextTable::text(205), // "Emissivity"
        UiTextTable::text(110), // "Refl. Temp."
        UiTextTable::text(207), // "Distance"
        UiTextTable::text(115), // "Transmittance"
        UiTextTable::text(112), // "Modified Temp."
        UiTextTable::text(113), // "Relative Humidity"
        UiTextTable::text(218), // "Max. gray level of image"
        UiTextTable::text(219), // "Min. gray level of image"
        UiTextTable::text(748), // "Average grayscale"
    };
    QTableWidget *table = ui->_tableWidgetDataItems;
    table->setColumnCount(titles.size());
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setFixedHeight(28);
    table->horizontalHeader()->setDefaultSectionSize(140);

    for (QLabel *label : {ui->_labelPageCode, ui->_labelMoveToPage, ui->_labelPage, ui->_labelSearchTotalRowCount})
        label->setStyleSheet(QStringLiteral("color:white;"));
    ui->_labelEveryPageShow->setStyleSheet(QStringLiteral("color:white"));
    ui->_comboBoxEveryPageShow->setStyleSheet(comboBoxStyleSheet());
    ui->_pushButtonMoveToPage->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{color:white;border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{color:white;border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{color:white;border-image:url(:/Image/res/日志/Button-disbled94x24.png)}"));
    // Lets the style sheet paint the background of this plain container. The id selector below
    // keeps the grey off the controls inside it.
    ui->_widgetControlArea->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetControlArea->setStyleSheet(QStringLiteral("QWidget#_widgetControlArea{background-color:rgb(100,100,100)}"));
    // The sequence player's arrow images are not part of this program; the style's arrows
    // stand in.
    ui->_pushButtonPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui->_pushButtonNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    table->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:rgb(60,60,60);color:white;padding-left:4px;border:1px solid #6c6c6c;}"
        "QHeaderView::section:checked{background-color:rgb(80,80,80);}"));
    table->setStyleSheet(QStringLiteral("QTableWidget{color:white;background-color:rgb(49,49,49);"
                                        "selection-background-color:rgb(128,128,128);gridline-color:rgb(111,111,111);}"));
    // This sets the page label to "0/0" but also rewrites the total label without its unit, so the
    // full text has to be set again afterwards.
    UpdatePageLabels();
    // Until now the labels keep the construction texts.
    ui->_labelSearchTotalRowCount->setText(UiTextTable::text(751) + QStringLiteral(" 0 ") + UiTextTable::text(418));
}

WidgetLogsSearching_DataItems::~WidgetLogsSearching_DataItems()
{
    delete ui;
}

// Rounds up, so a partly filled last page counts: 101 rows at 50 per page give 2 + 1 = 3. An empty
// result has 0 pages, not 1.
int WidgetLogsSearching_DataItems::pagesFor(int total) const
{
    if (m_rowsPerPage <= 0 || total <= 0)
        return 0;
    return total / m_rowsPerPage + (total % m_rowsPerPage ? 1 : 0);
}

void WidgetLogsSearching_DataItems::UpdatePageLabels()
{
    // The index is shown one higher, so index 0 of 3 pages reads "1/3".
    ui->_labelPageCode->setText(m_pageCount < 1 ? QStringLiteral("0/0")
                                                : QStringLiteral("%1/%2").arg(m_currentPage + 1).arg(m_pageCount));
    ui->_labelSearchTotalRowCount->setText(UiTextTable::text(751) + QString::number(m_totalCount)
                                           + QStringLiteral("  ")); // "Search results"
}

void WidgetLogsSearching_DataItems::SetTotalCount(int count)
{
    // A new total belongs to a new result, so paging starts over. This only updates state and
    // labels; it does not emit signal_Search.
    m_currentPage = 0;
    m_totalCount = qMax(0, count);
    m_pageCount = pagesFor(m_totalCount);
    UpdatePageLabels();
}

void WidgetLogsSearching_DataItems::on__comboBoxEveryPageShow_currentIndexChanged(const QString &text)
{
    if (m_building)
        return;
    // Text that is not a positive number leaves the old page size in force, which keeps zero out
    // of the divisions.
    bool ok = false;
    const int rows = text.toInt(&ok);
    if (!ok || rows <= 0)
        return;
    m_rowsPerPage = rows;
    m_pageCount = pagesFor(m_totalCount);
    // Larger pages can leave the index past the end. With 101 rows, index 5 at 20 per page becomes
    // index 2 at 50 per page, the last of 3. With no pages it becomes 0.
    if (m_currentPage >= m_pageCount)
        m_currentPage = qMax(0, m_pageCount - 1);
    UpdatePageLabels();
    emit signal_Search(m_currentPage, m_rowsPerPage);
}

void WidgetLogsSearching_DataItems::on__pushButtonNext_clicked()
{
    // Stops on the last page, and also when there are no pages, since 0 + 1 >= 0.
    if (m_currentPage + 1 >= m_pageCount)
        return;
    // The index moves before the signal, because cellText computes serial numbers from it once the
    // rows arrive.
    ++m_currentPage;
    emit signal_Search(m_currentPage, m_rowsPerPage);
    UpdatePageLabels();
}

void WidgetLogsSearching_DataItems::on__pushButtonPrevious_clicked()
{
    if (m_currentPage <= 0)
        return;
    --m_currentPage;
    emit signal_Search(m_currentPage, m_rowsPerPage);
    UpdatePageLabels();
}

void WidgetLogsSearching_DataItems::on__pushButtonMoveToPage_clicked()
{
    bool ok = false;
    const int n = ui->_lineEditMovedPage->text().toInt(&ok, 10);
    // The user types pages from 1, so "3" selects index 2. With an empty result m_pageCount is 0
    // and every entry is refused.
    if (!ok || n < 1 || n > m_pageCount)
        return;
    m_currentPage = n - 1;
    emit signal_Search(m_currentPage, m_rowsPerPage);
    UpdatePageLabels();
}

// Maps a table column to its field in the log row. The two orders differ, and the coordinate
// columns each join two fields.
QString WidgetLogsSearching_DataItems::cellText(const mtInfoRow &row, int column, int rowInPage) const
{
    const auto v = [&row](int index) { return row.value(index); };
    switch (column) {
    // Serial numbers count from 0 across pages: index 2 with 50 rows per page and row 3 gives 103.
    // The 64-bit product avoids overflow on far pages.
    case 0: return QString::number(qint64(m_currentPage) * m_rowsPerPage + rowInPage);
    case 1: return v(1).toString();
    case 2: return v(2).toString();
    case 3: return fixed(v(3), 1);
    case 4: return fixed(v(4), 1);
    case 5: return fixed(v(5), 1);
    case 6: return QStringLiteral("(%1,%2)").arg(v(9).toInt()).arg(v(10).toInt());
    case 7: return QStringLiteral("(%1,%2)").arg(v(11).toInt()).arg(v(12).toInt());
    case 8: return fixed(v(16), 2);
    // The "g" format drops trailing zeros, so 25.0 reads "25", unlike the fixed decimals of the
    // neighbouring columns.
    case 9: return QString::number(double(v(17).toFloat()), 'g', 6);
    // The field holds whole tenths: 15 reads "1.5".
    case 10: return QString::number(double(v(18).toInt()) / 10.0, 'f', 1);
    case 11: return fixed(v(13), 1);
    case 12: return fixed(v(14), 1);
    // The field holds whole hundredths: 4550 reads "45.50".
    case 13: return QString::number(double(v(15).toInt()) / 100.0, 'f', 2);
    case 14: return QString::number(v(6).toInt());
    case 15: return QString::number(v(7).toInt());
    case 16: return QString::number(v(8).toInt());
    default: return QString();
    }
}

void WidgetLogsSearching_DataItems::SetItems(const mtInfoRows &rows)
{
    qDebug().noquote() << "Reruvere-VID: Size: " + QString::number(rows.size());
    QTableWidget *table = ui->_tableWidgetDataItems;
    // Rows left over from a longer previous page are removed here. The table owns the items set
    // below and deletes those they replace.
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(r, c, new QTableWidgetItem(cellText(rows.at(r), c, r)));
    // The time stamp is read whole, not cut to the default width.
    if (!rows.isEmpty())
    {
        table->resizeColumnToContents(1);
        // Fitting to contents may also shrink the column, so the default width of 140 is kept as
        // the minimum.
        table->setColumnWidth(1, qMax(table->columnWidth(1), table->horizontalHeader()->defaultSectionSize()));
    }
}
