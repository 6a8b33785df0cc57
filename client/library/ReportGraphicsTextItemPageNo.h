#pragma once

#include <QGraphicsTextItem>

// The page number "n/total" at the foot of a report page. The total is the number of page
// numbers alive, so it follows the page count; it is written again at every paint.
class ReportGraphicsTextItemPageNo : public QGraphicsTextItem
{
public:
    explicit ReportGraphicsTextItemPageNo(QGraphicsItem *parent = nullptr);
    ~ReportGraphicsTextItemPageNo() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    void SetPageNumber(int n);
    int PageNumber() const { return m_pageNumber; }
    static int LiveCount();

private:
    void WriteText();

    int m_pageNumber = 0;
};
