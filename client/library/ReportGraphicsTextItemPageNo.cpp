/*
 * Counts its live instances in a file-wide number that the constructor raises and the destructor
 * lowers. A deletion needs no message to the other pages: each item compares its text with the
 * count when painted.
 */
#include "ReportGraphicsTextItemPageNo.h"

namespace {
int pageNumberItemCount = 0;
} // namespace

ReportGraphicsTextItemPageNo::ReportGraphicsTextItemPageNo(QGraphicsItem *parent) : QGraphicsTextItem(parent)
{
    ++pageNumberItemCount;
}

ReportGraphicsTextItemPageNo::~ReportGraphicsTextItemPageNo() { --pageNumberItemCount; }

int ReportGraphicsTextItemPageNo::LiveCount() { return pageNumberItemCount; }

int ReportGraphicsTextItemPageNo::type() const { return 3; }

void ReportGraphicsTextItemPageNo::WriteText()
{
    const QString text = QStringLiteral("%1/%2").arg(m_pageNumber).arg(pageNumberItemCount);
    // Setting the text schedules another repaint, so an unconditional call from paint() would
    // repaint without end.
    if (toPlainText() != text)
        setPlainText(text);
}

void ReportGraphicsTextItemPageNo::SetPageNumber(int n)
{
    m_pageNumber = n;
    WriteText();
}

void ReportGraphicsTextItemPageNo::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    WriteText();
    QGraphicsTextItem::paint(painter, option, widget);
}
