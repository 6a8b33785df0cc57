#pragma once

class ItemIndexAddAndSub;
class QComboBox;
class QSpinBox;
class QTableWidget;

// The three cell widgets of one row of the second cruise-path editor; all null when any
// cell of the row holds no widget.
struct CruiseRowWidgets
{
    ItemIndexAddAndSub *index = nullptr;
    QComboBox *preset = nullptr;
    QSpinBox *dwell = nullptr;

    bool isValid() const { return index && preset && dwell; }
    static CruiseRowWidgets of(const QTableWidget *table, int row);
};
