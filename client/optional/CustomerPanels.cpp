/*
 * Registers two factories with the live view centre: one makes the customer panel, the other fills
 * the custom area with two panels side by side. Nothing is built here; the widgets appear when a
 * factory is called, owned by the parent passed to it.
 */
#include "CustomerPanels.h"

#include "WidgetKetrow.h"
#include "WidgetKoreanDambira.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetProductionTest.h"

#include <QHBoxLayout>

namespace CustomerPanels {

void install()
{
    WidgetOnlinePreview_Center::customerPanelFactory() = [](QWidget *parent) {
        return new WidgetKoreanDambira(parent);
    };
    WidgetOnlinePreview_Center::customAreaFactory() = [](QWidget *area) {
        auto *layout = new QHBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *ketrow = new WidgetKetrow(area);
        ketrow->setObjectName(QStringLiteral("_widgetKetrow"));
        ketrow->setMinimumSize(665, 220);
        auto *test = new WidgetProductionTest(area);
        test->setObjectName(QStringLiteral("_widgetProductionTest"));
        test->setMinimumSize(1052, 220);
        layout->addWidget(ketrow);
        layout->addWidget(test);
        // The stretch takes the spare width, keeping both panels to the left.
        layout->addStretch(1);
    };
}

} // namespace CustomerPanels
