#include "CruiseRowWidgets.h"

#include "ItemIndexAddAndSub.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>

CruiseRowWidgets CruiseRowWidgets::of(const QTableWidget *table, int row)
{
    CruiseRowWidgets w;
    if (!table)
        return w;
    QWidget *a = table->cellWidget(row, 0);
    QWidget *b = table->cellWidget(row, 1);
    QWidget *c = table->cellWidget(row, 2);
    if (!a || !b || !c)
        return w;
    w.index = qobject_cast<ItemIndexAddAndSub *>(a);
    w.preset = qobject_cast<QComboBox *>(b);
    w.dwell = qobject_cast<QSpinBox *>(c);
    return w;
}
