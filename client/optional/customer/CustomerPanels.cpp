/*
 * Fills two hooks of the live view services: one makes the customer panel, the other lays out two
 * more panels in a scrollable custom area. The hooks only run when the live view calls them, and
 * what they create is owned by the widget passed in.
 */
#include "CustomerPanels.h"

#include "LiveViewServices.h"
#include "WidgetKetrow.h"
#include "WidgetKoreanDambira.h"
#include "WidgetProductionTest.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>

namespace CustomerPanels {

void addTo(LiveViewServices &services)
{
    services.makeCustomerPanel = [](QWidget *parent) {
        return new WidgetKoreanDambira(parent);
    };
    services.fillCustomArea = [](QWidget *area) {
        // The two panels keep their designed sizes and scroll when the area is smaller.
        auto *layout = new QHBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(area);
        scroll->setObjectName(QStringLiteral("_scrollAreaCustom"));
        // Lets the content grow with the area but not shrink below its minimum: 480 + 1052 = 1532
        // pixels wide plus spacing, and 205 high, the taller panel. Below that, scroll bars
        // appear.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background-color:rgb(49,49,49);}"));
        auto *content = new QWidget(scroll);
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        auto *ketrow = new WidgetKetrow(content);
        ketrow->setObjectName(QStringLiteral("_widgetKetrow"));
        ketrow->setMinimumSize(480, 130);
        auto *test = new WidgetProductionTest(content);
        test->setObjectName(QStringLiteral("_widgetProductionTest"));
        test->setMinimumSize(1052, 205);
        row->addWidget(ketrow);
        row->addWidget(test);
        row->addStretch(1);
        // Handed over after its layout is in place, as QScrollArea requires for the content to be
        // sized and shown properly.
        scroll->setWidget(content);
        layout->addWidget(scroll);
    };
}

} // namespace CustomerPanels
