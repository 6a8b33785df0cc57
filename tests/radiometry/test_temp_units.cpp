#include "TempUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
struct ConversionCase
{
    float (*function)(float, int);
    const char *name;
    float x;
    int unit;
    float expected;
};

// Restores the display units a test changed.
struct UnitGuard
{
    int temp = TempUnit;
    int distance = DistanceUnit;
    ~UnitGuard()
    {
        TempUnit = temp;
        DistanceUnit = distance;
    }
};
}

TEST(TempUnits, ConversionsFollowTheUnitArithmetic)
{
    const ConversionCase cases[] = {
        {CelsiusToUnit, "CelsiusToUnit", 100.0f, 1, 212.0f},
        {CelsiusToUnit, "CelsiusToUnit", -40.0f, 1, -40.0f},
        {CelsiusToUnit, "CelsiusToUnit", 0.0f, 2, 273.149994f},
        {CelsiusToUnit, "CelsiusToUnit", 25.0f, 0, 25.0f},
        {CelsiusToUnit, "CelsiusToUnit", 25.0f, 7, 25.0f},
        {CelsiusToUnit, "CelsiusToUnit", 25.0f, -1, 25.0f},
        {UnitToCelsius, "UnitToCelsius", 212.0f, 1, 100.0f},
        {UnitToCelsius, "UnitToCelsius", -40.0f, 1, -40.0f},
        {UnitToCelsius, "UnitToCelsius", 300.0f, 2, 26.85f},
        {UnitToCelsius, "UnitToCelsius", 30.0f, 9, 30.0f},
        {CelsiusDiffToUnit, "CelsiusDiffToUnit", 10.0f, 1, 18.0f},
        {CelsiusDiffToUnit, "CelsiusDiffToUnit", 10.0f, 2, 10.0f},
        {UnitDiffToCelsius, "UnitDiffToCelsius", 18.0f, 1, 10.0f},
        {UnitDiffToCelsius, "UnitDiffToCelsius", 18.0f, 2, 18.0f},
        {MetreToDistanceUnit, "MetreToDistanceUnit", 10.0f, 1, 32.8f},
        {MetreToDistanceUnit, "MetreToDistanceUnit", 10.0f, 0, 10.0f},
        {MetreToDistanceUnit, "MetreToDistanceUnit", 10.0f, 2, 0.0f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(c.function(c.x, c.unit), c.expected) << c.name << "(" << c.x << ", " << c.unit << ")";
    // 273.15 as a float is 273.149994: the sum is rounded once, from double.
    EXPECT_EQ(CelsiusToUnit(0.0f, 2), 273.15f);
    EXPECT_NEAR(UnitToCelsius(273.15f, 2), 0.0f, 1e-4f);
    // The round trip through Fahrenheit returns the Celsius value.
    for (float c : {-273.15f, -20.0f, 0.0f, 36.6f, 150.0f, 2000.0f})
        EXPECT_NEAR(UnitToCelsius(CelsiusToUnit(c, 1), 1), c, std::fabs(c) * 1e-6f + 1e-5f);
}

TEST(TempUnits, RoundToIntTruncatesAfterAddingAHalf)
{
    const struct { float x; int expected; } cases[] = {
        {2.5f, 3}, {2.4f, 2}, {-1.7f, -1}, {-0.5f, 0}, {-2.5f, -2}, {0.0f, 0}, {1e20f, std::numeric_limits<int>::max()},
        {-1e20f, std::numeric_limits<int>::min()}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

TEST(TempUnits, SymbolsAndSuffixes)
{
    const QString celsius(QChar(0x2103)), fahrenheit(QChar(0x2109));
    EXPECT_EQ(temperatureUnitSymbol(0), celsius);
    EXPECT_EQ(temperatureUnitSymbol(1), fahrenheit);
    EXPECT_EQ(temperatureUnitSymbol(2), QStringLiteral("K"));
    EXPECT_EQ(temperatureUnitSymbol(5), celsius);
    EXPECT_EQ(temperatureUnitSymbol(0).size(), 1); // one character, not a degree sign and a letter
    EXPECT_EQ(distanceUnitSymbol(0), QStringLiteral("m"));
    EXPECT_EQ(distanceUnitSymbol(1), QStringLiteral("ft"));
    EXPECT_EQ(distanceUnitSymbol(5), QStringLiteral("?"));
    EXPECT_EQ(distanceUnitSymbol(-1), QStringLiteral("?"));

    for (int unit : {-1, 0, 1, 2, 3}) {
        EXPECT_EQ(TempUnitSymbol(unit), temperatureUnitSymbol(unit)) << unit;
        EXPECT_EQ(TempUnitSuffix(unit), QLatin1Char('(') + temperatureUnitSymbol(unit) + QLatin1Char(')')) << unit;
    }
    // Built once and shared: the same object every time.
    EXPECT_EQ(&TempUnitSymbol(1), &TempUnitSymbol(1));
    EXPECT_EQ(&TempUnitSuffix(2), &TempUnitSuffix(2));
    EXPECT_EQ(&TempUnitSuffix(0), &TempUnitSuffix(9));
}

TEST(TempUnits, DisplayUnitGettersFollowTheSettings)
{
    UnitGuard guard;
    EXPECT_EQ(GetTempUnit(), 0); // the built-in display units
    EXPECT_EQ(GetDistanceUnit(), 0);
    EXPECT_EQ(GetTempUnitSuffix(), QStringLiteral("(\u2103)"));

    TempUnit = 2;
    DistanceUnit = 1;
    EXPECT_EQ(GetTempUnit(), 2);
    EXPECT_EQ(GetTempUnitSymbol(), QStringLiteral("K"));
    EXPECT_EQ(GetTempUnitSuffix(), QStringLiteral("(K)"));
    EXPECT_EQ(GetDistanceUnitSymbol(), QStringLiteral("ft"));
    EXPECT_EQ(GetDistanceUnitSuffix(), QStringLiteral("(ft)"));

    TempUnit = 1;
    DistanceUnit = 4;
    EXPECT_EQ(GetTempUnitSuffix(), QStringLiteral("(\u2109)"));
    EXPECT_EQ(GetDistanceUnitSuffix(), QStringLiteral("(?)"));
}

TEST(TempUnits, DefaultRangeEnds)
{
    EXPECT_EQ(GetDefaultTemperMax(), 150.0f);
    EXPECT_EQ(GetDefaultTemperMin(), -20.0f);
}
