#pragma once

#include <QString>

// Temperature and distance units. Temperatures are Celsius and distances metres everywhere
// inside the program (records, files, the wire); they are converted into the operator's
// display unit just before they are formatted, and back just after they are typed.
//
// Temperature units: 0 Celsius, 1 Fahrenheit, 2 Kelvin (anything else counts as Celsius).
// Distance units: 0 metre, 1 foot.

// The display units. They are program-wide settings stored in "gui.json" ("TempUnit",
// "DistanceUnit"); they live here with their helpers so the unit helpers depend on nothing
// else. Written by the GUI thread only, read by every thread.
extern int TempUnit;
extern int DistanceUnit;

// Conversions; the arithmetic is done in double and rounded once to float.
float CelsiusToUnit(float x, int unit);
float UnitToCelsius(float x, int unit);
float CelsiusDiffToUnit(float x, int unit);
float UnitDiffToCelsius(float x, int unit);
float MetreToDistanceUnit(float x, int distanceUnit);

// The integer part of x + 0.5, truncated toward zero (saturated to the int range).
int RoundToInt(float x);

// "℃" (U+2103), "℉" (U+2109) or "K".
QString temperatureUnitSymbol(int unit);
// "m", "ft", or "?" for any other value.
QString distanceUnitSymbol(int distanceUnit);

// The same texts as temperatureUnitSymbol, and "(℃)", "(℉)", "(K)": built once, shared.
const QString &TempUnitSymbol(int unit);
const QString &TempUnitSuffix(int unit);

// The symbol and the bracketed suffix of the display units.
QString GetTempUnitSymbol();
QString GetTempUnitSuffix();
QString GetDistanceUnitSymbol();
QString GetDistanceUnitSuffix();

int GetTempUnit();
int GetDistanceUnit();

// Initial range ends (Celsius) of the live view's information bar and the image editor.
float GetDefaultTemperMax();
float GetDefaultTemperMin();
