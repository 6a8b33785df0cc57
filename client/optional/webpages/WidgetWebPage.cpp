/*
 * Passes the parent on and adds nothing to a plain QWidget.
 */
#include "WidgetWebPage.h"

WidgetWebPage::WidgetWebPage(QWidget *parent)
    : QWidget(parent)
{
}
