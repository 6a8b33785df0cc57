/*
 * Converts temperatures, temperature differences and distances between the internal units and a
 * chosen display unit, and supplies the matching symbols and bracketed suffixes. Most helpers take
 * the unit as an argument; the Get...Symbol and Get...Suffix functions read the two program-wide
 * settings instead, through GetTempUnit and GetDistanceUnit. An unknown temperature unit falls
 * back to Celsius.
 */
#include "TempUnits.h"

#include <cmath>
#include <limits>

int TempUnit = 0;
int DistanceUnit = 0;

float CelsiusToUnit(float x, int unit)
{
    const double v = x;
    switch (unit) {
    case 1: return float(v * 1.8 + 32.0);
    case 2: return float(v + 273.15);
    default: return x;
    }
}

float UnitToCelsius(float x, int unit)
{
    const double v = x;
    switch (unit) {
    case 1: return float((v - 32.0) / 1.8);
    case 2: return float(v - 273.15);
    default: return x;
    }
}

// A difference scales but takes no offset: 10 degrees Celsius apart is 18 Fahrenheit apart, not
// 50. Kelvin steps equal Celsius steps, so unit 2 passes through unchanged.
float CelsiusDiffToUnit(float x, int unit)
{
    return unit == 1 ? float(double(x) * 1.8) : x;
}

float UnitDiffToCelsius(float x, int unit)
{
    return unit == 1 ? float(double(x) / 1.8) : x;
}

float MetreToDistanceUnit(float x, int distanceUnit)
{
    switch (distanceUnit) {
    case 0: return x;
    case 1: return float(double(x) * 3.28);
    // Unlike the temperature helpers, an unknown distance unit yields 0 rather than the input.
    default: return 0.0f;
    }
}

int RoundToInt(float x)
{
    // Truncation makes halves go upward and shifts negatives toward zero: 2.5 gives 3, -2.5 gives
    // -2, and -2.7 becomes -2.2 and also gives -2.
    const double v = std::trunc(double(x) + 0.5);
    // Out-of-range and NaN inputs would make the conversion undefined; clamp them instead.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

QString temperatureUnitSymbol(int unit)
{
    switch (unit) {
    case 1: return QString(QChar(0x2109));
    case 2: return QStringLiteral("K");
    default: return QString(QChar(0x2103));
    }
}

QString distanceUnitSymbol(int distanceUnit)
{
    switch (distanceUnit) {
    case 0: return QStringLiteral("m");
    case 1: return QStringLiteral("ft");
    default: return QStringLiteral("?");
    }
}

// The returned reference points to a function-local static, so it stays valid after the call, and
// changing the display unit does not alter its text.
const QString &TempUnitSymbol(int unit)
{
    static const QString celsius = temperatureUnitSymbol(0);
    static const QString fahrenheit = temperatureUnitSymbol(1);
    static const QString kelvin = temperatureUnitSymbol(2);
    switch (unit) {
    case 1: return fahrenheit;
    case 2: return kelvin;
    default: return celsius;
    }
}

const QString &TempUnitSuffix(int unit)
{
    static const QString celsius = QLatin1Char('(') + temperatureUnitSymbol(0) + QLatin1Char(')');
    static const QString fahrenheit = QLatin1Char('(') + temperatureUnitSymbol(1) + QLatin1Char(')');
    static const QString kelvin = QLatin1Char('(') + temperatureUnitSymbol(2) + QLatin1Char(')');
    switch (unit) {
    case 1: return fahrenheit;
    case 2: return kelvin;
    default: return celsius;
    }
}

QString GetTempUnitSymbol()
{
    return temperatureUnitSymbol(GetTempUnit());
}

QString GetTempUnitSuffix()
{
    return QLatin1Char('(') + temperatureUnitSymbol(GetTempUnit()) + QLatin1Char(')');
}

QString GetDistanceUnitSymbol()
{
    return distanceUnitSymbol(GetDistanceUnit());
}

QString GetDistanceUnitSuffix()
{
    return QLatin1Char('(') + distanceUnitSymbol(GetDistanceUnit()) + QLatin1Char(')');
}

int GetTempUnit()
{
    return TempUnit;
}

int GetDistanceUnit()
{
    return DistanceUnit;
}

float GetDefaultTemperMax()
{
    return 150.0f;
}

float GetDefaultTemperMin()
{
    return -20.0f;
}
