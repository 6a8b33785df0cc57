#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

// One row of a measurement log: column index of table "mtInfo" (0 "index" to 18
// "u32ObjDistX10") to the column's value.
using mtInfoRow = QMap<int, QVariant>;
using mtInfoRows = QList<mtInfoRow>;
