#include "EventWarningLines.h"

#include "IntelligentNamesTable.h"

namespace {

struct WarningText
{
    const char *english;
    const char *chinese;
};

// Indexed by flag bit; bit 5 (full-screen motion) has none.
constexpr WarningText kTexts[16] = {
    {"Li1,", "越界1,"},     {"li2,", "越界2,"},     {"li3,", "越界3,"},     {"li4,", "越界4,"},
    {"li5,", "越界5,"},     {nullptr, nullptr},     {"Area1,", "移动侦测1,"}, {"Area2,", "移动侦测2,"},
    {"Area3,", "移动侦测3,"}, {"Area4,", "移动侦测4,"}, {"Area5,", "移动侦测5,"}, {"Invade1,", "入侵1,"},
    {"Invade2,", "入侵2,"}, {"Invade3,", "入侵3,"}, {"Invade4,", "入侵4,"}, {"Invade5,", "入侵5,"},
};

// Made once for the whole process, on first use.
const QString &warningTag()
{
    static const QString tag = QStringLiteral("[Warning],");
    return tag;
}

} // namespace

QStringList EventWarningLines(const uint8_t flags[2], const QByteArray &namesTable)
{
    QStringList lines;
    if (!flags)
        return lines;
    const uint16_t bits = uint16_t(flags[0] | flags[1] << 8);
    QStringList names;
    for (int i = 0; i < 16; ++i) {
        if (!(bits & (1u << i)) || !kTexts[i].english)
            continue;
        if (names.isEmpty())
            names = IntelligentNamesTable::Unpack(namesTable);
        lines << QStringList{warningTag(), QString::fromUtf8(kTexts[i].english), names.value(i), QStringLiteral(","),
                             QString::fromUtf8(kTexts[i].chinese)}
                     .join(QLatin1Char(' '));
    }
    return lines;
}
