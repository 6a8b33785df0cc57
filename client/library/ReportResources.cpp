/*
 * Registers the compiled-in report resources once, however often it is called.
 */
#include "ReportResources.h"

#include <QtGlobal>

static void initReportQrc() { Q_INIT_RESOURCE(report); }

void initReportResources()
{
    static const bool done = (initReportQrc(), true);
    (void)done;
}
