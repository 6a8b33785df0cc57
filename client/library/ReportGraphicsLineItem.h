#pragma once

#include <QGraphicsLineItem>

// A frame line of a report page (under the header, above the foot).
class ReportGraphicsLineItem : public QGraphicsLineItem
{
public:
    explicit ReportGraphicsLineItem(QGraphicsItem *parent = nullptr);
    ~ReportGraphicsLineItem() override;

    int type() const override;
};
