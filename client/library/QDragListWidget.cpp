/*
 * Only passes the parent on; all behaviour is QListWidget's.
 */
#include "QDragListWidget.h"

QDragListWidget::QDragListWidget(QWidget *parent) : QListWidget(parent) {}
