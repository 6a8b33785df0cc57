#include "IntelligentNamesTable.h"

#include "LocalCodePage.h"

#include <cstring>

QByteArray IntelligentNamesTable::Pack(const QStringList &names)
{
    QByteArray table(kTableBytes, '\0');
    for (int i = 0; i < names.size() && i < kNames; ++i) {
        const QByteArray bytes = LocalCodePage::fromUnicode(names[i]);
        if (bytes.size() < kNameBytes)
            std::memcpy(table.data() + kNameBytes * i, bytes.constData(), size_t(bytes.size()));
    }
    return table;
}

QStringList IntelligentNamesTable::Unpack(const QByteArray &table)
{
    QStringList names;
    for (int i = 0; i < kNames; ++i) {
        if (table.size() < kNameBytes * (i + 1)) {
            names << QString();
            continue;
        }
        const char *slot = table.constData() + kNameBytes * i;
        const void *nul = std::memchr(slot, '\0', kNameBytes);
        const int length = nul ? int(static_cast<const char *>(nul) - slot) : kNameBytes;
        names << LocalCodePage::toUnicode(QByteArray(slot, length));
    }
    return names;
}
