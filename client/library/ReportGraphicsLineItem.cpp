/*
 * Gives Qt's line item its own type number and nothing else.
 */
#include "ReportGraphicsLineItem.h"

ReportGraphicsLineItem::ReportGraphicsLineItem(QGraphicsItem *parent) : QGraphicsLineItem(parent) {}
ReportGraphicsLineItem::~ReportGraphicsLineItem() = default;
int ReportGraphicsLineItem::type() const { return 2; }
