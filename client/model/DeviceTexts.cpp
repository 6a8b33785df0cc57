/*
 * Maps model codes to display names and formats byte arrays as text.
 */
#include "DeviceTexts.h"

namespace {
// The maker's designations for model codes 0..13.
const char *const kModelNames[14] = {
    "MV-T160", "MV-T240", "MV-T320", "MV-T384", "MV-T640", "MV-T1280", "MV-P320",
    "MV-P640", "MV-B384", "MV-B640", "MV-D320", "MV-D640", "MV-H384", "MV-H640",
};
const char *const kSeriesName = "MV-Series";        // codes 14..99
const char *const kVariantNames[4] = {"MV-X100", "MV-X101", "MV-X102", "MV-X103"}; // 100..103
} // namespace

QString ModelNameFromCode(uint16_t code, uint8_t *flag)
{
    if (flag)
        *flag = 0;
    // The limits are tested in ascending order, so each test relies on the earlier ones having
    // returned. Code 13 takes the last entry of kModelNames, 14 the series name, and 102 becomes
    // kVariantNames[2]. A longer table needs its limit moved too.
    if (code <= 13)
        return QString::fromLatin1(kModelNames[code]);
    if (code <= 99)
        return QString::fromLatin1(kSeriesName);
    if (code <= 103) {
        if (code == 103 && flag)
            *flag = 1;
        return QString::fromLatin1(kVariantNames[code - 100]);
    }
    return QStringLiteral("Unknow");
}

QString BytesToString(const unsigned char *bytes, int count, bool decimal, char separator)
{
    QString text;
    if (!bytes || count < 1)
        return text;
    for (int i = 0; i < count; ++i) {
        text += decimal ? QString::number(bytes[i]) : QString::asprintf("%02X", bytes[i]);
        // The separator goes between bytes only: 0x00, 0x1A with '-' gives "00-1A" in hexadecimal
        // and "0-26" in decimal.
        if (i + 1 < count)
            text += QLatin1Char(separator);
    }
    return text;
}
