/*
 * Formats a shape's chosen temperature for its label and rounds raw coordinates into 16 bits.
 */
#include "EditImageShapeText.h"

#include "TempUnits.h"

#include <algorithm>

QString ShapeValueText(int displayed, float maxC, float minC, float avgC, const QString &previous)
{
    const int unit = GetTempUnit();
    auto number = [](float v) { return QString::number(double(v), 'f', 1); };
    switch (displayed) {
    case 0:
        return QStringLiteral("Max %1").arg(number(CelsiusToUnit(maxC, unit)));
    case 1:
        return QStringLiteral("Min %1").arg(number(CelsiusToUnit(minC, unit)));
    case 2:
        return QStringLiteral("Avg %1").arg(number(CelsiusToUnit(avgC, unit)));
    case 3:
        return QStringLiteral("Δ= %1").arg(number(CelsiusDiffToUnit(maxC - minC, unit)));
    default:
        return previous;
    }
}

uint16_t RawCoordinate(double value)
{
    // The clamp comes before the cast, which could not hold values outside the range: -3 gives 0,
    // 12.5 gives 13 and 70000 gives 65535.
    return uint16_t(std::clamp(value + 0.5, 0.0, 65535.0));
}
