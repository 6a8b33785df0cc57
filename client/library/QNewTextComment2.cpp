/*
 * Shows notes as a table whose rows hold two in-place editors, label in column 0 and value in
 * column 1, and turns the whole table into one joined text and back. The text lives in those cell
 * widgets, not in table items, so LabelCell and ValueCell are the way to it and give null where no
 * such widget sits. BuildRow makes both editors and connects the value cell's signals to the slots
 * that insert and remove rows, so a new row has to pass through it. Mouse presses and moves go to
 * the grab helper, and a move that shifted the table is announced with widgetMove.
 */
#include "QNewTextComment2.h"

#include "JpgPlusImg.h"
#include "TableItemValueEdit.h"
#include "UiTextTable.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
const QString Separator = QStringLiteral("(^_^)");
}

QNewTextComment2::QNewTextComment2(QWidget *parent) : QTableWidget(parent)
{
    InitTable();
    m_font.setPixelSize(14);
    setFont(m_font);
}

void QNewTextComment2::InitTable()
{
    m_labelHint = UiTextTable::text(270); // "Label"
    m_valueHint = UiTextTable::text(271); // "Value"
    setRowCount(m_initialRows);
    setColumnCount(m_columns);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(25);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    BuildRow(0);
    setStyleSheet(QStringLiteral("background: transparent;border:0px;selection-background-color: rgb(49,49,49);"
                                 "selection-color: rgb(255, 255, 255);"));
}

void QNewTextComment2::BuildRow(int row)
{
    auto *label = new TableItemValueEdit;
    auto *value = new TableItemValueEdit;
    label->lineEdit()->setFont(m_font);
    value->lineEdit()->setFont(m_font);
    label->setButtonsLocked(true);
    value->setButtonsLocked(false);
    label->setReportStyle();
    value->setReportStyle();
    label->setPlaceholderText(m_labelHint);
    value->setPlaceholderText(m_valueHint);
    connect(value, &TableItemValueEdit::AddLine, this, &QNewTextComment2::AddLineNotes);
    connect(value, &TableItemValueEdit::SubLine, this, &QNewTextComment2::SubLineNotes);
    setCellWidget(row, 0, label);
    setCellWidget(row, 1, value);
}

TableItemValueEdit *QNewTextComment2::LabelCell(int row) const
{
    return qobject_cast<TableItemValueEdit *>(cellWidget(row, 0));
}

TableItemValueEdit *QNewTextComment2::ValueCell(int row) const
{
    return qobject_cast<TableItemValueEdit *>(cellWidget(row, 1));
}

// No separator follows the last row: rows A/1 and B/2 give "A(^_^)1(^_^)B(^_^)2", which SetText
// splits into four parts and so into the same two rows.
QString QNewTextComment2::GetText() const
{
    QString text;
    for (int r = 0; r < rowCount(); ++r) {
        const TableItemValueEdit *label = LabelCell(r);
        const TableItemValueEdit *value = ValueCell(r);
        text += label ? label->text() : QString();
        text += Separator;
        text += value ? value->text() : QString();
        if (r + 1 < rowCount())
            text += Separator;
    }
    return text;
}

void QNewTextComment2::SetText(const QString &text)
{
    const QStringList parts = text.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Two parts make a row, so an unpaired last part is dropped: five parts give two rows. An
    // empty text splits into one empty part, gives no rows and leaves the table as it was.
    const int n = std::min(int(parts.size() / 2), MaxRows);
    if (n == 0)
        return;
    // Going through zero rows discards the old cell widgets, so BuildRow fills empty rows only.
    setRowCount(0);
    setRowCount(n);
    for (int r = 0; r < n; ++r)
        BuildRow(r);
    for (int k = 0; k < n && 2 * k + 1 < parts.size(); ++k) {
        LabelCell(k)->setText(parts.at(2 * k));
        ValueCell(k)->setText(parts.at(2 * k + 1));
    }
}

// True says that the file loaded, even if its pairs were too few for SetText to make a row.
bool QNewTextComment2::LoadFileInfoPairs(const QString &path)
{
    JpgPlusImg picture;
    if (!picture.Load(path, false, nullptr))
        return false;
    SetText(picture.GetInfoPairs());
    return true;
}

bool QNewTextComment2::DropPictureFile(const QString &path) { return !path.isEmpty() && LoadFileInfoPairs(path); }

int QNewTextComment2::GetFontSize() const { return font().pixelSize(); }

void QNewTextComment2::SetFontSize(int pixelSize)
{
    if (pixelSize == font().pixelSize() || pixelSize < 1)
        return;
    // The size is kept in m_font because rows built later take their font from it; rows already
    // there are updated one by one below.
    m_font.setPixelSize(pixelSize);
    setFont(m_font);
    for (int r = 0; r < rowCount(); ++r)
        for (TableItemValueEdit *cell : {LabelCell(r), ValueCell(r)})
            if (cell)
                cell->lineEdit()->setFont(m_font);
}

// Inserting and removing shift the rows, so a cell's row is looked up by its pointer at each
// signal. -1 means the widget is not in the value column.
int QNewTextComment2::FindValueRow(const QWidget *cell) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (cellWidget(r, 1) == cell)
            return r;
    return -1;
}

void QNewTextComment2::AddLineNotes(QWidget *cell)
{
    const int r = FindValueRow(cell);
    if (r < 0)
        return;
    insertRow(r + 1);
    BuildRow(r + 1);
    ValueCell(r + 1)->setButtonsVisible(false);
    if (auto *value = qobject_cast<TableItemValueEdit *>(cell))
        value->setButtonsVisible(true);
}

void QNewTextComment2::SubLineNotes(QWidget *cell)
{
    if (rowCount() < 2)
        return;
    const int r = FindValueRow(cell);
    if (r < 0)
        return;
    removeRow(r);
    // The row that followed, if there was one, now has index r. After the bottom row is removed
    // ValueCell(r) is null and there is nothing to show.
    if (TableItemValueEdit *moved = ValueCell(r))
        moved->setButtonsVisible(true);
}

void QNewTextComment2::mousePressEvent(QMouseEvent *event)
{
    m_grab.press(*this, event);
}

void QNewTextComment2::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grab.drag(*this, event))
        emit widgetMove();
}
